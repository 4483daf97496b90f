// INT 16h, the keyboard BIOS:
//   AH=00h/10h wait for a keystroke and take it: AX = keystroke.
//   AH=01h/11h look at the next keystroke without taking it: ZF set when none, else ZF clear and AX.
//   AH=02h AL = shift flags (0040:0017).   AH=12h AL = shift flags, AH = keys held (left/right).
//   AH=05h store CX as a keystroke: AL = 0, or 1 when the buffer is full.
// 00h/01h give what an XT-style BIOS gives: grey keys as their plain twins, and keystrokes only the
// enhanced keyboard has (F11, F12, Ctrl/Alt on grey keys, ...) are passed over and thrown away.
// The waits poll the machine so that host input arrives; a close request while a read waits ends
// the wait with keystroke 0000h, as Ctrl-Break would.

#include "platform/pc/bda.h"
#include "platform/pc/keyboard/keyboard.h"

namespace pc {

namespace {
constexpr std::uint8_t kRead = 0x00;
constexpr std::uint8_t kPeek = 0x01;
constexpr std::uint8_t kShiftState = 0x02;
constexpr std::uint8_t kStore = 0x05;
constexpr std::uint8_t kReadExtended = 0x10;
constexpr std::uint8_t kPeekExtended = 0x11;
constexpr std::uint8_t kShiftStateExtended = 0x12;

// INT 16h 12h AH bits.
constexpr std::uint8_t kHeldLeftCtrl = 0x01, kHeldLeftAlt = 0x02, kHeldRightCtrl = 0x04, kHeldRightAlt = 0x08;
constexpr std::uint8_t kHeldSysReq = 0x80;
constexpr std::uint8_t kHeldLocks = 0x70;  // scroll, num and caps held: same bits as 0040:0018
}  // namespace

std::optional<std::uint16_t> Keyboard::next_standard() {
    KeyBuffer b = buffer();
    while (auto k = b.peek()) {
        if (auto plain = keystroke::for_standard(*k)) return plain;
        b.take();
    }
    return std::nullopt;
}

std::uint8_t Keyboard::extended_shift_flags() const {
    const Memory& mem = m_.mem();
    const std::uint8_t held = mem.read8(bda::at(bda::kShiftFlags2));
    const std::uint8_t st3 = mem.read8(bda::at(bda::kKbdStatus3));
    std::uint8_t ah = held & kHeldLocks;
    if (held & bda::shift2::left_ctrl) ah |= kHeldLeftCtrl;
    if (held & bda::shift2::left_alt) ah |= kHeldLeftAlt;
    if (st3 & kStatus3RightCtrl) ah |= kHeldRightCtrl;
    if (st3 & kStatus3RightAlt) ah |= kHeldRightAlt;
    if (held & bda::shift2::sys_req) ah |= kHeldSysReq;
    return ah;
}

void Keyboard::int16(Regs& r) {
    const std::uint8_t fn = r.ax.h();
    switch (fn) {
        case kRead:
        case kReadExtended: {
            const bool extended = fn == kReadExtended;
            for (;;) {
                const auto k = extended ? buffer().peek() : next_standard();
                if (k) {
                    buffer().take();
                    r.ax.x = extended ? keystroke::for_extended(*k) : *k;
                    return;
                }
                if (m_.close_requested()) {
                    r.ax.x = 0;
                    return;
                }
                m_.poll(kReadPoll);
            }
        }
        case kPeek:
        case kPeekExtended: {
            const bool extended = fn == kPeekExtended;
            auto look = [&] { return extended ? buffer().peek() : next_standard(); };
            auto k = look();
            if (!k) {
                m_.poll();
                k = look();
            }
            r.set_zero(!k);
            if (k) r.ax.x = extended ? keystroke::for_extended(*k) : *k;
            return;
        }
        case kShiftState:
            r.ax.set_l(m_.mem().read8(bda::at(bda::kShiftFlags)));
            return;
        case kShiftStateExtended:
            r.ax.set_l(m_.mem().read8(bda::at(bda::kShiftFlags)));
            r.ax.set_h(extended_shift_flags());
            return;
        case kStore:
            r.ax.set_l(buffer().put(r.cx.x) ? 0 : 1);
            return;
        default:
            return;
    }
}

}  // namespace pc
