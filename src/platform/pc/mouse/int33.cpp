// INT 33h, the mouse driver's functions:
//   00h reset: AX = FFFFh, BX = 3 buttons; pointer hidden (counter -1) and centred, press and
//       release counts cleared, ranges the whole screen, text pointer back to its default masks.
//   01h show (counter up to 0 at most), 02h hide (counter down).
//   03h BX = buttons down (bit 0 left, 1 right, 2 middle), CX = x, DX = y.
//   04h set position CX, DX (kept inside the ranges).
//   05h/06h press/release information for button BX: AX = buttons down, BX = count since the last
//       such call for that button (which clears it), CX, DX = position of the last one.
//   07h/08h horizontal/vertical range CX..DX (swapped when given the wrong way round).
//   0Ah text pointer: BX = 0 software (CX screen mask, DX cursor mask), BX = 1 hardware.
//   21h software reset: as 00h.
// 03h, 05h and 06h let the host in first (see mouse.h).

#include <algorithm>
#include <utility>

#include "platform/pc/mouse/mouse.h"

namespace pc {

namespace {
constexpr std::uint16_t kReset = 0x00;
constexpr std::uint16_t kShow = 0x01;
constexpr std::uint16_t kHide = 0x02;
constexpr std::uint16_t kStatus = 0x03;
constexpr std::uint16_t kSetPosition = 0x04;
constexpr std::uint16_t kPressInfo = 0x05;
constexpr std::uint16_t kReleaseInfo = 0x06;
constexpr std::uint16_t kHorizontalRange = 0x07;
constexpr std::uint16_t kVerticalRange = 0x08;
constexpr std::uint16_t kTextPointer = 0x0A;
constexpr std::uint16_t kSoftwareReset = 0x21;

constexpr std::uint16_t kInstalled = 0xFFFF;
constexpr int kMinHideCounter = -32768;

// A state query that comes less than kQueryGap after the last one ended follows it in a loop; past
// kBurst of them in a row each one also waits kLoopWait on the host. A form's pass (a hit test per
// field and button) stays inside the burst.
constexpr Micros kQueryGap{1000};
constexpr int kBurst = 64;
constexpr Micros kLoopWait{1000};

// Register values are signed in the driver's coordinates.
int coord(std::uint16_t v) { return static_cast<std::int16_t>(v); }
}  // namespace

void Mouse::latch_info(Regs& r, bool presses) {
    const std::uint16_t button = r.bx.x;
    r.ax.x = button_bits();
    if (button >= counters_.size()) {
        r.bx.x = 0;
        r.cx.x = std::uint16_t(x_);
        r.dx.x = std::uint16_t(y_);
        return;
    }
    Latch& l = presses ? counters_[button].press : counters_[button].release;
    r.bx.x = l.count;
    r.cx.x = std::uint16_t(l.x);
    r.dx.x = std::uint16_t(l.y);
    l.count = 0;
}

void Mouse::let_host_in() {
    const Micros now = m_.clock().now();
    queries_in_a_row_ = now - last_query_ < kQueryGap ? queries_in_a_row_ + 1 : 0;
    m_.poll(queries_in_a_row_ > kBurst ? kLoopWait : Micros{0});
    last_query_ = m_.clock().now();
    if (m_.close_requested()) release_all();
}

void Mouse::release_all() {
    for (std::size_t i = 0; i < down_.size(); ++i)
        if (down_[i]) host_button(static_cast<host::MouseButton>(i), false);
}

void Mouse::int33(Regs& r) {
    const std::uint16_t fn = r.ax.x;
    if (fn == kStatus || fn == kPressInfo || fn == kReleaseInfo) let_host_in();
    sync_geometry();
    switch (fn) {
        case kReset:
        case kSoftwareReset:
            reset();
            r.ax.x = kInstalled;
            r.bx.x = kButtons;
            break;
        case kShow:
            if (hide_ < 0) ++hide_;
            update_pointer();
            break;
        case kHide:
            if (hide_ > kMinHideCounter) --hide_;
            update_pointer();
            break;
        case kStatus:
            r.bx.x = button_bits();
            r.cx.x = std::uint16_t(x_);
            r.dx.x = std::uint16_t(y_);
            break;
        case kSetPosition:
            move_to(coord(r.cx.x), coord(r.dx.x));
            break;
        case kPressInfo:
            latch_info(r, true);
            break;
        case kReleaseInfo:
            latch_info(r, false);
            break;
        case kHorizontalRange:
            min_x_ = std::min(coord(r.cx.x), coord(r.dx.x));
            max_x_ = std::max(coord(r.cx.x), coord(r.dx.x));
            move_to(x_, y_);
            break;
        case kVerticalRange:
            min_y_ = std::min(coord(r.cx.x), coord(r.dx.x));
            max_y_ = std::max(coord(r.cx.x), coord(r.dx.x));
            move_to(x_, y_);
            break;
        case kTextPointer:
            if (r.bx.x == 0) {
                hardware_cursor_ = false;
                screen_mask_ = r.cx.x;
                cursor_mask_ = r.dx.x;
            } else if (r.bx.x == 1) {
                hardware_cursor_ = true;
            }
            update_pointer();
            break;
        default:
            break;
    }
}

}  // namespace pc
