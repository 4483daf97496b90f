// The driver's state: geometry from the adapter's mode, host input, and the text pointer.

#include "platform/pc/mouse/mouse.h"

#include <algorithm>

#include "platform/pc/video/adapter.h"

namespace pc {

namespace {
constexpr int kVirtualWidth = 640;
constexpr int kTextRowPixels = 8;
// With the default masks the AND keeps the whole cell and the XOR flips attribute bits: cell 0720h
// shows as 7020h, its colours swapped.
constexpr std::uint16_t kDefaultScreenMask = 0xFFFF;
constexpr std::uint16_t kDefaultCursorMask = 0x7700;
}  // namespace

// An absent mouse returns before the handler is set. reset() reads the adapter, so the machine
// must already have one.
Mouse::Mouse(Machine& m) : m_(m), present_(m.config().mouse) {
    if (!present_) return;
    reset();
    m_.set_handler(0x33, [this](Regs& r) { int33(r); });
}

// The lower bounds of 1 keep the later divisions from dividing by zero. In text, 40 columns give
// 16-pixel cells and 80 give 8; in graphics cell_width stays 0, which the other methods take as
// the sign of no cells.
Mouse::Geometry Mouse::current_geometry() const {
    const Adapter& a = m_.adapter();
    Geometry g;
    g.frame_width = std::max(1, a.screen_width());
    g.frame_height = std::max(1, a.screen_height());
    if (a.graphics()) {
        g.width = a.screen_width() < kVirtualWidth ? kVirtualWidth : a.screen_width();
        g.height = a.screen_height();
    } else {
        const int columns = std::max(1, a.columns());
        const int rows = std::max(1, a.rows());
        g.width = kVirtualWidth;
        g.height = rows * kTextRowPixels;
        g.cell_width = std::max(1, kVirtualWidth / columns);
        g.cell_height = kTextRowPixels;
    }
    return g;
}

void Mouse::sync_geometry() {
    const Geometry g = current_geometry();
    // Unchanged geometry must leave here, or each call would undo the ranges a program has set.
    if (g == geo_) return;
    geo_ = g;
    min_x_ = 0;
    max_x_ = g.width - 1;
    min_y_ = 0;
    max_y_ = g.height - 1;
    move_to(x_, y_);
}

// The buttons held down are kept, as the host still holds them. move_to() comes last because it
// clamps to the new ranges and publishes the new masks and counter. In 80x25 text the centre
// 320,100 lands on 320,96.
void Mouse::reset() {
    geo_ = current_geometry();
    min_x_ = 0;
    max_x_ = geo_.width - 1;
    min_y_ = 0;
    max_y_ = geo_.height - 1;
    hide_ = -1;
    counters_ = {};
    hardware_cursor_ = false;
    screen_mask_ = kDefaultScreenMask;
    cursor_mask_ = kDefaultCursorMask;
    move_to(geo_.width / 2, geo_.height / 2);
}

// Needs min <= max on both axes. Rounding follows the clamp: x = 639 with 8-pixel cells becomes
// 632, column 79.
void Mouse::move_to(int x, int y) {
    x = std::clamp(x, min_x_, max_x_);
    y = std::clamp(y, min_y_, max_y_);
    if (geo_.cell_width > 0) {
        x -= x % geo_.cell_width;
        y -= y % geo_.cell_height;
    }
    x_ = x;
    y_ = y;
    update_pointer();
}

void Mouse::update_pointer() {
    TextPointer p;
    p.visible = hide_ == 0 && geo_.cell_width > 0;
    if (geo_.cell_width > 0) {
        p.row = y_ / geo_.cell_height;
        p.col = x_ / geo_.cell_width;
    }
    // The hardware text cursor is shown as an attribute inversion, as near as a drawn pointer gets.
    p.screen_mask = hardware_cursor_ ? kDefaultScreenMask : screen_mask_;
    p.cursor_mask = hardware_cursor_ ? kDefaultCursorMask : cursor_mask_;
    if (m_.adapter().text_pointer() != p) m_.adapter().set_text_pointer(p);
}

void Mouse::host_motion(int x, int y) {
    if (!present_) return;
    sync_geometry();
    // Frame pixels to virtual pixels; a pointer outside the frame stops at its edge.
    const int vx = int(std::int64_t(x) * geo_.width / geo_.frame_width);
    const int vy = int(std::int64_t(y) * geo_.height / geo_.frame_height);
    move_to(vx, vy);
}

// A repeated state is dropped, so only real edges count. The latch takes the current pointer
// position, so motion has to be delivered before the button that follows it.
void Mouse::host_button(host::MouseButton b, bool down) {
    if (!present_) return;
    const auto i = static_cast<std::size_t>(b);
    if (i >= down_.size() || down_[i] == down) return;
    down_[i] = down;
    Latch& l = down ? counters_[i].press : counters_[i].release;
    ++l.count;
    l.x = x_;
    l.y = y_;
}

std::uint16_t Mouse::button_bits() const {
    std::uint16_t bits = 0;
    for (std::size_t i = 0; i < down_.size(); ++i)
        if (down_[i]) bits = std::uint16_t(bits | (1u << i));
    return bits;
}

}  // namespace pc
