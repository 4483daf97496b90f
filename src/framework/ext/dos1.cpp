// DOS1.BIN. Every routine that takes a path or a name copies it into the work buffer first, with a
// NUL after its last non-blank character, so blank-padded text variables serve as DOS paths. Results
// of COMMAND_LINE and ENVIRONMENT are returned from the work buffer and last until the next call.

#include "framework/ext/dos1.h"

#include <string>

#include "platform/pc/bda.h"
#include "platform/pc/restart.h"
#include "platform/rt/errors.h"
#include "platform/rt/runtime.h"

namespace fw::ext {

namespace {

using namespace dos1;
using rt::ModuleCall;
using rt::RoutineKind;
using rt::SlotKind;

pc::FarPtr data(ModuleCall& c, std::uint16_t off) { return c.module().data(off); }

// The code goes to the run time's error item, not to this module's data. The spooler and directory
// routines clear it first, so 0 after a call means success.
void set_error(ModuleCall& c, std::uint16_t code) {
    c.mem().write16(c.data_item(rt::Runtime::kItemErrorCode), code);
}

// Copies `text` into the work buffer and puts the NUL just after its last non-blank character;
// returns the length kept.
std::uint16_t copy_to_work(ModuleCall& c, const std::string& text) {
    auto& mem = c.mem();
    const pc::FarPtr work = data(c, kWorkBuffer);
    mem.write_string(work, text);
    std::size_t n = text.size();
    // A text of 128 characters puts this NUL at offset 128, the last of the buffer's 129 bytes.
    // Callers must therefore refuse or cut anything longer than kMaxArgument before they call.
    mem.write8(work + std::uint16_t(n), 0);
    while (n > 0 && mem.read8(work + std::uint16_t(n - 1)) == ' ') --n;
    // "AB" followed by two blanks returns 2, with the NUL over the first blank. An all-blank text
    // returns 0 and leaves an empty path.
    mem.write8(work + std::uint16_t(n), 0);
    return std::uint16_t(n);
}

// The work buffer's first `n` bytes as the routine's STRING result, up to the last non-blank.
void answer_work(ModuleCall& c, std::uint16_t n) {
    while (n > 0 && c.mem().read8(data(c, std::uint16_t(kWorkBuffer + n - 1))) == ' ') --n;
    c.answer(SlotKind::string, std::uint16_t(c.module().data_offset() + kWorkBuffer), n);
}

// The registers are passed by value, so the caller sees DOS's answer, the carry flag included,
// only in the returned copy.
pc::Regs dos(ModuleCall& c, pc::Regs r) {
    c.machine().interrupt(0x21, r);
    return r;
}

// The find record's name: blanks from its NUL to the end of the field.
void pad_find_name(ModuleCall& c, pc::FarPtr record) {
    auto& mem = c.mem();
    bool after_nul = false;
    for (std::uint16_t i = 0; i < kFindNameSize; ++i) {
        const pc::FarPtr p = record + std::uint16_t(kFindName + i);
        if (mem.read8(p) == 0) after_nul = true;
        // The flag stays set after the NUL, so leftovers from a longer earlier name are blanked
        // too: "A.TXT" keeps 5 characters and gets 8 blanks.
        if (after_nul) mem.write8(p, ' ');
    }
}

// DOS writes find results to the current transfer address, so this must come before each find
// call.
void set_dta(ModuleCall& c, pc::FarPtr record) {
    pc::Regs r;
    r.ax.set_h(0x1A);
    r.ds = record.seg;
    r.dx.x = record.off;
    dos(c, r);
}

// Queues a file with the resident DOS print spooler. It checks the DOS version, then that the
// spooler is installed, and only then submits the name; a failure at any step leaves an error code
// and queues nothing.
void SPOOL(ModuleCall& c) {
    set_error(c, 0);
    pc::Regs v;
    v.ax.set_h(0x30);
    if (dos(c, v).ax.l() < 3) return set_error(c, 5);
    pc::Regs check;
    check.ax.x = 0x0100;
    c.machine().interrupt(0x2F, check);
    // The spooler answers FFh in AL when it is resident; any other value is reported as 5, like a
    // DOS version below 3.
    if (check.carry() || check.ax.l() != 0xFF) return set_error(c, 5);
    const std::string name = c.text(0);
    if (name.size() > kMaxArgument) return set_error(c, 2);
    copy_to_work(c, name);
    const pc::FarPtr request = data(c, kSpoolRequest);
    c.mem().write8(request, 0);
    // The packet holds a pointer, not the name itself, so the work buffer must keep the name until
    // the submit call.
    c.mem().write_far(request + 1, data(c, kWorkBuffer));
    pc::Regs submit;
    submit.ax.x = 0x0101;
    submit.ds = request.seg;
    submit.dx.x = request.off;
    c.machine().interrupt(0x2F, submit);
    if (!submit.carry()) return;
    const std::uint16_t code = submit.ax.x;
    // Codes 8 to 12 are folded into 5; others pass unchanged, so 2 still means that the file was
    // not found.
    set_error(c, code >= 8 && code <= 12 ? 5 : code);
}

// Starts a directory search and already fetches the first entry into the caller's record. The
// outcome is also saved, because the first NEXTDIR hands out this entry instead of asking DOS for
// another.
void SETDIR(ModuleCall& c) {
    auto& mem = c.mem();
    set_error(c, 0);
    const std::string pattern = c.text(0);
    // Set before the checks, so that a refused pattern or record is reported again by the next
    // NEXTDIR.
    mem.write8(data(c, kFirstPending), 1);
    if (pattern.size() > kMaxArgument) {
        mem.write16(data(c, kSavedResult), 3);
        return set_error(c, 3);
    }
    if (c.length(1) < kFindRecordSize) {
        // DOS would write its find data past the end of a shorter record.
        mem.write16(data(c, kSavedResult), rt::err::invalid_data);
        return set_error(c, rt::err::invalid_data);
    }
    mem.write16(data(c, kSavedResult), 0);
    const pc::FarPtr record = c.arg(1);
    set_dta(c, record);
    copy_to_work(c, pattern);
    pc::Regs r;
    r.ax.set_h(0x4E);
    // The attribute mask 16h adds hidden files (2), system files (4) and directories (10h) to the
    // ordinary files.
    r.cx.x = 0x16;
    const pc::FarPtr work = data(c, kWorkBuffer);
    r.ds = work.seg;
    r.dx.x = work.off;
    r = dos(c, r);
    if (r.carry()) {
        mem.write16(data(c, kSavedResult), r.ax.x);
        return set_error(c, r.ax.x);
    }
    pad_find_name(c, record);
}

void NEXTDIR(ModuleCall& c) {
    auto& mem = c.mem();
    set_error(c, 0);
    // The first call after SETDIR leaves its own argument untouched and only repeats the saved
    // error, if there was one. The program finds the first entry in the record it gave to SETDIR.
    if (mem.read8(data(c, kFirstPending))) {
        mem.write8(data(c, kFirstPending), 0);
        if (const std::uint16_t saved = mem.read16(data(c, kSavedResult))) set_error(c, saved);
        return;
    }
    if (c.length(0) < kFindRecordSize) return set_error(c, rt::err::invalid_data);
    // DOS continues from search data kept in the record's first bytes, so the program must pass
    // the record SETDIR filled, with those bytes unchanged. Blanking the name field does not
    // disturb them.
    const pc::FarPtr record = c.arg(0);
    set_dta(c, record);
    pc::Regs r;
    r.ax.set_h(0x4F);
    r = dos(c, r);
    if (r.carry()) return set_error(c, r.ax.x);
    pad_find_name(c, record);
}

// Shared body of MAKEDIR (39h) and REMOVEDIR (3Ah), which take the same registers. An overlong
// path gives 3, the DOS code for a path not found.
void directory(ModuleCall& c, std::uint8_t function) {
    set_error(c, 0);
    const std::string path = c.text(0);
    if (path.size() > kMaxArgument) return set_error(c, 3);
    copy_to_work(c, path);
    pc::Regs r;
    r.ax.set_h(function);
    const pc::FarPtr work = data(c, kWorkBuffer);
    r.ds = work.seg;
    r.dx.x = work.off;
    r = dos(c, r);
    if (r.carry()) set_error(c, r.ax.x);
}

void GODOS(ModuleCall& c) {
    pc::Regs r;
    r.ax.x = rt::Modules::kServiceExit;
    const std::uint16_t pushed[] = {std::uint16_t(c.short_arg(0))};
    // The exit code is the service's one pushed word, so the program ends through the run time and
    // not by a direct DOS call.
    c.service(r, pushed);
}

void BOOT(ModuleCall& c) {
    // 1234h in the BIOS reset flag asks for a warm start, without the memory test. It must be
    // written before the throw, since nothing after that runs.
    c.mem().write16(pc::bda::at(pc::bda::kResetFlag), 0x1234);
    // The jump to the reset entry at F000:E05B ends everything on the machine.
    throw pc::RestartRequest{};
}

void COMMAND_LINE(ModuleCall& c) {
    auto& mem = c.mem();
    // The program segment prefix holds the tail's length at 80h and its text from 81h. Only
    // trailing blanks are dropped, so a blank typed before the first argument stays.
    const std::uint16_t psp = mem.read16(c.data_item(rt::Runtime::kItemPsp));
    const std::uint8_t length = mem.read8(pc::FarPtr{psp, 0x80});
    if (length > kMaxArgument) return c.answer(SlotKind::string, c.module().data_offset() + kWorkBuffer, 0);
    const auto tail = mem.bytes(pc::FarPtr{psp, 0x81}, length);
    answer_work(c, copy_to_work(c, std::string(tail.begin(), tail.end())));
}

// Looks a variable up in the program's DOS environment and returns its value, or an empty string
// when the name is not there.
void ENVIRONMENT(ModuleCall& c) {
    auto& mem = c.mem();
    const std::uint16_t empty_at = std::uint16_t(c.module().data_offset() + kWorkBuffer);
    std::string name = c.text(0);
    if (name.size() > 255) return c.answer(SlotKind::string, empty_at, 0);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    // The "=" belongs to the comparison, so that PATH cannot match an entry such as PATHEXT=. A
    // name given as "path" is looked up as "PATH=".
    if (name.empty() || name.back() != '=') name.push_back('=');
    for (char& ch : name)
        if (ch >= 'a' && ch <= 'z') ch = char(ch - 'a' + 'A');
    mem.write_string(data(c, kNameBuffer), name.substr(0, kNameSize - 1));
    mem.write8(data(c, std::uint16_t(kNameBuffer + std::min<std::size_t>(name.size(), kNameSize - 1))), 0);

    const std::uint16_t psp = mem.read16(c.data_item(rt::Runtime::kItemPsp));
    // The word at 2Ch of the prefix is the environment's segment. Its entries are NUL-terminated
    // strings in a row, and an empty one ends the list.
    const std::uint16_t env = mem.read16(pc::FarPtr{psp, 0x2C});
    std::uint16_t entry = 0;
    while (mem.read8(pc::FarPtr{env, entry}) != 0) {
        bool match = true;
        for (std::size_t i = 0; i < name.size() && match; ++i)
            match = mem.read8(pc::FarPtr{env, std::uint16_t(entry + i)}) == std::uint8_t(name[i]);
        // The entry's NUL must lie within 128 bytes of its start.
        std::uint16_t nul = 0;
        while (nul < 128 && mem.read8(pc::FarPtr{env, std::uint16_t(entry + nul)}) != 0) ++nul;
        if (match) {
            // The value follows the "=": for "PATH=" in an entry at offset 10 it starts at 15.
            const auto start = std::uint16_t(entry + name.size());
            std::uint16_t len = 0;
            while (mem.read8(pc::FarPtr{env, std::uint16_t(start + len)}) != 0 && len < 0xFFFF) ++len;
            // A value too long for the work buffer is cut to its first 128 characters.
            if (len > kMaxArgument) len = kMaxArgument;
            mem.write16(data(c, kValueStart), start);
            mem.write16(data(c, kValueLength), len);
            const auto value = mem.bytes(pc::FarPtr{env, start}, len);
            return answer_work(c, copy_to_work(c, std::string(value.begin(), value.end())));
        }
        // A matching entry has been answered by now, whatever its length; only another variable
        // without a NUL in its first 128 bytes ends the search here.
        if (nul == 128) break;
        entry = std::uint16_t(entry + nul + 1);
    }
    c.answer(SlotKind::string, empty_at, 0);
}

}  // namespace

rt::ModuleDef DOS1_BIN() {
    rt::ModuleDef d;
    d.file_name = "DOS1.BIN";
    d.data_size = kDataSize;
    d.routines = {
        {"SPOOL", RoutineKind::procedure, {SlotKind::string}, SPOOL},
        {"SETDIR", RoutineKind::procedure, {SlotKind::string, SlotKind::string}, SETDIR},
        {"NEXTDIR", RoutineKind::procedure, {SlotKind::string}, NEXTDIR},
        {"REMOVEDIR", RoutineKind::procedure, {SlotKind::string}, [](ModuleCall& c) { directory(c, 0x3A); }},
        {"MAKEDIR", RoutineKind::procedure, {SlotKind::string}, [](ModuleCall& c) { directory(c, 0x39); }},
        {"GODOS", RoutineKind::procedure, {SlotKind::short_}, GODOS},
        {"BOOT", RoutineKind::procedure, {}, BOOT},
        {"COMMAND_LINE", RoutineKind::function, {}, COMMAND_LINE},
        {"ENVIRONMENT", RoutineKind::function, {SlotKind::string}, ENVIRONMENT},
    };
    // Zeroed data also means that no SETDIR result is pending.
    d.init = [](pc::Memory& mem, const rt::Module& m) {
        mem.fill(m.data(), kDataSize, 0);
        mem.write_far(m.data(kResetVector), pc::FarPtr{0xF000, 0xE05B});
    };
    return d;
}

}  // namespace fw::ext
