#include "platform/host/scaler.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace host {
namespace {

// A frame of vertical stripes one pixel wide, or horizontal ones.
Frame stripes(int w, int h, bool vertical) {
    Frame f;
    f.width = w;
    f.height = h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) f.pixels.push_back(((vertical ? x : y) % 2) ? 0xFFFFFFFFu : 0xFF000000u);
    return f;
}

std::vector<std::uint32_t> scaled(Scaler& s, const Frame& f) {
    std::vector<std::uint32_t> out(std::size_t(s.dst_width()) * std::size_t(s.dst_height()));
    for (int y = 0; y < s.dst_height(); ++y) s.row(f, y, &out[std::size_t(y) * std::size_t(s.dst_width())]);
    return out;
}

TEST(Scaler, WholeMultiplesAreBlocksOfTheSamePixel) {
    for (int k : {1, 2, 3}) {
        SCOPED_TRACE(k);
        Frame f = stripes(7, 5, true);
        f.pixels[3 * 7 + 4] = 0xFF123456;
        Scaler s;
        s.configure(7, 5, 7 * k, 5 * k);
        const auto out = scaled(s, f);
        for (int y = 0; y < 5 * k; ++y)
            for (int x = 0; x < 7 * k; ++x)
                ASSERT_EQ(out[std::size_t(y * 7 * k + x)], f.pixels[std::size_t((y / k) * 7 + x / k)]) << x << "," << y;
    }
}

TEST(Scaler, FourThirdsKeepsBlocksSolidAndMixesOnlyAtTheirEdges) {
    // 720x400 to 960x720: each frame pixel covers 1.33 x 1.8 window pixels. A white block of frame
    // pixels 9-17 x 16-24 covers window pixels 12-23 x 28.8-45.
    Frame f;
    f.width = 720;
    f.height = 400;
    f.pixels.assign(720 * 400, 0xFF000000u);
    for (int y = 16; y < 25; ++y)
        for (int x = 9; x < 18; ++x) f.pixels[std::size_t(y * 720 + x)] = 0xFFFFFFFFu;
    Scaler s;
    s.configure(720, 400, 960, 720);
    const auto out = scaled(s, f);
    auto at = [&](int x, int y) { return out[std::size_t(y * 960 + x)]; };
    for (int y = 20; y < 55; ++y) {
        for (int x = 5; x < 30; ++x) {
            SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
            const bool inside = x >= 12 && x < 24 && y >= 29 && y < 45;
            const bool outside = x < 12 || x >= 24 || y < 28 || y >= 46;
            if (inside) EXPECT_EQ(at(x, y), 0xFFFFFFFFu);
            else if (outside) EXPECT_EQ(at(x, y), 0xFF000000u);
            else EXPECT_NE(at(x, y), 0xFFFFFFFFu);  // the edge rows 28 and 45 are partly covered: grey
        }
    }
}

// Sharp bilinear at 4:3: the frame blown up twice (1440x800), then filtered down to 960x720. Window
// column x samples the blown-up frame at 1.5 x + 0.25, row y at 10/9 y + 1/18; a window pixel mixes
// two frame pixels only where that lands between blocks, by how far past the last centre it lands.
TEST(Scaler, FourThirdsMixesByWhereTheWindowPixelFallsInTheBlownUpFrame) {
    auto grey = [](std::uint32_t v) { return 0xFF000000u | v << 16 | v << 8 | v; };
    Scaler s;
    s.configure(720, 400, 960, 720);
    // Columns black, white, black, white ...: 0 pure, 1 and 2 three quarters white, 3 black (frame
    // column 2), 4 white (3), 5 and 6 a quarter white, 7 white (5).
    const Frame cols = stripes(720, 400, true);
    std::vector<std::uint32_t> line(960);
    s.row(cols, 0, line.data());
    const std::uint32_t across[] = {0x00, 0xBF, 0xBF, 0x00, 0xFF, 0x3F, 0x3F, 0xFF};
    for (std::size_t x = 0; x < std::size(across); ++x) EXPECT_EQ(line[x], grey(across[x])) << x;
    // Rows black, white, ...: 0 black, 1 a sixth white (43/256), 2 white, 3 white with 100/256 of
    // black, 4 black (frame row 2).
    const Frame rows = stripes(720, 400, false);
    const std::uint32_t down[] = {0x00, 0x2A, 0xFF, 0x9B, 0x00};
    s.forget();
    for (int y = 0; y < int(std::size(down)); ++y) {
        s.row(rows, y, line.data());
        EXPECT_EQ(line[0], grey(down[y])) << y;
    }
}

TEST(Scaler, ForgetsRowsWhenTheFrameChanges) {
    Frame f = stripes(4, 4, false);
    Scaler s;
    s.configure(4, 4, 8, 8);
    std::vector<std::uint32_t> line(8);
    s.row(f, 0, line.data());
    EXPECT_EQ(line[0], 0xFF000000u);
    f.pixels.assign(16, 0xFF00FF00u);
    s.forget();
    s.row(f, 0, line.data());
    EXPECT_EQ(line[0], 0xFF00FF00u);
    // A row reads the frame rows its pixels come from.
    std::vector<bool> changed(4, false);
    changed[2] = true;
    EXPECT_FALSE(s.reads_changed(3, changed));
    EXPECT_TRUE(s.reads_changed(4, changed));
    EXPECT_TRUE(s.reads_changed(5, changed));
    EXPECT_FALSE(s.reads_changed(6, changed));
}

TEST(Scaler, APartOfARowIsThatPartOfTheWholeRow) {
    Frame f = stripes(720, 400, true);
    f.pixels[5 * 720 + 99] = 0xFF336699;
    Scaler s;
    s.configure(720, 400, 960, 720);
    const auto [x0, x1] = s.columns_reading(99, 100);
    EXPECT_LE(x1 - x0, 3);  // one frame pixel is at most three window pixels across
    std::vector<std::uint32_t> whole(960), part(std::size_t(x1 - x0));
    s.row(f, 9, whole.data());
    s.forget();
    s.row(f, 9, part.data(), x0, x1);
    EXPECT_TRUE(std::equal(part.begin(), part.end(), whole.begin() + x0));
    EXPECT_NE(std::find(part.begin(), part.end(), 0xFF336699u), part.end());
    Scaler twice;
    twice.configure(4, 4, 8, 8);
    EXPECT_EQ(twice.columns_reading(1, 2), (std::pair{2, 4}));
}

}  // namespace
}  // namespace host
