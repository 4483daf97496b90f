#include "platform/gfx/raster.h"

#include <gtest/gtest.h>

#include <vector>

namespace gfx {
namespace {

struct Canvas {
    std::vector<std::uint8_t> px = std::vector<std::uint8_t>(std::size_t(kW * kH), 0);
    Surface s{kW, kH, px};
    static constexpr int kW = 64, kH = 48;
};

// A thick line is its thin line with the square pen set down on every pixel the style keeps; the
// thick one must cover exactly that, and charge no more than it covers.
TEST(Raster, ThickLinesAreThePenAlongTheThinLine) {
    struct Case {
        int x0, y0, x1, y1, width;
        std::uint16_t style;
    };
    const Case cases[] = {
        {5, 20, 60, 20, 3, 0xFFFF},   {30, 2, 30, 45, 4, 0xFFFF},  {3, 3, 44, 44, 5, 0xFFFF},
        {60, 5, 10, 40, 3, 0xFFF0},   {12, 46, 20, 1, 6, 0xCCCC},  {-10, -8, 70, 30, 7, 0xFF18},
        {50, 40, 2, 30, 2, 0xFFFF},   {20, 20, 20, 20, 9, 0xFFFF}, {0, 47, 63, 0, 64, 0xFFFF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x0) + "," + std::to_string(c.y0) + " to " + std::to_string(c.x1) + "," +
                     std::to_string(c.y1) + " width " + std::to_string(c.width));
        Canvas thin, want, thick;
        draw_line(thin.s, c.x0, c.y0, c.x1, c.y1, 1, c.style, 1);
        // The thin line's pixels on the screen are the pen's centres; the pen reaches past the
        // edge, so centres just off the screen count too: draw the thin line on a wider canvas.
        constexpr int kPad = 40;
        std::vector<std::uint8_t> wide(std::size_t((Canvas::kW + 2 * kPad) * (Canvas::kH + 2 * kPad)), 0);
        Surface ws{Canvas::kW + 2 * kPad, Canvas::kH + 2 * kPad, wide};
        draw_line(ws, c.x0 + kPad, c.y0 + kPad, c.x1 + kPad, c.y1 + kPad, 1, c.style, 1);
        const int lo = -(c.width - 1) / 2;
        for (int y = 0; y < ws.height; ++y)
            for (int x = 0; x < ws.width; ++x)
                if (ws.at(x, y))
                    fill_rect(want.s, {x - kPad + lo, y - kPad + lo, x - kPad + lo + c.width, y - kPad + lo + c.width},
                              kSolid, 1);
        const std::size_t n = draw_line(thick.s, c.x0, c.y0, c.x1, c.y1, c.width, c.style, 1);
        EXPECT_EQ(thick.px, want.px);
        const auto covered = std::size_t(std::count(want.px.begin(), want.px.end(), 1));
        EXPECT_GE(n, covered);
        EXPECT_LE(n, 2 * covered) << "a pixel is charged once, or twice where dots overlap";
    }
}

}  // namespace
}  // namespace gfx
