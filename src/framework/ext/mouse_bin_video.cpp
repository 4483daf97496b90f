/*
 * Reads labels from the text screen and draws bars on it, going through the video BIOS for each
 * cell. The three screen routines first construct a SavedCursor, because read_cell and write_cell
 * work by moving the BIOS cursor; its destructor puts the cursor back on every way out. icon_text
 * grows a label outwards from one cell, then derives a key code from its colours, while DRAWBAR
 * and SHOWOPTIONS turn their arguments into characters and attributes and drop cells off the
 * screen. The glyph functions stand apart and need no cursor.
 */
#include "framework/ext/mouse_bin_video.h"

#include <optional>

#include "platform/rt/runtime.h"

namespace fw::ext::video {

namespace {

constexpr std::uint8_t kIntVideo = 0x10;

// The registers come in by value, so a caller sees the BIOS answer only in the returned copy.
pc::Regs bios(rt::ModuleCall& c, pc::Regs r) {
    c.machine().interrupt(kIntVideo, r);
    return r;
}

// The cursor on a page as the routines find it, put back when they are done.
class SavedCursor {
public:
    // Request 03h answers with the position in DX and the shape in CX; both must be read before
    // set_shape replaces the shape. The object keeps a reference to the call and must not outlive
    // it.
    SavedCursor(rt::ModuleCall& c, std::uint8_t page, std::uint16_t shape) : c_(c), page_(page) {
        pc::Regs r;
        r.ax.set_h(0x03);
        r.bx.set_h(page);
        r = bios(c, r);
        pos_ = r.dx.x;
        shape_ = r.cx.x;
        set_shape(shape);
    }
    ~SavedCursor() {
        set_shape(shape_);
        pc::Regs r;
        r.ax.set_h(0x02);
        r.bx.set_h(page_);
        r.dx.x = pos_;
        bios(c_, r);
    }
    // A copy would restore the cursor a second time, perhaps after later moves.
    SavedCursor(const SavedCursor&) = delete;
    SavedCursor& operator=(const SavedCursor&) = delete;

private:
    void set_shape(std::uint16_t shape) {
        pc::Regs r;
        r.ax.set_h(0x01);
        r.cx.x = shape;
        bios(c_, r);
    }
    rt::ModuleCall& c_;
    std::uint8_t page_;
    std::uint16_t pos_ = 0, shape_ = 0;
};

std::uint8_t active_page(rt::ModuleCall& c) {
    pc::Regs r;
    r.ax.set_h(0x0F);
    return bios(c, r).bx.h();
}

// Rows and columns count from 1 here and from 0 in the BIOS, so cell (1, 1) is sent as DX = 0.
void goto_cell(rt::ModuleCall& c, std::uint8_t page, int row, int col) {
    pc::Regs r;
    r.ax.set_h(0x02);
    r.bx.set_h(page);
    r.dx.set_h(std::uint8_t(row - 1));
    r.dx.set_l(std::uint8_t(col - 1));
    bios(c, r);
}

struct Cell {
    std::uint8_t ch, attr;
};

// Request 08h reads at the cursor, hence the move first; the character comes back in AL and the
// attribute in AH.
Cell read_cell(rt::ModuleCall& c, std::uint8_t page, int row, int col) {
    goto_cell(c, page, row, col);
    pc::Regs r;
    r.ax.set_h(0x08);
    r.bx.set_h(page);
    r = bios(c, r);
    return {r.ax.l(), r.ax.h()};
}

void write_cell(rt::ModuleCall& c, std::uint8_t page, int row, int col, Cell cell) {
    goto_cell(c, page, row, col);
    pc::Regs r;
    r.ax.set_h(0x09);
    r.ax.set_l(cell.ch);
    r.bx.set_h(page);
    r.bx.set_l(cell.attr);
    // A repeat count of 1 keeps the write to a single cell; request 09h does not advance the
    // cursor.
    r.cx.x = 1;
    bios(c, r);
}

// Cells outside the 25 by 80 screen are not written: the BIOS would carry them into other memory.
bool on_screen(int row, int col) { return row >= 1 && row <= 25 && col >= 1 && col <= 80; }

bool separator(std::uint8_t ch) { return (ch >= 0x3B && ch <= 0x3E) || (ch >= 0xB1 && ch <= 0xDF); }
// These end only the scan to the left; to the right of the press they are kept as text.
bool left_stop(std::uint8_t ch) { return ch == 0xAF || ch == 0x3A || ch == 0x3F; }

// The Alt key of a hot letter or digit; nothing for any other character.
std::optional<int> alt_code(std::uint8_t ch) {
    // 'C' gives 1089 + 2 = 1091. Small letters give nothing, so callers must upper-case first.
    if (ch >= '0' && ch <= '9') return 1072 + (ch - '0');
    if (ch >= 'A' && ch <= 'Z') return 1089 + (ch - 'A');
    return std::nullopt;
}

}  // namespace

int glyph_rows(rt::ModuleCall& c) {
    pc::Regs dcc;
    dcc.ax.x = 0x1A00;
    dcc = bios(c, dcc);
    if (dcc.ax.l() == 0x1A && (dcc.bx.l() == 7 || dcc.bx.l() == 8)) return 16;
    pc::Regs ega;
    ega.ax.set_h(0x12);
    ega.bx.set_l(0x10);
    ega = bios(c, ega);
    // BL still holding 10h means that no EGA-class BIOS answered.
    return ega.bx.l() == 0x10 ? 0 : 14;
}

void load_glyph(rt::ModuleCall& c, pc::FarPtr bitmap, int rows, std::uint8_t code) {
    pc::Regs r;
    r.ax.x = 0x1100;
    r.bx.set_h(std::uint8_t(rows));
    r.bx.set_l(0);
    r.cx.x = 1;
    r.dx.x = code;
    r.es = bitmap.seg;
    r.bp = bitmap.off;
    bios(c, r);
}

std::string icon_text(rt::ModuleCall& c, int row, int col) {
    const std::uint8_t page = active_page(c);
    const SavedCursor keep(c, page, 0x0700);
    const Cell pressed = read_cell(c, page, row, col);
    // The high four bits, background and blink together, identify the label; the foreground may
    // vary within it.
    const std::uint8_t ref = pressed.attr >> 4;
    if (separator(pressed.ch)) return {};
    auto belongs = [&](Cell cell) { return !separator(cell.ch) && (cell.attr >> 4) == ref; };

    // Left scan: column 1 is never examined.
    int x = col - 1;
    for (; x >= 2; --x) {
        const Cell cell = read_cell(c, page, row, x);
        if (!belongs(cell) || left_stop(cell.ch)) break;
    }
    // The scan stopped on the first cell outside, so the label starts one further right: a press
    // at column 12 with a border at 9 gives 10.
    int start = x + 1;
    while (start <= 80) {
        const Cell cell = read_cell(c, page, row, start);
        if (cell.ch != ' ' || !belongs(cell)) break;
        ++start;
    }
    // Blanks up to the right edge leave no label, and the key code stays untouched.
    if (start > 80) return {};

    std::string text;
    // Each slot holds one foreground colour, the first character seen in it and the number of
    // cells that have it, blanks included.
    struct Slot {
        std::optional<std::uint8_t> colour;
        std::uint8_t ch = 0;
        int count = 0;
    } a, b;
    bool many = false;
    for (int x2 = start; x2 <= 80 && text.size() < 79; ++x2) {
        const Cell cell = read_cell(c, page, row, x2);
        if (!belongs(cell)) break;
        std::uint8_t ch = cell.ch;
        if (ch >= 'a' && ch <= 'z') ch = std::uint8_t(ch - 'a' + 'A');
        text.push_back(char(ch));
        const std::uint8_t fg = cell.attr & 0x0F;
        if (!a.colour || *a.colour == fg) {
            if (!a.colour) a = {fg, ch, 0};
            ++a.count;
        } else if (!b.colour || *b.colour == fg) {
            if (!b.colour) b = {fg, ch, 0};
            ++b.count;
        } else {
            many = true;
        }
    }
    // A colour used by exactly one cell marks the hot letter. In FILE with a differently coloured
    // F, the counts are 1 and 3, and F gives 1089 + 5 = 1094. With three or more colours no letter
    // is chosen; if both counts are 1, the second colour's code is written last and stays.
    if (!many) {
        for (const Slot* s : {&a, &b})
            if (s->count == 1)
                if (const auto code = alt_code(s->ch))
                    c.mem().write16(c.data_item(rt::Runtime::kItemKeyCode), std::uint16_t(*code));
    }
    return text;
}

void DRAWBAR(rt::ModuleCall& c) {
    const int top = c.short_arg(0), length = c.short_arg(1), column = c.short_arg(2);
    const int fg = c.short_arg(3), bg = c.short_arg(4);
    // The padding keeps indexes 0 to 4 valid when the argument is short or empty.
    const std::string glyphs = c.text(5) + std::string(5, ' ');
    const SavedCursor keep(c, 0, 0x0100);
    // The cells from the top: a lone thumb, the two ends, or end, tracks, thumb, tracks, end.
    std::string cells;
    if (length == 1) {
        cells = glyphs.substr(2, 1);
    } else if (length >= 2) {
        // Length 6 gives q = 1 and r = 1: end, one track, thumb, two tracks, end. The odd cell
        // goes below the thumb. A length of 2 has only the ends.
        const int q = (length - 3) / 2, r = (length - 3) % 2;
        cells.push_back(glyphs[0]);
        if (length >= 3) {
            cells.append(std::size_t(q), glyphs[1]);
            cells.push_back(glyphs[2]);
            cells.append(std::size_t(q + r), glyphs[3]);
        }
        cells.push_back(glyphs[4]);
    }
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const int row = top + int(i);
        if (!on_screen(row, column)) continue;
        const Cell old = read_cell(c, 0, row, column);
        std::uint8_t attr = 0;
        // Colours 16 to 31 blink, so 20 becomes 84h; from 32 on, the cell keeps its own foreground
        // and blink bit.
        if (fg < 16)
            attr = std::uint8_t(fg & 0x0F);
        else if (fg < 32)
            attr = std::uint8_t(0x80 | ((fg - 16) & 0x0F));
        else
            attr = std::uint8_t(old.attr & 0x8F);
        // A background of 8 or more keeps the cell's own; foreground 14 on background 1 gives 1Eh.
        attr = std::uint8_t(attr | ((bg < 8 ? bg : (old.attr >> 4) & 0x07) << 4));
        write_cell(c, 0, row, column, {std::uint8_t(cells[i]), attr});
    }
}

void SHOWOPTIONS(rt::ModuleCall& c) {
    constexpr std::size_t kRecord = 52;
    const std::string records = c.text(0);
    const int count = c.short_arg(1), selected = c.short_arg(2);
    const std::uint8_t page = active_page(c);
    const SavedCursor keep(c, page, 0x0700);
    // Only whole records are drawn: 120 bytes hold two, whatever the count says.
    for (int i = 1; i <= count && std::size_t(i) * kRecord <= records.size(); ++i) {
        const auto* rec = reinterpret_cast<const std::uint8_t*>(records.data()) + std::size_t(i - 1) * kRecord;
        // Bytes 1 to 4 are the selected option's colours and bytes 5 to 8 the others'; each set is
        // hot foreground, hot background, other foreground, other background.
        const std::uint8_t* look = rec + (i == selected ? 1 : 5);
        const auto hot_attr = std::uint8_t((look[1] & 0x0F) << 4 | (look[0] & 0x0F));
        const auto other_attr = std::uint8_t((look[3] & 0x0F) << 4 | (look[2] & 0x0F));
        const int row = rec[9], col = rec[10];
        // The text starts at byte 12, so 40 characters reach exactly the record's end at 52.
        const int len = std::min<int>(rec[11], 40);
        bool hot_done = false;
        for (int k = 0; k < len; ++k) {
            const std::uint8_t ch = rec[12 + k];
            // Only the first exact match is coloured as hot, and it counts even when its cell is
            // off the screen.
            const bool hot = !hot_done && ch == rec[0];
            hot_done = hot_done || hot;
            if (on_screen(row, col + k)) write_cell(c, page, row, col + k, {ch, hot ? hot_attr : other_attr});
        }
    }
}

}  // namespace fw::ext::video
