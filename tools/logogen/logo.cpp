#include "logo.h"

#include <algorithm>
#include <cmath>

#include "lettering.h"

namespace logogen {

namespace {

// Palette entries by role. Entries 1 to 5 are also the colours of the fans drawn over the logo.
enum : std::uint8_t {
    black = 0, navy = 1, royal = 2, azure = 3, gold = 4, orange = 5, bronze = 6, silver = 7,
    slate = 8, ice = 9, cream = 10, ember = 11, crimson = 12, midnight = 13, yellow = 14, white = 15,
};

// Text set in glyph units, placed with its baseline's left end at (x, baseline) in pixels.
struct Setting {
    std::vector<Stroke> strokes;
    double x = 0, baseline = 0, scale = 1, slant = 0;
    // The glyph-space point under pixel centre (px, py).
    Point unplace(int px, int py) const {
        const double gy = (baseline - (py + 0.5)) / scale;
        return {(px + 0.5 - x) / scale - gy * slant, gy};
    }
};

void glow(Canvas& c, Point centre, double rx, double ry) {
    const std::vector<std::uint8_t> ramp = {black, midnight, navy};
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) {
            const double d = std::hypot((x - centre.x) / rx, (y - centre.y) / ry);
            if (d < 1) c.set(x, y, dither(ramp, (1 - d) * 0.85, x, y));
        }
}

// Pen of radius `pen` glyph units, an outline `rim` wide around it and a shadow offset by `drop`.
struct Pen {
    double pen, rim;
    Point drop;
    std::vector<std::uint8_t> fill;  // top to bottom of the letters
    std::uint8_t outline, shadow;
    double top;                      // glyph height the fill ramp spans
};

void letter(Canvas& c, const Setting& s, const Pen& p) {
    Setting shadow = s;
    for (auto& st : shadow.strokes)
        for (auto& pt : st) pt = {pt.x + p.drop.x, pt.y + p.drop.y};
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) {
            const Point g = s.unplace(x, y);
            const double d = distance_to(s.strokes, g);
            if (d <= p.pen) {
                c.set(x, y, dither(p.fill, 1 - (g.y + p.pen) / (p.top + 2 * p.pen), x, y));
            } else if (d <= p.pen + p.rim) {
                c.set(x, y, p.outline);
            } else if (distance_to(shadow.strokes, g) <= p.pen + p.rim) {
                c.set(x, y, p.shadow);
            }
        }
}

// A row of palette swatches: the product is a palette add-on.
void swatches(Canvas& c, int x0, int x1, int y, int h) {
    const std::uint8_t row[] = {navy, royal, azure, ice, white, cream, yellow, gold, orange, ember, crimson, bronze};
    const int n = int(std::size(row)), gap = 3;
    const int w = (x1 - x0 - gap * (n - 1)) / n;
    const int start = x0 + (x1 - x0 - (w * n + gap * (n - 1))) / 2;
    for (int i = 0; i < n; ++i) c.fill_rect(start + i * (w + gap), y, w, h, row[i]);
}

}  // namespace

std::array<Rgb, 16> logo_palette() {
    return {{{0x00, 0x00, 0x00}, {0x10, 0x1C, 0x6C}, {0x20, 0x48, 0xC0}, {0x40, 0x8C, 0xF0},
             {0xF0, 0xB0, 0x20}, {0xE0, 0x68, 0x10}, {0x80, 0x40, 0x08}, {0xB8, 0xBC, 0xC8},
             {0x50, 0x54, 0x64}, {0xA8, 0xD8, 0xFF}, {0xFF, 0xE8, 0x90}, {0xB8, 0x30, 0x10},
             {0x90, 0x18, 0x20}, {0x08, 0x0C, 0x30}, {0xFF, 0xF8, 0x60}, {0xFF, 0xFF, 0xFF}}};
}

Canvas draw_logo() {
    Canvas c(kLogoWidth, kLogoHeight);
    glow(c, {kLogoWidth / 2.0, 112}, 226, 110);

    // The product name: slanted, gold, outlined in bronze, with a blue shadow.
    double width = 0;
    Setting name{lay_out("K-Vantir", 0.9, width), 0, 140, 7.9, 0.16};
    name.x = (kLogoWidth - (width + 10 * name.slant) * name.scale) / 2;
    letter(c, name, {0.95, 0.38, {0.55, -0.55}, {cream, yellow, gold, orange}, bronze, royal, 10});

    swatches(c, 38, kLogoWidth - 38, 168, 10);

    // The maker, in spaced capitals between two rules.
    Setting maker{lay_out("KESTRO", 2.4, width), 0, 230, 3.4, 0};
    maker.x = (kLogoWidth - width * maker.scale) / 2;
    letter(c, maker, {0.62, 0.0, {0.45, -0.45}, {white, silver, ice}, silver, navy, 10});
    const int rule_y = 213, margin = 26;
    const int left_end = int(maker.x) - margin, right_start = int(maker.x + width * maker.scale) + margin;
    c.fill_rect(38, rule_y, left_end - 38, 2, azure);
    c.fill_rect(right_start, rule_y, kLogoWidth - 38 - right_start, 2, azure);
    return c;
}

}  // namespace logogen
