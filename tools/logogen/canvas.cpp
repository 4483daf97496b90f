/*
 * Does the arithmetic behind the painting: arcs become polylines, distances to polylines tell how
 * near a point is to a stroke, and ramp positions become single palette entries.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace logogen {

std::uint8_t dither(const std::vector<std::uint8_t>& ramp, double t, int x, int y) {
    static constexpr std::array<int, 16> kBayer = {0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5};
    if (ramp.size() == 1) return ramp[0];
    const double pos = std::clamp(t, 0.0, 1.0) * double(ramp.size() - 1);
    // At t = 1 this keeps lo + 1 inside the ramp; frac is then 1, above every threshold, so the
    // last entry is taken.
    const auto lo = std::min(std::size_t(pos), ramp.size() - 2);
    const double frac = pos - double(lo);
    const double threshold = (kBayer[std::size_t((y & 3) * 4 + (x & 3))] + 0.5) / 16.0;
    return frac > threshold ? ramp[lo + 1] : ramp[lo];
}

namespace {
double segment_distance(Point p, Point a, Point b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    // Two coinciding points have no direction; t = 0 avoids dividing by zero and measures to a.
    double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}
}  // namespace

double distance_to(const std::vector<Stroke>& strokes, Point p) {
    double best = 1e30;
    for (const auto& s : strokes) {
        if (s.size() == 1) best = std::min(best, std::hypot(p.x - s[0].x, p.y - s[0].y));
        for (std::size_t i = 1; i < s.size(); ++i) best = std::min(best, segment_distance(p, s[i - 1], s[i]));
    }
    return best;
}

Stroke arc(Point c, double rx, double ry, double a0, double a1) {
    // About one step per 6 degrees: 90 degrees give 15, while 10 degrees still get 2.
    const int steps = std::max(2, int(std::abs(a1 - a0) / 6));
    Stroke s;
    for (int i = 0; i <= steps; ++i) {
        const double a = (a0 + (a1 - a0) * i / steps) * std::numbers::pi / 180;
        s.push_back({c.x + rx * std::cos(a), c.y + ry * std::sin(a)});
    }
    return s;
}

}  // namespace logogen
