// The text pointer as a person sees it: the arrow glyph that VTMCURSOR loads into character 145, drawn
// in white over the background of the cell under the pointer, following the host mouse.

#include <gtest/gtest.h>

#include "framework/ext/mouse_bin.h"
#include "framework/program_fixture.h"
#include "platform/pc/mouse/mouse.h"
#include "platform/pc/video/render.h"

namespace fw::test {
namespace {

TEST(MousePointer, ShowsTheArrowOverTheCellsBackgroundAndFollowsTheMouse) {
    ProgramOptions o;
    o.mouse = true;
    Program p(o);
    auto& mem = p.m->mem();
    for (int i = 0; i < 80 * 25; ++i) mem.write16(pc::FarPtr{0xB800, std::uint16_t(i * 2)}, 0x1741);  // 'A' on blue
    p.modules().call("INITMSE");
    p.modules().call("VTMCURSOR");
    p.modules().call("SHOWMSEPTR");

    host::Frame f;
    auto cell_pixels = [&](int row, int col) {
        std::vector<std::uint32_t> px;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 9; ++x)
                px.push_back(f.pixels[std::size_t(((row - 1) * 16 + y) * f.width + (col - 1) * 9 + x)]);
        return px;
    };
    for (auto [row, col] : {std::pair{10, 20}, std::pair{3, 70}}) {
        p.m->mouse().host_motion((col - 1) * 9 + 4, (row - 1) * 16 + 8);
        p.m->renderer().force_full_redraw();
        p.m->renderer().render(f, p.m->clock().now());
        ASSERT_EQ(f.width, 720);
        const auto px = cell_pixels(row, col);
        const std::uint32_t white = px[5 * 9 + 2];  // row 5 of the arrow: ..#.....
        const std::uint32_t blue = px[0];
        EXPECT_NE(white, blue);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 8; ++x) {
                const bool on = ext::mouse_bin::kArrowGlyph[y] & (0x80 >> x);
                EXPECT_EQ(px[std::size_t(y * 9 + x)], on ? white : blue) << row << "," << col << " at " << y << "," << x;
            }
        // Reading the screen never sees the pointer.
        EXPECT_EQ(mem.read16(pc::FarPtr{0xB800, std::uint16_t(((row - 1) * 80 + col - 1) * 2)}), 0x1741);
        // Its neighbour shows the plain character, in the cell's own light grey: the pointer is white.
        const auto next = cell_pixels(row, col + 1);
        EXPECT_NE(next, px);
        for (const std::uint32_t v : next) EXPECT_NE(v, white);
    }
}

}  // namespace
}  // namespace fw::test
