#pragma once
// Pixel drawing on a 16-colour screen held as one byte per pixel: clipped points, pattern fills,
// styled lines of a given width and bitmap blits. Every routine returns how many pixels it wrote,
// which the kit turns into drawing time.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace gfx {

struct Surface {
    int width = 0, height = 0;
    std::span<std::uint8_t> pixels;  // width * height, row by row from the top

    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    std::uint8_t at(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
    void put(int x, int y, std::uint8_t c) { pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)] = c; }
};

// Device pixels [x0, x1) x [y0, y1); empty when x1 <= x0 or y1 <= y0.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// 8 rows of 8 pixels, bit 7 leftmost; set bits take the colour, clear bits leave the screen as it
// was. Anchored to the screen, so that neighbouring boxes line up.
using Pattern = std::array<std::uint8_t, 8>;
inline constexpr Pattern kSolid = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

std::size_t fill_rect(Surface& s, PixelRect r, const Pattern& p, std::uint8_t colour);

// A line from (x0, y0) to (x1, y1), both ends included, `width` pixels thick (a square pen; below 1
// counts as 1). `style` is a 16-pixel on/off mask repeated along the line, bit 15 first.
std::size_t draw_line(Surface& s, int x0, int y0, int x1, int y1, int width, std::uint16_t style,
                      std::uint8_t colour);

}  // namespace gfx
