#pragma once
// MS-DOS 5.0 as the programs see it: INT 21h, INT 20h and INT 2Fh, drive C: in a host directory,
// memory in MCB blocks, a PSP and an environment for every program, and programs registered in
// C++ that run through EXEC and our own command processor. Nothing ever runs on the host.
//
// Programs are C++ functions. A program ends by returning its exit code, or by INT 21h 4Ch (and
// INT 20h, 21h/00h), which throws ProgramExit out of the INT 21h call; the EXEC that started the
// program catches it. ProgramExit is no std::exception, so `catch (const std::exception&)` in a
// program does not swallow it; code between a program and its EXEC must let it pass.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/pc/dos/arena.h"
#include "platform/pc/dos/files.h"
#include "platform/pc/dos/path.h"
#include "platform/pc/machine.h"

namespace pc {

// Thrown by the services that end a program; caught by the EXEC that started it.
struct ProgramExit {
    std::uint8_t code = 0;
    std::uint8_t type = 0;  // 0 normal, 1 Ctrl-C, 2 critical error, 3 stay resident
};

// A program: runs on the machine with its own PSP; returns its exit code (the low byte counts).
using ProgramMain = std::function<int(Machine&, std::uint16_t psp)>;

// What running a command line through the command processor gave.
struct ExecResult {
    bool ran = false;            // the command processor was started
    bool exit_reported = false;  // a program ran and its exit code came back
    int code = 0;                // that exit code
};

class Dos {
public:
    explicit Dos(Machine& m);
    ~Dos();
    Dos(const Dos&) = delete;
    Dos& operator=(const Dos&) = delete;

    // Programs are found by name, with or without .EXE or .COM, in any case, in any directory.
    void register_program(std::string name, ProgramMain main);
    bool is_registered(std::string_view name) const;

    // COMMAND.COM /C `command_line`: the first word names the program, the rest is its tail byte
    // for byte. An unknown program gives "Bad command or file name" on CON and no exit code.
    ExecResult run_command(std::string_view command_line);
    // Starts a registered program as the first program and runs it to its end; its exit code.
    // Throws std::invalid_argument when no such program is registered.
    int start(std::string_view program, std::string_view tail);

    // The message of the run time's stop box or error box through which the program that ended last
    // ended, empty when it ended otherwise (set as its run time goes; the front end reports it).
    const std::string& stop_message() const { return stop_message_; }
    void set_stop_message(std::string message) { stop_message_ = std::move(message); }

    // A PSP with an environment copy and the command tail, owned by itself, a child of the
    // current program; it does not run anything. Throws std::runtime_error when memory is full.
    std::uint16_t create_psp(std::string_view program_path, std::string_view tail);
    std::uint16_t current_psp() const { return current_psp_; }
    FarPtr dta() const { return dta_; }
    const std::string& cwd() const { return cwd_; }
    Arena& arena() { return arena_; }
    const DriveC& drive() const { return drive_; }
    // Tells `w` of every change DOS makes to host files from now on (none: stop telling).
    void watch_disk(DiskWatcher w) { disk_watcher_ = std::move(w); }

    // The command processor's message for a name it cannot find.
    static constexpr std::string_view kBadCommand = "Bad command or file name";
    // Where the arena begins (the MCB of the first block).
    static constexpr std::uint16_t kFirstMcb = 0x0800;
    static constexpr std::size_t kFiles = 40;       // FILES=40
    static constexpr std::size_t kSearches = 64;    // searches kept for find next

private:
    // What a find first matched, kept for the find next calls that follow. The position in it is
    // kept in the find record, as DOS keeps it there.
    struct Search {
        std::uint32_t id = 0;
        FcbName pattern{};
        std::vector<std::pair<std::filesystem::path, std::string>> entries;  // host entry, DOS name
    };

    // Services by group.
    void int21(Regs& r);
    void int2f(Regs& r);
    void misc_services(Regs& r);
    void console_services(Regs& r);
    void memory_services(Regs& r);
    void process_services(Regs& r);
    void file_services(Regs& r);
    void handle_services(Regs& r);
    void find_services(Regs& r);
    void directory_services(Regs& r);

    // dos.cpp
    void fail(Regs& r, std::uint16_t error);
    // Fails with `error`, or succeeds (carry clear) when it is 0.
    void finish(Regs& r, std::uint16_t error);
    CivilTime now() const;

    // int21_console.cpp
    void con_write(std::span<const std::uint8_t> bytes);
    void con_write(std::string_view text);
    std::size_t con_read(std::span<std::uint8_t> out);
    std::uint16_t wait_key();

    // int21_process.cpp
    struct Program {
        std::string name;
        ProgramMain main;
    };
    const Program* find_program(std::string_view path) const;
    std::uint16_t build_environment(std::uint16_t source, std::string_view program_path, std::uint16_t& error);
    std::uint16_t build_psp(std::uint16_t env, std::string_view tail, std::uint16_t parent, std::uint16_t& error);
    // A command tail as it lies in memory: length byte, then the characters (at most psp::kTailMax).
    std::string read_tail(FarPtr p) const;
    // Runs `path` with `tail` as a child of the current program; nullopt with `error` when it
    // cannot be started.
    std::optional<std::uint8_t> exec(std::string_view path, std::string_view tail, std::uint16_t env,
                                     std::uint16_t& error);
    void end_program(std::uint16_t psp);
    int command_processor(std::uint16_t psp);

    // Handles (int21_files.cpp).
    FarPtr jft(std::uint16_t psp) const;
    std::uint16_t jft_size(std::uint16_t psp) const;
    OpenFile* file_of(std::uint16_t handle);
    std::optional<std::uint16_t> free_handle() const;
    std::optional<std::size_t> free_sft() const;
    void close_handle(std::uint16_t psp, std::uint16_t handle);
    void release_sft(std::size_t index);
    std::uint16_t open_file(const std::string& dos_path, std::uint8_t mode, bool create, bool must_be_new,
                            std::uint8_t attributes, std::uint16_t& handle);
    std::optional<std::uint8_t> host_attributes(const std::filesystem::path& p) const;
    // 68h, and each write of a file opened with 6Ch's commit flag: 0 or the DOS error.
    std::uint16_t commit(OpenFile& f);
    void extended_open(Regs& r);  // 6Ch
    void temporary_file(Regs& r);  // 5Ah
    void tell(const DiskEvent& e) const {
        if (disk_watcher_) disk_watcher_(e);
    }

    // int21_find.cpp
    // Puts the first entry from `index` on that still exists into the find record: 0, or 18.
    std::uint16_t find_from(const Search& s, std::uint16_t index);

    Machine& m_;
    DriveC drive_;
    Arena arena_;
    std::map<std::string, Program, std::less<>> programs_;
    std::vector<OpenFile> sft_;
    std::vector<Search> searches_;  // oldest first
    std::uint32_t next_search_id_ = 1;
    std::uint16_t shell_psp_ = 0;
    std::uint16_t current_psp_ = 0;
    FarPtr dta_{};
    std::string cwd_;  // components without the leading backslash, "" at the root
    std::uint16_t last_exit_ = 0;  // AH termination type, AL exit code, read once by 4Dh
    std::string stop_message_;
    std::optional<std::uint8_t> command_result_;
    std::uint16_t last_error_ = 0;
    std::optional<std::uint8_t> pending_scan_;  // second half of an extended key read through 07h/08h
    bool break_check_ = false;
    std::uint8_t strategy_ = 0;
    std::int64_t clock_offset_us_ = 0;  // date and time set through 2Bh/2Dh, against the machine clock
    DiskWatcher disk_watcher_;
    std::uint32_t temporary_names_ = 0;  // 5Ah: names tried so far
};

}  // namespace pc
