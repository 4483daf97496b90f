#pragma once
// The kit's text face: the adapter's ROM character sets (8x8, 8x14 and on a VGA 8x16), found through
// the video BIOS (INT 10h 1130h) and read from the video ROM, drawn at any cell size. For each size
// the set nearest in height is stretched: a shorter cell ORs the rows that fall into each of its
// rows, so that thin strokes survive; a taller one repeats rows.

#include <cstdint>
#include <vector>

#include "platform/gfx/raster.h"
#include "platform/pc/machine.h"

namespace gfx {

class Face {
public:
    // Reads the ROM sets the adapter's BIOS reports; none on an adapter without 1130h.
    void load(pc::Machine& m);
    bool empty() const { return sets_.empty(); }

    // Draws character `code` in the cell whose top-left pixel is (x, y), `w` by `h` pixels; the glyph
    // takes 8/9 of the cell's width (at least one column), the rest is spacing. Set pixels only.
    std::size_t draw(Surface& s, int x, int y, int w, int h, std::uint8_t code, std::uint8_t colour) const;

private:
    struct Set {
        int height;
        std::vector<std::uint8_t> rows;  // 256 glyphs of `height` bytes
    };
    const Set* nearest(int h) const;
    std::vector<Set> sets_;  // by height, lowest first
};

}  // namespace gfx
