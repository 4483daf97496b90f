/*
 * Turns the adapter's text cells or graphics pixels into 32-bit pixels of a host frame, redrawing
 * only the text rows that changed since the last call. The render method compares the cells with a
 * shadow copy, look works out a cell's colours and glyph, and draw_text_row paints them. Cursor
 * and blink phases are computed from the time passed in, so no timer state is needed. The
 * next_change answer rests on what the latest render recorded, so it describes the picture last
 * drawn.
 */
#include "platform/pc/video/render.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace pc {

namespace {

constexpr std::uint32_t kOpaque = 0xFF000000u;

constexpr std::uint32_t rgb(int r, int g, int b) {
    return kOpaque | std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | std::uint32_t(b);
}
// A 6-bit DAC level as 8 bits, so that 63 gives FFh.
constexpr int level8(int v) { return (v << 2) | (v >> 4); }

// The EGA's 6-bit rgbRGB colour: bits 2/1/0 primary red/green/blue, bits 5/4/3 secondary.
constexpr std::uint32_t ega_colour(int p) {
    // A primary bit weighs two and a secondary bit one, which gives the levels 00h, 55h, AAh and
    // FFh. Colour 14h has bits 4 and 2 set: red AAh, green 55h, blue 0, a brown.
    auto lv = [p](int primary, int secondary) { return (((p >> primary) & 1) * 2 + ((p >> secondary) & 1)) * 0x55; };
    return rgb(lv(2, 5), lv(1, 4), lv(0, 3));
}

// The CGA's fixed RGBI colours; its monitor turns dark yellow into brown.
constexpr std::uint32_t cga_colour(int c) {
    if (c == 6) return rgb(0xAA, 0x55, 0x00);
    // Intensity lifts all three channels alike, so colour 8 is a dark grey of 55h and colour 15
    // reaches FFh.
    const int i = (c & 8) ? 0x55 : 0;
    return rgb(((c >> 2) & 1) * 0xAA + i, ((c >> 1) & 1) * 0xAA + i, (c & 1) * 0xAA + i);
}

constexpr std::uint32_t kMonoBlack = rgb(0, 0, 0);
constexpr std::uint32_t kMonoNormal = rgb(0xAA, 0xAA, 0xAA);
constexpr std::uint32_t kMonoBright = rgb(0xFF, 0xFF, 0xFF);

// Four pixels in one vector register (GCC vector extension).
typedef std::uint32_t Pixels4 __attribute__((vector_size(16)));

// For each glyph byte, its eight pixels as all-ones (set) or zero masks, leftmost first.
struct BitMasks {
    // The second index is the half of the glyph byte: 0 for pixels 0-3, 1 for pixels 4-7. Byte 81h
    // sets the first lane of half 0 and the last lane of half 1.
    std::array<std::array<Pixels4, 2>, 256> m{};
    constexpr BitMasks() {
        auto on = [](int b, int i) { return (b & (0x80 >> i)) ? 0xFFFFFFFFu : 0u; };
        for (int b = 0; b < 256; ++b)
            for (int h = 0; h < 2; ++h)
                m[std::size_t(b)][std::size_t(h)] = Pixels4{on(b, 4 * h), on(b, 4 * h + 1), on(b, 4 * h + 2), on(b, 4 * h + 3)};
    }
};
constexpr BitMasks kBitMasks;

std::int64_t frame_number(AdapterKind kind, Micros now) {
    return std::int64_t(double(now.count()) * refresh_hz(kind) / 1e6);
}

// When the phase of `frames` frames that `now` lies in ends.
Micros phase_end(AdapterKind kind, Micros now, std::int64_t frames) {
    // Rounds up to the next multiple of the phase length: in frame 13 with 8-frame phases the
    // boundary is frame 16.
    const std::int64_t next = (frame_number(kind, now) / frames + 1) * frames;
    // The ceiling and the extra microsecond put the result past the boundary, so a caller that
    // wakes at that time already sees the new phase and does not find the old one again.
    return Micros(std::int64_t(std::ceil(double(next) * 1e6 / refresh_hz(kind))) + 1);
}

}  // namespace

double refresh_hz(AdapterKind kind) {
    switch (kind) {
        case AdapterKind::vga: return 70.086;
        case AdapterKind::ega: return 59.7;
        case AdapterKind::cga: return 59.92;
        case AdapterKind::mda: return 50.0;
    }
    return 60.0;
}

bool cursor_phase_on(AdapterKind kind, Micros now) { return (frame_number(kind, now) / 8) % 2 == 0; }
bool blink_phase_on(AdapterKind kind, Micros now) { return (frame_number(kind, now) / 16) % 2 == 0; }

// How one cell looks: colours, glyph, and the monochrome underline.
struct Renderer::CellLook {
    std::uint32_t fg = 0, bg = 0;
    const std::uint8_t* glyph = nullptr;
    bool ninth = false;      // the ninth column repeats the eighth
    bool underline = false;  // MDA foreground 1
    bool hidden = false;     // blinked off: background only
};

Renderer::Renderer(Machine& m) : m_(m), a_(m.adapter()) {}

// Colours are cached here until render sees a new adapter generation, another frame buffer or
// another size. On a VGA a colour number is first mapped to a DAC index and the 6-bit levels found
// there are then widened.
void Renderer::refresh_colours() {
    for (int c = 0; c < 16; ++c) {
        switch (a_.kind()) {
            case AdapterKind::vga: {
                const auto d = a_.dac(a_.dac_index(c));
                colours_[std::size_t(c)] = rgb(level8(d[0]), level8(d[1]), level8(d[2]));
                break;
            }
            case AdapterKind::ega: colours_[std::size_t(c)] = ega_colour(a_.palette_register(c)); break;
            case AdapterKind::cga: colours_[std::size_t(c)] = cga_colour(c); break;
            case AdapterKind::mda: colours_[std::size_t(c)] = c ? kMonoNormal : kMonoBlack; break;
        }
    }
}

std::uint16_t Renderer::displayed_cell(int index) const {
    // The cast wraps the offset inside the 64 KiB segment: start FFFEh and index 1 read offset 0.
    const FarPtr p{a_.text_segment(), std::uint16_t(a_.start_address() + index * 2)};
    return m_.mem().read16(p);
}

Renderer::CellLook Renderer::look(std::uint16_t word, bool blink_on) const {
    const int code = word & 0xFF, attr = word >> 8;
    CellLook l;
    const bool blink_attr = a_.blink_enabled() && (attr & 0x80);
    // Attribute bit 3 chooses between the two character maps, besides its part in the foreground
    // colour.
    l.glyph = a_.glyph(a_.char_map((attr & 0x08) != 0), code).data();
    // Codes C0h-DFh hold line-drawing characters; without the repeated column, horizontal lines
    // would show a gap between 9-pixel cells.
    l.ninth = a_.cell_width() == 9 && code >= 0xC0 && code <= 0xDF;
    if (a_.kind() == AdapterKind::mda) {
        const bool bright_bg = !a_.blink_enabled() && (attr & 0x80);
        // The mask leaves out bits 3 and 7, so 78h and F0h count as reverse video just as 70h
        // does.
        if ((attr & 0x77) == 0x70) {
            l.fg = kMonoBlack;
            l.bg = bright_bg ? kMonoBright : kMonoNormal;
        } else {
            l.bg = bright_bg ? kMonoNormal : kMonoBlack;
            // Foreground 0 takes the background's colour, which makes the text invisible.
            l.fg = (attr & 0x07) == 0 ? l.bg : (attr & 0x08) ? kMonoBright : kMonoNormal;
            l.underline = (attr & 0x07) == 1;
        }
    } else {
        l.fg = colours_[std::size_t(attr & 0x0F)];
        // With blinking on, bit 7 no longer belongs to the background: attribute 9Fh gives
        // background 1, but 9 when blinking is off.
        l.bg = colours_[std::size_t(a_.blink_enabled() ? (attr >> 4) & 7 : attr >> 4)];
    }
    l.hidden = blink_attr && !blink_on;
    return l;
}

bool Renderer::render(host::Frame& out, Micros now) {
    const bool size_changed = out.width != a_.screen_width() || out.height != a_.screen_height() ||
                              out.pixels.size() != std::size_t(a_.screen_width()) * std::size_t(a_.screen_height());
    if (size_changed) {
        out.width = a_.screen_width();
        out.height = a_.screen_height();
        out.pixels.assign(std::size_t(out.width) * std::size_t(out.height), kOpaque);
    }
    // A different buffer does not hold the picture drawn last time, so a partial update would
    // leave stale rows in it; that is why its address is compared too.
    bool full = full_ || size_changed || out.pixels.data() != last_buffer_ || a_.generation() != generation_;
    if (full) refresh_colours();
    full_ = false;
    last_buffer_ = out.pixels.data();
    generation_ = a_.generation();

    showed_text_ = !a_.graphics();
    if (a_.graphics()) {
        out.cell_width = out.cell_height = 0;
        showed_blinking_ = false;
        if (!full && a_.pixel_generation() == pixel_generation_) return false;
        pixel_generation_ = a_.pixel_generation();
        draw_graphics(out);
        out.changed_top = 0;
        out.changed_bottom = out.height;
        // Emptying the shadow makes its size differ on the next text frame, which forces a full
        // redraw over the graphics picture.
        shadow_.clear();
        return true;
    }

    out.cell_width = a_.cell_width();
    out.cell_height = a_.char_height();
    // Limits the rows to those that fit the frame, as draw_text_row writes whole rows without
    // checking the height.
    const int rows = std::min(a_.rows(), out.height / a_.char_height());
    const int cols = a_.columns();
    const std::size_t n = std::size_t(rows) * std::size_t(cols);
    if (shadow_.size() != n) {
        shadow_.assign(n, 0);
        full = true;
    }

    auto& cells = cells_;
    cells.resize(n);
    text_bytes_.resize(n * 2);
    m_.mem().read_block(FarPtr{a_.text_segment(), std::uint16_t(a_.start_address())}, text_bytes_);
    std::uint16_t attributes = 0;  // every cell's bits together: bit 15 when one blinks
    for (std::size_t i = 0; i < n; ++i) {
        cells[i] = std::uint16_t(text_bytes_[2 * i] | text_bytes_[2 * i + 1] << 8);
        attributes = std::uint16_t(attributes | cells[i]);
    }
    showed_blinking_ = (attributes & 0x8000) && a_.blink_enabled();
    const TextPointer& ptr = a_.text_pointer();
    if (ptr.visible && ptr.row >= 0 && ptr.row < rows && ptr.col >= 0 && ptr.col < cols) {
        auto& w = cells[std::size_t(ptr.row * cols + ptr.col)];
        // Only the local copy is changed, not emulated memory. Cell 0741h with masks 77FFh and
        // 7700h becomes 7041h, reverse video. As the shadow stores masked cells, a moving pointer
        // marks both its old and its new row as changed.
        w = std::uint16_t((w & ptr.screen_mask) ^ ptr.cursor_mask);
    }

    const bool blink_on = blink_phase_on(a_.kind(), now);
    const bool cursor_on = cursor_phase_on(a_.kind(), now);
    const HwCursor prev = cursor_;
    cursor_ = a_.cursor();  // draw_text_row draws this one
    const HwCursor& cur = cursor_;
    // The cursor's rows need drawing again only when what it shows changes.
    const bool shown = cur.enabled && cursor_on, was_shown = prev.enabled && cursor_on_;
    // A cursor that moves during its off phase needs no drawing; it appears at the new place when
    // the phase turns.
    const bool cursor_moved = shown != was_shown || (shown && (cur.row != prev.row || cur.col != prev.col ||
                                                               cur.start != prev.start || cur.end != prev.end));
    const bool blink_flipped = blink_on != blink_on_ && a_.blink_enabled();

    int first = rows, last = -1;
    for (int row = 0; row < rows; ++row) {
        const std::uint16_t* line = &cells[std::size_t(row * cols)];
        std::uint16_t* seen = &shadow_[std::size_t(row * cols)];
        bool dirty = full || std::memcmp(line, seen, std::size_t(cols) * sizeof *line) != 0;
        if (!dirty && cursor_moved) dirty = row == cur.row || row == prev.row;
        if (!dirty && blink_flipped) dirty = std::any_of(line, line + cols, [](std::uint16_t w) { return w & 0x8000; });
        if (!dirty) continue;
        std::copy(line, line + cols, seen);
        draw_text_row(out, row, line, blink_on, cursor_on);
        first = std::min(first, row);
        last = row;
    }
    // Stored even when no row was drawn, since the next call detects a phase change by comparing
    // with these values.
    blink_on_ = blink_on;
    cursor_on_ = cursor_on;
    if (last < 0) return false;
    // The changed area is one band with an exclusive bottom, and it may span untouched rows: rows
    // 2 and 5 at 16 lines each report 32 to 96.
    out.changed_top = first * a_.char_height();
    out.changed_bottom = (last + 1) * a_.char_height();
    return true;
}

std::optional<Micros> Renderer::next_change(Micros now) const {
    // Graphics have neither cursor nor blinking here, so time alone cannot alter the picture.
    if (!showed_text_) return std::nullopt;
    std::optional<Micros> due;
    const int rows = std::min(a_.rows(), a_.screen_height() / a_.char_height());
    if (cursor_.enabled && cursor_.row >= 0 && cursor_.row < rows && cursor_.col >= 0 && cursor_.col < a_.columns())
        due = phase_end(a_.kind(), now, 8);
    if (showed_blinking_) {
        const Micros blink = phase_end(a_.kind(), now, 16);
        due = due ? std::min(*due, blink) : blink;
    }
    return due;
}

void Renderer::draw_text_row(host::Frame& out, int row, const std::uint16_t* cells, bool blink_on, bool cursor_on) {
    const int cols = a_.columns(), cw = a_.cell_width(), h = a_.char_height();
    std::array<CellLook, 256> looks;
    const int n = std::min(cols, int(looks.size()));
    // Each look is resolved once per cell, not once per scan line; columns past the 256 that the
    // array holds are not drawn.
    for (int c = 0; c < n; ++c) looks[std::size_t(c)] = look(cells[c], blink_on);

    // Cursor lines of this row's cursor cell; past the cell's end the lines are not shown. A VGA
    // shows nothing when the start is below the end, the older adapters wrap round the cell.
    int cursor_col = -1;
    std::uint32_t cursor_lines = 0;
    if (cursor_on && cursor_.enabled && cursor_.row == row && cursor_.col >= 0 && cursor_.col < n) {
        cursor_col = cursor_.col;
        auto lines = [&](int from, int to) {
            for (int y = from; y <= to && y < h; ++y) cursor_lines |= 1u << y;
        };
        if (cursor_.start <= cursor_.end) lines(cursor_.start, cursor_.end);
        else if (a_.kind() != AdapterKind::vga) {
            lines(cursor_.start, h - 1);
            lines(0, cursor_.end);
        }
    }
    const int underline_y = h - 2;

    for (int y = 0; y < h; ++y) {
        std::uint32_t* px = &out.pixels[std::size_t(row * h + y) * std::size_t(out.width)];
        for (int c = 0; c < n; ++c, px += cw) {
            const CellLook& l = looks[std::size_t(c)];
            std::uint8_t bits = l.hidden ? 0 : l.glyph[y];
            // The cursor is drawn even over a character that is blinked off, while the underline
            // disappears with its character.
            bool solid = (l.underline && !l.hidden && y == underline_y) || (c == cursor_col && (cursor_lines >> y) & 1);
            if (solid) bits = 0xFF;
            // Eight pixels at once: background, with the glyph's bits switched to the foreground.
            const Pixels4 bg4 = Pixels4{} + l.bg, diff4 = (Pixels4{} + l.fg) ^ bg4;
            const auto& mask = kBitMasks.m[bits];
            // XOR with the difference turns background into foreground where the mask is all ones
            // and leaves it alone where the mask is zero, so no pixel needs a branch.
            const Pixels4 left = bg4 ^ (diff4 & mask[0]), right = bg4 ^ (diff4 & mask[1]);
            // Copied with memcpy because the target need not be aligned to 16 bytes: 9-pixel cells
            // start 36 bytes apart.
            std::memcpy(px, &left, sizeof left);
            std::memcpy(px + 4, &right, sizeof right);
            if (cw == 9) px[8] = (solid || (l.ninth && (bits & 1))) ? l.fg : l.bg;
        }
    }
}

void Renderer::draw_graphics(host::Frame& out) {
    const auto px = a_.gfx_pixels();
    // The smaller of the two sizes bounds the loop, so neither buffer is overrun if they differ.
    const std::size_t n = std::min(px.size(), out.pixels.size());
    for (std::size_t i = 0; i < n; ++i) out.pixels[i] = colours_[px[i] & 0x0F];
}

std::uint8_t Renderer::char_at(int row, int col) const {
    // Rows and columns count from 1, and a position outside the screen gives 0. The cell is read
    // from emulated memory, so the mouse pointer's masks do not affect the answer.
    if (a_.graphics() || row < 1 || col < 1 || row > text_rows() || col > text_cols()) return 0;
    return std::uint8_t(displayed_cell((row - 1) * a_.columns() + (col - 1)));
}

int Renderer::text_rows() const { return a_.rows(); }
int Renderer::text_cols() const { return a_.columns(); }

}  // namespace pc
