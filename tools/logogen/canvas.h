#pragma once
// A 16-colour canvas and the few ways the logo is painted onto it: thick round-pen strokes laid
// along polylines (the lettering), filled rectangles, and ordered dithering between palette entries
// for gradients and glows.

#include <array>
#include <cstdint>
#include <vector>

namespace logogen {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
};

struct Point {
    double x = 0, y = 0;
};

// A polyline; a single point is a round dot.
using Stroke = std::vector<Point>;

class Canvas {
public:
    Canvas(int width, int height) : width_(width), height_(height), px_(std::size_t(width * height), 0) {}
    int width() const { return width_; }
    int height() const { return height_; }
    std::uint8_t at(int x, int y) const { return px_[std::size_t(y * width_ + x)]; }
    void set(int x, int y, std::uint8_t c) {
        if (x >= 0 && y >= 0 && x < width_ && y < height_) px_[std::size_t(y * width_ + x)] = c;
    }
    void fill_rect(int x, int y, int w, int h, std::uint8_t c) {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i) set(i, j, c);
    }
    const std::vector<std::uint8_t>& pixels() const { return px_; }

private:
    int width_, height_;
    std::vector<std::uint8_t> px_;
};

// Chooses between ramp entries for a position t in [0, 1] along the ramp, with a 4x4 Bayer matrix,
// so that neighbouring pixels mix the two nearest entries in proportion.
std::uint8_t dither(const std::vector<std::uint8_t>& ramp, double t, int x, int y);

// Distance from p to the nearest point of any stroke.
double distance_to(const std::vector<Stroke>& strokes, Point p);

// Points along an ellipse arc centred at c, from angle a0 to a1 in degrees (counter-clockwise
// when a1 > a0), y upwards.
Stroke arc(Point c, double rx, double ry, double a0, double a1);

}  // namespace logogen
