#pragma once
// The extension-module interface: machine-code modules in the emulated memory, called by routine name.
//
// A module is laid out in a DOS memory block exactly as its .BIN file would be:
//   0   "BIO"
//   3   far pointer (offset, segment) to the run time's service entry, 0:0 for a foreign kit's module
//   7   module length in bytes, header included
//   9   number of routines
//   10  routine records, back to back: 13-byte upper-case NUL-padded name, entry offset word,
//       kind byte (0 procedure, 1 function), parameter count byte, then one 7-byte slot per
//       parameter: kind byte (0 STRING, 1 SHORT, 2 LONG, 3 or 4 REAL), far pointer, length word
//   then one RETF byte per routine (the entries), then the module's own data.
// The run time writes each slot's pointer and length before every call. A routine is a C++ function
// that reads its arguments through its slots and answers in AL (result kind), BX (offset of the
// result in the module's segment) and CX (its length).

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/pc/machine.h"
#include "platform/rt/values.h"

namespace rt {

class Runtime;
class Modules;

// Parameter and result kinds as the slots and AL give them.
enum class SlotKind : std::uint8_t { string = 0, short_ = 1, long_ = 2, real = 3 };
enum class RoutineKind : std::uint8_t { procedure = 0, function = 1 };

namespace module_layout {
inline constexpr std::uint16_t kSignature = 0;
inline constexpr std::uint16_t kServicePtr = 3;
inline constexpr std::uint16_t kLength = 7;
inline constexpr std::uint16_t kRoutineCount = 9;
inline constexpr std::uint16_t kRoutines = 10;
inline constexpr std::uint16_t kNameSize = 13;
inline constexpr std::uint16_t kEntryOffset = 13;  // within a routine record
inline constexpr std::uint16_t kKind = 15;
inline constexpr std::uint16_t kParamCount = 16;
inline constexpr std::uint16_t kSlots = 17;
inline constexpr std::uint16_t kSlotSize = 7;
inline constexpr std::uint16_t kSlotPtr = 1;  // within a slot
inline constexpr std::uint16_t kSlotLength = 5;
inline constexpr std::uint8_t kRetf = 0xCB;
}  // namespace module_layout

// The run time's side of a call as a routine sees it: its slots, its registers, the service entry.
class ModuleCall {
public:
    ModuleCall(Modules& table, const class Module& module, std::size_t routine, pc::Regs& regs)
        : table_(table), module_(module), routine_(routine), regs_(regs) {}

    pc::Machine& machine();
    pc::Memory& mem();
    const class Module& module() const { return module_; }
    pc::Regs& regs() { return regs_; }
    std::uint16_t ds() const { return regs_.ds; }

    // The routine's parameter slots, read from the module's header.
    std::size_t params() const;
    SlotKind kind(std::size_t i) const;
    pc::FarPtr arg(std::size_t i) const;
    std::uint16_t length(std::size_t i) const;

    // An argument's bytes and values through its slot.
    std::string text(std::size_t i) const;  // all `length` bytes
    std::int16_t short_arg(std::size_t i) const;
    std::int32_t long_arg(std::size_t i) const;
    double real_arg(std::size_t i) const;

    // The answer: AL kind, BX offset of the result within the module's segment, CX length.
    void answer(SlotKind kind, std::uint16_t offset, std::uint16_t length);

    // The service entry through the far pointer at header offset 3, as the module calls it: AL the
    // number, AH 0 for a service (with the words the module pushed, in push order) or not 0 for the
    // address of a data item in ES:DI.
    void service(pc::Regs& r, std::span<const std::uint16_t> pushed = {});
    pc::FarPtr data_item(std::uint8_t number);

private:
    Modules& table_;
    const class Module& module_;
    std::size_t routine_;
    pc::Regs& regs_;
};

using RoutineBody = std::function<void(ModuleCall&)>;

struct RoutineDef {
    std::string name;  // upper case, at most 13 characters
    RoutineKind kind = RoutineKind::procedure;
    std::vector<SlotKind> params;
    RoutineBody body;
};

// What a module is: its file name, its routines and the size of its own data.
struct ModuleDef {
    std::string file_name;  // "DOS1.BIN"
    std::vector<RoutineDef> routines;
    std::uint16_t data_size = 0;
    bool service_pointer = true;  // false: the header's service pointer stays 0:0
    // Called once after loading, to set up the module's data.
    std::function<void(pc::Memory&, const class Module&)> init;
};

// A module placed in the emulated memory.
class Module {
public:
    Module(ModuleDef def, std::uint16_t segment, std::vector<std::uint16_t> records, std::uint16_t data_offset,
           std::uint16_t length)
        : def_(std::move(def)), segment_(segment), records_(std::move(records)), data_offset_(data_offset),
          length_(length) {}

    const std::string& file_name() const { return def_.file_name; }
    const ModuleDef& def() const { return def_; }
    std::uint16_t segment() const { return segment_; }
    pc::FarPtr base() const { return {segment_, 0}; }
    std::uint16_t length() const { return length_; }
    // The module's own data, from its offset within the segment.
    std::uint16_t data_offset() const { return data_offset_; }
    pc::FarPtr data(std::uint16_t offset = 0) const { return {segment_, std::uint16_t(data_offset_ + offset)}; }
    // Offset of routine i's record within the segment.
    std::uint16_t record(std::size_t i) const { return records_[i]; }
    pc::FarPtr slot(std::size_t routine, std::size_t param) const {
        return {segment_, std::uint16_t(records_[routine] + module_layout::kSlots +
                                        param * module_layout::kSlotSize)};
    }
    std::size_t routine_count() const { return records_.size(); }

private:
    ModuleDef def_;
    std::uint16_t segment_;
    std::vector<std::uint16_t> records_;
    std::uint16_t data_offset_;
    std::uint16_t length_;
};

// An argument of a module call: a variable, passed by its address when it is of the parameter's
// kind, or a value, passed in a temporary cell of the parameter's kind with its true length.
class Arg {
public:
    Arg(std::string_view text) : v_(std::string(text)) {}
    Arg(const char* text) : v_(std::string(text)) {}
    Arg(const std::string& text) : v_(text) {}
    Arg(int n) : v_(double(n)) {}
    Arg(long n) : v_(double(n)) {}
    Arg(double r) : v_(r) {}
    // A variable in a C++ object: copied into an emulated cell for the call and back after it.
    Arg(VarRef v) : v_(v) {}
    Arg(Text& t) : v_(VarRef::of(t)) {}
    Arg(TextRef t) : v_(VarRef::of(t)) {}
    Arg(Record& r) : v_(VarRef{Kind::group, r.bytes().data(), std::uint16_t(r.size())}) {}
    // A variable that lives in the emulated memory.
    struct At {
        pc::FarPtr ptr;
        Kind kind;
        std::uint16_t size;
    };
    static Arg at(pc::FarPtr p, Kind kind, std::uint16_t size) { return Arg(At{p, kind, size}); }

    const auto& value() const { return v_; }

private:
    explicit Arg(At a) : v_(a) {}
    std::variant<std::string, double, VarRef, At> v_;
};

// A numeric variable passed as a variable: call("SETKCD", var(code)).
template <class T>
VarRef var(T& v) {
    return VarRef::of(v);
}

// A routine's result, converted to what the caller asks for.
struct Result {
    SlotKind kind = SlotKind::string;
    std::string text;  // STRING: at most 255 characters
    double number = 0;
    std::string as_text() const;
    double as_number() const;
};

// A program's module table: its modules by file name, their routines by name, the service entry that
// their headers point to, and the saved alias lists of services C5h-C7h.
class Modules {
public:
    explicit Modules(Runtime& rt);
    ~Modules();
    Modules(const Modules&) = delete;
    Modules& operator=(const Modules&) = delete;

    Runtime& runtime() { return rt_; }
    pc::Machine& machine();

    // Places a module in a DOS memory block (INT 21h 48h) and fills in its service pointer.
    const Module& load(ModuleDef def);
    const Module* find(std::string_view file_name) const;

    // Calls a routine by name. A count of arguments other than its parameter count is run-time
    // error 22 (FatalError). A procedure's result is empty.
    Result call(std::string_view routine, std::span<const Arg> args);
    Result call(std::string_view routine, std::initializer_list<Arg> args = {}) {
        return call(routine, std::span<const Arg>(args.begin(), args.size()));
    }
    std::string call_text(std::string_view routine, std::initializer_list<Arg> args = {}) {
        return call(routine, args).as_text();
    }
    double call_number(std::string_view routine, std::initializer_list<Arg> args = {}) {
        return call(routine, args).as_number();
    }

    // The service entry: where module headers point, and what a call through it does.
    pc::FarPtr service_entry() const { return service_entry_; }
    void serve(pc::Regs& r, std::span<const std::uint16_t> pushed);
    static constexpr std::uint16_t kServices = 200;  // 00h-C7h

    // The key layer's alias table, which services C5h-C7h save and restore: its pairs in table
    // order, emptying it, and adding a pair at its end (false when the table cannot grow).
    using AliasPair = std::pair<std::int16_t, std::int16_t>;
    struct AliasAccess {
        std::function<std::vector<AliasPair>()> pairs;
        std::function<void()> clear;
        std::function<bool(AliasPair)> add;
    };
    void set_alias_access(AliasAccess a) { alias_access_ = std::move(a); }
    // Room for the saved alias lists, in 4-byte entries (all lists together).
    void set_alias_room(std::size_t entries) { alias_room_ = entries; }
    // Called by service 91h before it hands the exit code to DOS: the run time's own shut-down.
    void set_shutdown(std::function<void()> f) { shutdown_ = std::move(f); }

    // Service numbers.
    static constexpr std::uint8_t kServiceExit = 0x91;
    static constexpr std::uint8_t kServiceSaveAlias = 0xC5;
    static constexpr std::uint8_t kServiceRestAlias = 0xC6;
    static constexpr std::uint8_t kServicePutAlias = 0xC7;

private:
    struct Bound {
        const Module* module;
        std::size_t index;
    };
    Bound bind(std::string_view routine) const;
    void alias_service(std::uint8_t number, std::span<const std::uint16_t> pushed);
    void exit_service(std::span<const std::uint16_t> pushed);

    Runtime& rt_;
    std::vector<std::unique_ptr<Module>> modules_;
    pc::FarPtr service_entry_{};
    std::uint16_t entry_block_ = 0;  // the block that holds the service entry's byte
    bool in_service_ = false;

    // Saved alias lists by handle; handles count up from 1.
    struct AliasList {
        std::uint32_t handle;
        std::vector<AliasPair> pairs;
    };
    AliasAccess alias_access_;
    std::function<void()> shutdown_;
    std::vector<AliasList> alias_lists_;
    std::uint32_t next_handle_ = 1;
    std::size_t alias_room_ = 4096;
};

}  // namespace rt
