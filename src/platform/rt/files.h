#pragma once
// Data files: declared like the system declares them (DOS name, prefix, label, record layout, keys),
// kept on disk in the run time's own format (docs/datafiles.md), reached only through INT 21h.
//
// Every operation leaves its error code in the run time's ERRORCODE(), 0 on success. A file whose
// header or size does not fit its declaration is refused and never written. OPEN denies other
// programs write access (DOS sharing) and, while the file is in use elsewhere, retries for the
// file-lock wait before it reports the error.
//
// A cut at any byte (a killed program, a power cut) loses at most the operation under way: ADD,
// PUT and DELETE return once DOS has committed their bytes; OPEN cuts off the torn tail of an ADD
// and undoes a PUT or DELETE cut short from the rollback file beside the data file.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rt/files_dos.h"
#include "platform/rt/values.h"

namespace rt {

class Runtime;

// A key: fields of the record in order, each ascending or descending; `unique` refuses duplicates
// with error 40.
struct KeyPart {
    std::string_view field;
    bool descending = false;
};
struct KeyDef {
    std::string_view name;
    std::vector<KeyPart> parts;
    bool unique = false;
};

struct FileDecl {
    std::string name;   // the DOS name as declared, "COLOR.dat"
    std::string prefix; // "COL"
    std::string label;  // "COLOR"
    std::uint16_t record_size = 0;
    std::span<const FieldDef> layout;
    std::vector<KeyDef> keys;
};

// Something the run time closes at its shut-down: data files, text files, reports. Each joins its
// program's Files when it is made; should the Files go first, it closes them and lets them go, and
// they no longer touch it.
class Closable {
public:
    virtual void close_for_exit() = 0;
    bool detached() const { return detached_; }

protected:
    virtual ~Closable() = default;

private:
    friend class Files;
    bool detached_ = false;
};

// A program's file layer: the DOS transfer buffer, the file-lock wait, and everything open.
class Files {
public:
    explicit Files(Runtime& rt);
    ~Files();
    Files(const Files&) = delete;
    Files& operator=(const Files&) = delete;

    Runtime& runtime() { return rt_; }
    DosIo& io() { return io_; }

    // How long OPEN keeps retrying a file that another program holds, in seconds.
    void set_file_wait(int seconds) { wait_seconds_ = seconds < 0 ? 0 : seconds; }
    int file_wait() const { return wait_seconds_; }

    void join(Closable* c) { users_.push_back(c); }
    void leave(Closable* c);
    void enroll(Closable* c);  // open
    void withdraw(Closable* c);
    // Closes every data file, text file and report that is still open.
    void close_all();

private:
    Runtime& rt_;
    DosIo io_;
    int wait_seconds_ = 0;
    std::vector<Closable*> open_;
    std::vector<Closable*> users_;
};

namespace datafile {
inline constexpr std::uint16_t kHeaderSize = 32;
inline constexpr std::uint8_t kLive = 0xA5;
inline constexpr std::uint8_t kDeleted = 0x5A;
inline constexpr std::size_t kSlotExtra = 5;  // status byte before the record, CRC-32 after it
inline constexpr std::uint16_t kRollbackHeader = 32;
std::uint32_t crc32(std::span<const std::uint8_t> bytes);
// A number of `n` bytes (1 to 4) at `at`, low byte first, as the run time's files hold them.
inline std::uint32_t get_le(std::span<const std::uint8_t> b, std::size_t at, int n) {
    std::uint32_t v = 0;
    for (int i = 0; i < n; ++i) v |= std::uint32_t(b[at + std::size_t(i)]) << (8 * i);
    return v;
}
inline void put_le(std::span<std::uint8_t> b, std::size_t at, std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
}
}  // namespace datafile

class DataFile final : public Closable {
public:
    DataFile(Files& files, FileDecl decl);
    ~DataFile();
    DataFile(const DataFile&) = delete;
    DataFile& operator=(const DataFile&) = delete;

    const FileDecl& decl() const { return decl_; }
    Record& record() { return record_; }
    const Record& record() const { return record_; }
    VarRef field(std::string_view name);

    void open();
    void close();
    void create();
    void build();
    void get(std::int32_t number);
    void put();
    void add();
    void erase();  // DELETE
    void set(std::string_view key);
    void set();  // record order
    void next();

    std::int32_t pointer() const { return current_; }
    std::int32_t records() const;
    const std::string& name() const { return decl_.name; }
    bool is_open() const { return handle_.has_value(); }

    void close_for_exit() override { release(); }

    // The name of key file k (from 0): the data file's name with extension Kkk.
    std::string key_file_name(std::size_t k) const;
    // The rollback file: the data file's name with extension $RB.
    std::string rollback_file_name() const { return sibling("$RB"); }

private:
    struct Slot {
        std::uint8_t status = 0;
        std::vector<std::uint8_t> data;
    };

    void set_error(int code);
    // A file beside the data file: its name with extension `ext`.
    std::string sibling(std::string_view ext) const;
    std::size_t slot_size() const { return decl_.record_size + datafile::kSlotExtra; }
    std::uint32_t slot_offset(std::int32_t number) const {
        return datafile::kHeaderSize + std::uint32_t(number - 1) * std::uint32_t(slot_size());
    }
    std::vector<std::uint8_t> header() const;
    std::vector<std::uint8_t> slot_bytes(std::uint8_t status, std::span<const std::uint8_t> data) const;
    // Opens with the file-lock wait; the DOS error or 0.
    int open_shared(const std::string& name, std::uint16_t& handle);
    int commit_data() { return files_.io().commit(*handle_); }

    // The rollback file (files_rollback.cpp). Before an in-place write it holds the slot as it was
    // and as it will be; for a keyed file an empty one stands for an ADD or CREATE under way, whose
    // key files OPEN then writes again.
    struct Rollback {
        enum class State { none, torn, ours, foreign };
        State state = State::none;
        std::int32_t number = 0;                  // the record it covers, 0 for none
        std::vector<std::uint8_t> before, after;  // that slot as it was and as it is written
    };
    int read_rollback(Rollback& rb);  // 0, or the DOS error when it is there and cannot be read
    // Written and committed before the data file is touched; the DOS error or 0.
    int write_rollback(std::int32_t number, std::span<const std::uint8_t> before,
                       std::span<const std::uint8_t> after);
    int remove_rollback();

    // Where the whole slots end in a file of these bytes (a torn ADD beyond), or the error.
    int check_shape(std::span<const std::uint8_t> bytes, std::uint32_t& whole_end) const;
    // Reads and checks the whole file and mends what a cut left in it (from the rollback file,
    // which it reads into `rb`, and a torn tail); the error or 0. Nothing is written on an error.
    int load(Rollback& rb);
    void release();

    // Keys (files_keys.cpp).
    std::optional<std::size_t> key_index(std::string_view key) const;
    std::vector<std::int32_t> key_order(std::size_t k) const;
    std::vector<std::uint8_t> key_image(std::size_t k) const;
    int check_keys();        // 0, 46 or 56
    int write_keys();        // the DOS error or 0; committed
    bool duplicate(std::span<const std::uint8_t> data, std::int32_t except) const;
    std::strong_ordering compare_key(std::size_t k, std::span<const std::uint8_t> a,
                                     std::span<const std::uint8_t> b) const;

    Files& files_;
    FileDecl decl_;
    Record record_;
    std::optional<std::uint16_t> handle_;
    std::vector<std::optional<std::uint16_t>> key_handles_;  // by key; none while a key file is missing
    bool has_header_ = false;  // false for a file of zero bytes until its first record
    std::vector<Slot> slots_;  // record n at index n - 1
    std::int32_t current_ = 0;
    // Sequential processing: the order SET chose and the place in it.
    std::vector<std::int32_t> order_;
    std::size_t next_ = 0;
};

}  // namespace rt
