#include "platform/gfx/raster.h"

#include <algorithm>
#include <cstdlib>

namespace gfx {

std::size_t fill_rect(Surface& s, PixelRect r, const Pattern& p, std::uint8_t colour) {
    r.x0 = std::max(r.x0, 0);
    r.y0 = std::max(r.y0, 0);
    r.x1 = std::min(r.x1, s.width);
    r.y1 = std::min(r.y1, s.height);
    if (r.empty()) return 0;
    std::size_t n = 0;
    for (int y = r.y0; y < r.y1; ++y) {
        const std::uint8_t bits = p[std::size_t(y & 7)];
        for (int x = r.x0; x < r.x1; ++x)
            if (bits & (0x80 >> (x & 7))) {
                s.put(x, y, colour);
                ++n;
            }
    }
    return n;
}

namespace {
std::size_t pen(Surface& s, int x, int y, int width, std::uint8_t colour) {
    if (width <= 1) {
        if (!s.inside(x, y)) return 0;
        s.put(x, y, colour);
        return 1;
    }
    const int lo = -(width - 1) / 2;
    return fill_rect(s, {x + lo, y + lo, x + lo + width, y + lo + width}, kSolid, colour);
}
}  // namespace

std::size_t draw_line(Surface& s, int x0, int y0, int x1, int y1, int width, std::uint16_t style,
                      std::uint8_t colour) {
    // Bresenham, one step per pixel along the major axis.
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy, step = 0;
    std::size_t n = 0;
    // Pixels beyond the screen by more than the pen cannot show: stop once the line leaves for good.
    const int margin = std::max(width, 1);
    for (;;) {
        if (style & (0x8000 >> (step & 15))) n += pen(s, x0, y0, width, colour);
        if (x0 == x1 && y0 == y1) break;
        const bool leaving = (x0 < -margin && sx < 0) || (x0 >= s.width + margin && sx > 0) ||
                             (y0 < -margin && sy < 0) || (y0 >= s.height + margin && sy > 0);
        if (leaving) break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
        ++step;
    }
    return n;
}

}  // namespace gfx
