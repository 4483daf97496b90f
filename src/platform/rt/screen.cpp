// Screen output in the adapter's text memory: SHOW, PAINT, BLANK, the current colour and its
// translation map, the cursor, and reading characters and colours back.
//
// Positions are absolute screen positions, rows 1-25 and columns 1-80. SHOW clamps its row onto the
// screen and a column below 1 to 1, and cuts what passes column 80; PAINT clips its rectangle to the
// screen; colour queries clamp their cell onto the screen. Each of them leaves the current position
// (ROW(), COL()) at its first cell.

#include <algorithm>

#include "platform/pc/bda.h"
#include "platform/pc/video/adapter.h"
#include "platform/rt/runtime.h"
#include "platform/rt/window_state.h"

namespace rt {

namespace {
constexpr std::uint8_t kIntVideo = 0x10;
constexpr std::uint8_t kBlank = ' ';
constexpr std::uint8_t kPlainColour = 0x07;  // light grey on black

// Bit 4 of fg moves to bit 7, the bright or blinking bit, and bg keeps three bits. So fg 30 on bg
// 1 gives 0x0E | 0x80 | 0x10 = 0x9E.
std::uint8_t attribute(int fg, int bg) {
    return std::uint8_t((fg & 0x0F) | ((fg & 0x10) ? 0x80 : 0) | ((bg & 0x07) << 4));
}
int clamp_row(int r) { return std::clamp(r, 1, kScreenRows); }
int clamp_col(int c) { return std::clamp(c, 1, kScreenCols); }
}  // namespace

// The page start is read from the BIOS data area on each call, so output follows a change of page.
// A cell takes two bytes: row 2, column 1 lies at offset 160. There is no range check here; cell()
// and put_cell() make it first.
std::uint32_t Runtime::cell_linear(int row, int col) const {
    const std::uint16_t page = m_.mem().read16(pc::bda::at(pc::bda::kPageStart));
    const pc::FarPtr base{m_.adapter().text_segment(), page};
    return (base + std::uint16_t(((row - 1) * kScreenCols + (col - 1)) * 2)).linear();
}

// The character is in the low byte and the attribute in the high byte. A position off the screen
// reads as 0.
std::uint16_t Runtime::cell(int row, int col) const {
    if (row < 1 || row > kScreenRows || col < 1 || col > kScreenCols) return 0;
    return m_.mem().read16(cell_linear(row, col));
}

// Positions off the screen are ignored, and blank() relies on this because it does not clip its
// window.
void Runtime::put_cell(int row, int col, std::uint8_t ch, std::uint8_t attr) {
    if (row < 1 || row > kScreenRows || col < 1 || col > kScreenCols) return;
    const std::uint32_t at = cell_linear(row, col);
    m_.mem().write8(at, ch);
    m_.mem().write8(at + 1, attr);
}

// Undoes attribute(), looks up both halves and packs them again. Foregrounds use entries 0-31 and
// backgrounds 0-7 of the same map: 0x9E looks up 30 and 1.
std::uint8_t Runtime::map_attribute(std::uint8_t a) const {
    const std::uint8_t fg = colour_map_[(a & 0x0F) | ((a & 0x80) ? 0x10 : 0)];
    const std::uint8_t bg = colour_map_[(a >> 4) & 0x07];
    return attribute(fg, bg);
}

void Runtime::show(int row, int col, std::string_view text) {
    // The column is not clamped on the right, so text that starts at column 81 writes nothing
    // instead of landing in column 80.
    const int r = clamp_row(row), c = std::max(col, 1);
    pos_row_ = r;
    pos_col_ = std::min(c, kScreenCols);
    for (std::size_t i = 0; i < text.size() && c + int(i) <= kScreenCols; ++i) {
        const int cc = c + int(i);
        const auto ch = std::uint8_t(text[i]);
        // Without a current colour the cell keeps the attribute it has, which is not mapped a
        // second time.
        const auto attr = colour_ ? map_attribute(*colour_) : std::uint8_t(cell(r, cc) >> 8);
        put_cell(r, cc, ch, attr);
    }
}

void Runtime::paint(int row, int col, int rows, int cols) {
    pos_row_ = clamp_row(row);
    pos_col_ = clamp_col(col);
    if (!colour_) return;
    // The edges come from the unclamped row and column, so a part off the screen is lost, not
    // shifted: row -1 with 3 rows paints row 1 only. A size of 0 reaches to the screen's edge.
    const int bottom = rows == 0 ? kScreenRows : row + rows - 1;
    const int right = cols == 0 ? kScreenCols : col + cols - 1;
    const std::uint8_t attr = map_attribute(*colour_);
    for (int r = std::max(row, 1); r <= std::min(bottom, kScreenRows); ++r)
        for (int c = std::max(col, 1); c <= std::min(right, kScreenCols); ++c)
            put_cell(r, c, std::uint8_t(cell(r, c)), attr);
}

void Runtime::blank() {
    int top = 1, left = 1, rows = kScreenRows, cols = kScreenCols;
    // With windows open, only the area of the last one in the list is blanked.
    if (!windows_.empty()) {
        const OpenWindow& w = *windows_.back();
        top = w.top;
        left = w.left;
        rows = w.def->rows;
        cols = w.def->cols;
    }
    const std::uint8_t attr = map_attribute(colour_.value_or(kPlainColour));
    for (int r = top; r < top + rows; ++r)
        for (int c = left; c < left + cols; ++c) put_cell(r, c, kBlank, attr);
    pos_row_ = clamp_row(top);
    pos_col_ = clamp_col(left);
}

// Stored unmapped; the map is applied when cells are written, so a later change of map affects
// this colour too.
void Runtime::set_colour(int fg, int bg) { colour_ = attribute(fg, bg); }
void Runtime::set_colour() { colour_.reset(); }

// A short table replaces only the first entries, and surplus entries are ignored.
void Runtime::set_colour_map(std::span<const std::uint8_t> entries) {
    for (std::size_t i = 0; i < entries.size() && i < colour_map_.size(); ++i) colour_map_[i] = entries[i];
}

void Runtime::set_cursor_shape(bool visible) {
    pc::Regs r;
    r.ax.set_h(0x01);
    // Bit 5 of CH hides the cursor. Otherwise CH and CL are its first and last scan lines, which
    // lie lower in the taller MDA character cell.
    if (!visible)
        r.cx.x = 0x2000;
    else
        r.cx.x = m_.config().adapter == pc::AdapterKind::mda ? 0x0B0C : 0x0607;
    m_.interrupt(kIntVideo, r);
}

void Runtime::cursor_to(int row, int col) {
    pc::Regs r;
    r.ax.set_h(0x02);
    r.bx.set_h(0);
    // The BIOS counts rows and columns from 0.
    r.dx.set_h(std::uint8_t(clamp_row(row) - 1));
    r.dx.set_l(std::uint8_t(clamp_col(col) - 1));
    m_.interrupt(kIntVideo, r);
}

void Runtime::setcursor() { set_cursor_shape(false); }

void Runtime::setcursor(int row, int col) {
    // Moved before it is shown, so the cursor does not appear at its old place.
    cursor_to(row, col);
    set_cursor_shape(true);
}

void Runtime::screen_read(int row, int col, VarRef out) {
    pos_row_ = clamp_row(row);
    pos_col_ = clamp_col(col);
    const char ch = char(cell(pos_row_, pos_col_) & 0xFF);
    if (out) out.assign(std::string_view(&ch, 1));
}

int Runtime::fg_at(int row, int col) {
    pos_row_ = clamp_row(row);
    pos_col_ = clamp_col(col);
    const auto a = std::uint8_t(cell(pos_row_, pos_col_) >> 8);
    // The reverse of attribute(), giving 30 for 0x9E. It is the colour on the screen, after
    // mapping.
    return (a & 0x0F) | ((a & 0x80) ? 0x10 : 0);
}

int Runtime::bg_at(int row, int col) {
    pos_row_ = clamp_row(row);
    pos_col_ = clamp_col(col);
    return (cell(pos_row_, pos_col_) >> 12) & 0x07;
}

}  // namespace rt
