/*
 * Copies the ROM fonts out of the machine's memory once, then draws from those copies without
 * further BIOS calls. Drawing picks a set by height, folds its rows into the cell's rows and
 * samples its eight columns across the width. The result is the number of pixels written, which
 * the caller can charge as drawing time.
 */
#include "platform/gfx/face.h"

#include <algorithm>

namespace gfx {

namespace {
constexpr std::uint8_t kVideoBios = 0x10;
constexpr std::uint16_t kFontInfo = 0x1130;
struct RomSet {
    std::uint8_t selector;  // BH of 1130h
    int height;
};
// Must stay in ascending height: load keeps this order and nearest returns the first set tall
// enough.
constexpr RomSet kRomSets[] = {{3, 8}, {2, 14}, {6, 16}};
}  // namespace

void Face::load(pc::Machine& m) {
    sets_.clear();
    for (const auto& rs : kRomSets) {
        pc::Regs r;
        r.ax.x = kFontInfo;
        r.bx.set_h(rs.selector);
        m.interrupt(kVideoBios, r);
        if (r.es == 0 && r.bp == 0) continue;  // the BIOS has no such set
        sets_.push_back({rs.height, m.mem().bytes(pc::FarPtr{r.es, r.bp}, std::size_t(256 * rs.height))});
    }
}

const Face::Set* Face::nearest(int h) const {
    for (const auto& s : sets_)
        if (s.height >= h) return &s;
    return sets_.empty() ? nullptr : &sets_.back();
}

std::size_t Face::draw(Surface& s, int x, int y, int w, int h, std::uint8_t code, std::uint8_t colour) const {
    const Set* set = nearest(h);
    if (!set || w <= 0 || h <= 0) return 0;
    const int gw = std::max(1, w - w / 9);
    const std::uint8_t* glyph = set->rows.data() + std::size_t(code) * std::size_t(set->height);
    std::size_t n = 0;
    for (int row = 0; row < h; ++row) {
        // Source rows [first, last) fall into this row.
        const int first = row * set->height / h;
        // For h = 12 the 14-row set is used, and row 5 merges source rows 5 and 6.
        const int last = std::max(first + 1, (row + 1) * set->height / h);
        unsigned bits = 0;
        for (int sr = first; sr < std::min(last, set->height); ++sr) bits |= glyph[sr];
        if (!bits) continue;
        for (int col = 0; col < gw; ++col) {
            if (!(bits & (0x80u >> (col * 8 / gw)))) continue;
            if (!s.inside(x + col, y + row)) continue;
            s.put(x + col, y + row, colour);
            ++n;
        }
    }
    return n;
}

}  // namespace gfx
