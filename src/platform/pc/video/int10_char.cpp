// Cursor and character services: 01h shape, 02h/03h position, 06h/07h scroll, 08h read, 09h/0Ah
// write, 0Ch/0Dh pixels, 0Eh teletype, 13h write string. Text goes straight to text memory in
// emulated memory; in the graphics modes characters are drawn from the font at INT 43h.

#include <algorithm>
#include <cstdlib>

#include "platform/pc/bda.h"
#include "platform/pc/video/video_bios.h"

namespace pc {

namespace {
constexpr std::uint8_t kBell = 0x07, kBackspace = 0x08, kLineFeed = 0x0A, kReturn = 0x0D;
constexpr std::uint8_t kXorColour = 0x80;  // graphics colour bit 7: XOR with the pixels
constexpr int kKeepAttr = -1;

// Moves the rows top..bottom up by `lines` (down when negative) and fills the rows left open; 0 or
// more lines than the window holds fills it all.
template <class Copy, class Fill>
void shift_rows(int top, int bottom, int lines, Copy copy_row, Fill fill_row) {
    const int n = std::abs(lines);
    if (n == 0 || n >= bottom - top + 1) {
        for (int row = top; row <= bottom; ++row) fill_row(row);
    } else if (lines > 0) {
        for (int row = top; row <= bottom - n; ++row) copy_row(row, row + n);
        for (int row = bottom - n + 1; row <= bottom; ++row) fill_row(row);
    } else {
        for (int row = bottom; row >= top + n; --row) copy_row(row, row - n);
        for (int row = top; row < top + n; ++row) fill_row(row);
    }
}
}  // namespace

void VideoBios::set_cursor_shape(Regs& r) {
    m_.mem().write16(bda::at(bda::kCursorShape), r.cx.x);
    sync_cursor();
}

void VideoBios::set_cursor_position(Regs& r) {
    if (r.bx.h() > 7) return;
    store_cursor(r.bx.h(), r.dx.h(), r.dx.l());
}

void VideoBios::get_cursor(Regs& r) {
    const int page = r.bx.h() & 7;
    r.dx.set_h(std::uint8_t(cursor_row(page)));
    r.dx.set_l(std::uint8_t(cursor_col(page)));
    r.cx.x = m_.mem().read16(bda::at(bda::kCursorShape));
}

void VideoBios::scroll(Regs& r, bool up) {
    const int lines = r.ax.l();
    scroll_window(active_page(), up ? lines : -lines, r.bx.h(), r.cx.h(), r.cx.l(), r.dx.h(), r.dx.l());
}

// Scrolls the window up by `lines` (down when negative; 0 or more than its height blanks it),
// filling with `attr` (text) or colour `attr` (graphics).
void VideoBios::scroll_window(std::uint8_t page, int lines, std::uint8_t attr, int top, int left, int bottom,
                              int right) {
    const int rows = a_.rows(), cols = a_.columns();
    bottom = std::min(bottom, rows - 1);
    right = std::min(right, cols - 1);
    if (top > bottom || left > right) return;

    if (a_.graphics()) {
        const int h = a_.char_height(), w = a_.gfx_width();
        auto px = a_.gfx_pixels();
        auto line = [&](int cell_row, int y) { return std::size_t(cell_row * h + y) * std::size_t(w); };
        auto copy_row = [&](int to, int from) {
            for (int y = 0; y < h; ++y)
                std::copy_n(px.begin() + std::ptrdiff_t(line(from, y) + std::size_t(left * 8)), (right - left + 1) * 8,
                            px.begin() + std::ptrdiff_t(line(to, y) + std::size_t(left * 8)));
        };
        auto fill_row = [&](int row) {
            for (int y = 0; y < h; ++y)
                std::fill_n(px.begin() + std::ptrdiff_t(line(row, y) + std::size_t(left * 8)), (right - left + 1) * 8,
                            std::uint8_t(attr & 0x0F));
        };
        shift_rows(top, bottom, lines, copy_row, fill_row);
        a_.mark_dirty();
        return;
    }

    auto& mem = m_.mem();
    const std::uint16_t fill = std::uint16_t((attr << 8) | ' ');
    auto copy_row = [&](int to, int from) {
        for (int c = left; c <= right; ++c) mem.write16(cell(page, to, c), mem.read16(cell(page, from, c)));
    };
    auto fill_row = [&](int row) {
        for (int c = left; c <= right; ++c) mem.write16(cell(page, row, c), fill);
    };
    shift_rows(top, bottom, lines, copy_row, fill_row);
}

void VideoBios::read_char(Regs& r) {
    if (a_.graphics()) {
        r.ax.x = 0;  // no character recognition in the graphics modes
        return;
    }
    const int page = r.bx.h() & 7;
    r.ax.x = m_.mem().read16(cell(page, cursor_row(page), cursor_col(page)));
}

void VideoBios::write_char(Regs& r, bool with_attr) {
    const int page = r.bx.h() & 7;
    const int row = cursor_row(page), col = cursor_col(page);
    if (a_.graphics()) {
        for (int i = 0; i < r.cx.x && col + i < a_.columns(); ++i) draw_gfx_char(row, col + i, r.ax.l(), r.bx.l());
        return;
    }
    // The characters follow one another through text memory, past the row's end if need be.
    auto& mem = m_.mem();
    FarPtr p = cell(page, row, col);
    for (int i = 0; i < r.cx.x; ++i, p = p + 2) {
        mem.write8(p, r.ax.l());
        if (with_attr) mem.write8(p + 1, r.bx.l());
    }
}

void VideoBios::draw_gfx_char(int row, int col, std::uint8_t ch, std::uint8_t colour) {
    const int h = a_.char_height(), w = a_.gfx_width();
    if (row < 0 || col < 0 || (row + 1) * h > a_.gfx_height() || (col + 1) * 8 > w) return;
    const FarPtr font = m_.mem().read_far(FarPtr{0, video_rom::kGraphicsFontVector * 4});
    auto px = a_.gfx_pixels();
    const std::uint8_t fg = colour & 0x0F;
    for (int y = 0; y < h; ++y) {
        const std::uint8_t bits = m_.mem().read8(font + std::uint16_t(ch * h + y));
        std::uint8_t* line = &px[std::size_t((row * h + y) * w + col * 8)];
        for (int x = 0; x < 8; ++x) {
            const bool on = bits & (0x80 >> x);
            if (colour & kXorColour) {
                if (on) line[x] = std::uint8_t((line[x] ^ fg) & 0x0F);
            } else {
                line[x] = on ? fg : 0;
            }
        }
    }
    a_.mark_dirty();
}

void VideoBios::write_pixel(Regs& r) {
    if (!a_.graphics() || r.cx.x >= a_.gfx_width() || r.dx.x >= a_.gfx_height()) return;
    std::uint8_t& p = a_.gfx_pixels()[std::size_t(r.dx.x) * std::size_t(a_.gfx_width()) + r.cx.x];
    const std::uint8_t c = r.ax.l() & 0x0F;
    p = (r.ax.l() & kXorColour) ? std::uint8_t(p ^ c) : c;
    a_.mark_dirty();
}

void VideoBios::read_pixel(Regs& r) {
    if (!a_.graphics() || r.cx.x >= a_.gfx_width() || r.dx.x >= a_.gfx_height()) return;
    r.ax.set_l(a_.gfx_pixels()[std::size_t(r.dx.x) * std::size_t(a_.gfx_width()) + r.cx.x]);
}

void VideoBios::teletype(Regs& r) {
    put_teletype(active_page(), r.ax.l(), a_.graphics() ? r.bx.l() : kKeepAttr);
}

// One character as a terminal would show it. `attr` is the cell attribute (text) or the colour
// (graphics); kKeepAttr keeps the attribute already in the cell.
void VideoBios::put_teletype(std::uint8_t page, std::uint8_t ch, int attr) {
    int row = cursor_row(page), col = cursor_col(page);
    const int rows = a_.rows(), cols = a_.columns();
    switch (ch) {
        case kBell: return;
        case kBackspace: col = std::max(col - 1, 0); break;
        case kReturn: col = 0; break;
        case kLineFeed: ++row; break;
        default:
            if (a_.graphics()) {
                draw_gfx_char(row, col, ch, std::uint8_t(attr));
            } else {
                m_.mem().write8(cell(page, row, col), ch);
                if (attr != kKeepAttr) m_.mem().write8(cell(page, row, col) + 1, std::uint8_t(attr));
            }
            if (++col >= cols) {
                col = 0;
                ++row;
            }
            break;
    }
    if (row >= rows) {
        row = rows - 1;
        // The new line takes the attribute of the cell the cursor stands on.
        const std::uint8_t fill = a_.graphics() ? 0 : m_.mem().read8(cell(page, row, col) + 1);
        scroll_window(page, 1, fill, 0, 0, rows - 1, cols - 1);
    }
    store_cursor(page, row, col);
}

void VideoBios::write_string(Regs& r) {
    const std::uint8_t how = r.ax.l();
    if (how > 3) return;
    const bool attrs_inline = how & 2, move_cursor = how & 1;
    const int page = r.bx.h() & 7;
    const int old_row = cursor_row(page), old_col = cursor_col(page);
    store_cursor(page, r.dx.h(), r.dx.l());
    FarPtr p{r.es, r.bp};
    for (int i = 0; i < r.cx.x; ++i) {
        const std::uint8_t ch = m_.mem().read8(p);
        p = p + 1;
        std::uint8_t attr = r.bx.l();
        if (attrs_inline) {
            attr = m_.mem().read8(p);
            p = p + 1;
        }
        put_teletype(std::uint8_t(page), ch, attr);
    }
    if (!move_cursor) store_cursor(page, old_row, old_col);
}

}  // namespace pc
