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
// The square pen of `width` pixels centred (to the upper left for even widths) on (x, y).
PixelRect pen_at(int x, int y, int width) {
    const int lo = -(width - 1) / 2;
    return {x + lo, y + lo, x + lo + width, y + lo + width};
}
}  // namespace

std::size_t draw_line(Surface& s, int x0, int y0, int x1, int y1, int width, std::uint16_t style,
                      std::uint8_t colour) {
    // Bresenham, one step per pixel along the major axis.
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    width = std::max(width, 1);
    int err = dx + dy, step = 0;
    std::size_t n = 0;
    // Pixels beyond the screen by more than the pen cannot show: stop once the line leaves for good.
    const int margin = width;
    // Whether the pen was down on the last step, and how it moved since: a pen that stays down
    // adds only the column and row that the step uncovers, so a thick line costs its own area.
    bool down = false;
    int moved_x = 0, moved_y = 0;
    for (;;) {
        if (style & (0x8000 >> (step & 15))) {
            const PixelRect p = pen_at(x0, y0, width);
            if (!down) {
                n += fill_rect(s, p, kSolid, colour);
            } else {
                if (moved_x > 0) n += fill_rect(s, {p.x1 - 1, p.y0, p.x1, p.y1}, kSolid, colour);
                if (moved_x < 0) n += fill_rect(s, {p.x0, p.y0, p.x0 + 1, p.y1}, kSolid, colour);
                // The row, less the corner the column already took.
                const int rx0 = moved_x > 0 ? p.x0 : p.x0 + (moved_x < 0);
                const int rx1 = moved_x > 0 ? p.x1 - 1 : p.x1;
                if (moved_y > 0) n += fill_rect(s, {rx0, p.y1 - 1, rx1, p.y1}, kSolid, colour);
                if (moved_y < 0) n += fill_rect(s, {rx0, p.y0, rx1, p.y0 + 1}, kSolid, colour);
            }
            down = true;
        } else {
            down = false;
        }
        if (x0 == x1 && y0 == y1) break;
        const bool leaving = (x0 < -margin && sx < 0) || (x0 >= s.width + margin && sx > 0) ||
                             (y0 < -margin && sy < 0) || (y0 >= s.height + margin && sy > 0);
        if (leaving) break;
        const int e2 = 2 * err;
        moved_x = moved_y = 0;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
            moved_x = sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
            moved_y = sy;
        }
        ++step;
    }
    return n;
}

}  // namespace gfx
