// RUN and RUNCODE: a command runs through the emulated DOS command processor (COMMAND.COM /C), on
// the same machine, and RUN waits for it. RUN first swaps the program's DOS memory block out to a
// swap file in the current directory and reads it back after the run; RUN without swapping leaves
// memory as it is. Each swap file has a name of its own that DOS makes up (INT 21h 5Ah), so that a
// swapping RUN inside the command cannot write over this one's, and one left by a crash is never
// read back as this run's. RUNCODE() is the result of the last run:
//   0 or more  the exit code as the command processor received it
//   -2         no exit code was reported (the command named no program)
//   -3         no command processor could be started
//   -4         swapping the program out failed (the command did not run)

#include <vector>

#include "platform/pc/dos/dos.h"
#include "platform/rt/runtime.h"

namespace rt {

namespace {
constexpr std::uint8_t kIntDos = 0x21;
constexpr int kNoExitCode = -2, kNoCommandProcessor = -3, kSwapFailed = -4;
constexpr std::uint16_t kChunk = 0x8000;
constexpr std::uint16_t kNameCells = 16;  // the current directory ("") and the name DOS adds

// The swap file; its name goes to `scratch` for each DOS call that takes one.
class SwapFile {
public:
    SwapFile(pc::Machine& m, pc::FarPtr scratch) : m_(m), scratch_(scratch) {}
    // A new file of a new name in the current directory.
    bool create() {
        m_.mem().write8(scratch_, 0);
        if (!name_call(0x5A00, handle_)) return false;
        name_ = m_.mem().read_asciiz(scratch_, kNameCells - 1);
        return true;
    }
    bool open() {
        put_name();
        return name_call(0x3D00, handle_);
    }
    void remove() {
        std::uint16_t ignored = 0;
        put_name();
        name_call(0x4100, ignored);
    }
    // Moves `n` bytes between the file and memory at `p` (AH 40h write, 3Fh read).
    bool transfer(std::uint8_t ah, pc::FarPtr p, std::uint16_t n) {
        pc::Regs r;
        r.ax.set_h(ah);
        r.bx.x = handle_;
        r.cx.x = n;
        r.ds = p.seg;
        r.dx.x = p.off;
        r.set_carry(true);
        m_.interrupt(kIntDos, r);
        return !r.carry() && r.ax.x == n;
    }
    void close() {
        pc::Regs r;
        r.ax.set_h(0x3E);
        r.bx.x = handle_;
        m_.interrupt(kIntDos, r);
    }

private:
    // The cells lie in the block that the run may overwrite and the read-back restores.
    void put_name() {
        m_.mem().write_string(scratch_, name_);
        m_.mem().write8(scratch_ + std::uint16_t(name_.size()), 0);
    }
    bool name_call(std::uint16_t ax, std::uint16_t& result) {
        pc::Regs r;
        r.ax.x = ax;
        r.cx.x = 0;
        r.ds = scratch_.seg;
        r.dx.x = scratch_.off;
        r.set_carry(true);
        m_.interrupt(kIntDos, r);
        if (r.carry()) return false;
        result = r.ax.x;
        return true;
    }
    pc::Machine& m_;
    pc::FarPtr scratch_;
    std::string name_;
    std::uint16_t handle_ = 0;
};
}  // namespace

void Runtime::run(std::string_view command) { do_run(command, true); }
void Runtime::run_noswap(std::string_view command) { do_run(command, false); }

void Runtime::do_run(std::string_view command, bool swap) {
    // The program's block: its PSP's memory block (the MCB before it holds the size in paragraphs),
    // or the run time's data block for a program without a PSP of its own.
    const std::uint16_t block = ctx_.psp ? ctx_.psp : data_segment_;
    const std::uint32_t paragraphs = m_.mem().read16(pc::FarPtr{std::uint16_t(block - 1), 3});
    const std::uint32_t bytes = paragraphs * 16;
    const pc::FarPtr scratch = data_item(kDataItems - 4);  // 16 bytes of scratch for the file name
    SwapFile file(m_, scratch);

    auto move_block = [&](std::uint8_t ah) {
        for (std::uint32_t done = 0; done < bytes; done += kChunk) {
            const auto n = std::uint16_t(std::min<std::uint32_t>(kChunk, bytes - done));
            const pc::FarPtr at{std::uint16_t(block + done / 16), 0};
            if (!file.transfer(ah, at, n)) return false;
        }
        return true;
    };

    if (swap) {
        if (!file.create()) {
            runcode_ = kSwapFailed;
            return;
        }
        const bool written = move_block(0x40);
        file.close();
        if (!written) {
            file.remove();
            runcode_ = kSwapFailed;
            return;
        }
    }

    const pc::ExecResult result = m_.dos().run_command(command);
    runcode_ = !result.ran ? kNoCommandProcessor : !result.exit_reported ? kNoExitCode : result.code;

    if (swap) {
        if (file.open()) {
            move_block(0x3F);
            file.close();
        }
        file.remove();
    }
    check_events();
}

}  // namespace rt
