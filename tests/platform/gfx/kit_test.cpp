/*
 * Draws on machines of virtual time and checks what the kit leaves in the adapter's pixels.
 * Positions go in as logical units whose rows count up from the bottom, while pixel rows count
 * down, so expected places are translated with the kit's own column() and row(). Colours serve as
 * markers: a shape gets a colour of its own, and the bounds or the count of that colour then tell
 * where it lies and how much it covers. Machines are built afresh for each test and mostly for
 * each case, so no pen position or pixel carries over.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <numbers>

#include "kit_fixture.h"
#include "platform/gfx/pcx.h"
#include "platform/gfx/screen_colours.h"

namespace gfx::test {
namespace {

using pc::AdapterKind;

// SETHIRES is a request that the adapter limits. On VGA an argument of 1 gives 350 lines, while 0
// and 7 both give 480; EGA has 350 lines either way. CGA and MDA stay in their text modes, where
// the graphics size reads as 0 by 0.
TEST(Kit, SetsTheModeEachAdapterAllows) {
    struct Case {
        AdapterKind kind;
        std::int16_t arg;
        bool graphics;
        std::uint8_t mode;
        int width, height;
    };
    const Case cases[] = {
        {AdapterKind::vga, 0, true, 0x12, 640, 480}, {AdapterKind::vga, 1, true, 0x10, 640, 350},
        {AdapterKind::vga, 7, true, 0x12, 640, 480}, {AdapterKind::ega, 0, true, 0x10, 640, 350},
        {AdapterKind::ega, 1, true, 0x10, 640, 350}, {AdapterKind::cga, 0, false, 0x03, 0, 0},
        {AdapterKind::mda, 0, false, 0x07, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(pc::to_string(c.kind)) + " SETHIRES " + std::to_string(c.arg));
        KitMachine k(c.kind);
        k.kit().SETHIRES(c.arg);
        EXPECT_EQ(k.a().graphics(), c.graphics);
        EXPECT_EQ(k.a().mode(), c.mode);
        EXPECT_EQ(k.a().gfx_width(), c.width);
        EXPECT_EQ(k.a().gfx_height(), c.height);
        k.kit().SETTEXT();
        EXPECT_FALSE(k.a().graphics());
        EXPECT_EQ(k.a().mode(), c.kind == AdapterKind::mda ? 0x07 : 0x03);
    }
}

// The first and last unit must fall on the first and last pixel, and one unit beyond an edge must
// fall one pixel outside. There are more units than pixels, so a conversion that truncated toward
// zero would put unit -1 on column 0 and pull shapes lying outside onto the screen edge.
TEST(Kit, LogicalScreenCoversEveryPixelOfBothModes) {
    for (auto kind : {AdapterKind::vga, AdapterKind::ega}) {
        KitMachine k(kind);
        k.kit().SETHIRES(0);
        const int w = k.a().gfx_width(), h = k.a().gfx_height();
        SCOPED_TRACE(h);
        EXPECT_EQ(k.kit().column(0), 0);
        EXPECT_EQ(k.kit().column(kUnitsWide - 1), w - 1);
        EXPECT_EQ(k.kit().column(kUnitsWide), w);
        EXPECT_EQ(k.kit().column(-1), -1);
        EXPECT_EQ(k.kit().row(0), h - 1);
        EXPECT_EQ(k.kit().row(kUnitsHigh - 1), 0);
        EXPECT_EQ(k.kit().row(kUnitsHigh), -1);
        EXPECT_EQ(k.kit().row(-1), h);
    }
}

// On adapters the kit cannot drive, and before SETHIRES, every routine does nothing.
TEST(Kit, DoesNothingWithoutItsGraphicsMode) {
    for (auto kind : {AdapterKind::cga, AdapterKind::mda, AdapterKind::vga}) {
        KitMachine k(kind);
        // VGA could show graphics, so it is left without SETHIRES to cover the case of a mode not
        // yet set.
        if (kind != AdapterKind::vga) k.kit().SETHIRES(0);
        // 4000 bytes are the 80 x 25 text cells of two bytes each, so a stray write to the visible
        // text page is noticed.
        const auto before = k.m().mem().bytes(pc::FarPtr{k.a().text_segment(), 0}, 4000);
        k.kit().BOXFILL(300, 400, 750, 330, 0, 4);
        k.kit().SAYSTRING(315, 625, 4, 0, 15, "TEXT");
        k.kit().DRAWLINE(0, 0, 1349, 1011, 1, 0, 14);
        k.kit().DRAWVEC(500, 45, 1, 1, 0, 3);
        k.kit().CLRSCREEN();
        // The test puts no such file on drive C:, so no_screen also shows that the mode is checked
        // before the file.
        EXPECT_EQ(k.kit().PICREAD(190, 180, 0, "KSL_1G.PCX"), PictureResult::no_screen);
        EXPECT_FALSE(k.a().graphics());
        EXPECT_EQ(k.m().mem().bytes(pc::FarPtr{k.a().text_segment(), 0}, 4000), before);
    }
}

TEST(Kit, FrameFlagLaysASecondLayerAroundTheBox) {
    for (auto kind : {AdapterKind::vga, AdapterKind::ega}) {
        KitMachine k(kind);
        k.kit().SETHIRES(0);
        k.kit().BOXFILL(300, 400, 750, 330, 0, 4);
        // The same rectangle again, with kFrameOnly in the place of the fill pattern.
        k.kit().BOXFILL(300, 400, 750, 330, kFrameOnly, 14);
        const Bounds frame = k.bounds(14);
        ASSERT_FALSE(frame.empty());
        // The frame lies inside the box, with red on both sides of it.
        const int left = k.kit().column(300), right = k.kit().column(1049);
        // A box covers its start up to start + size - 1: 400 + 330 - 1 = 729. Logical rows count
        // upward, so 729 is the top edge and 400 the bottom.
        const int top = k.kit().row(729), bottom = k.kit().row(400);
        EXPECT_GT(frame.x0, left);
        EXPECT_LT(frame.x1, right);
        EXPECT_GT(frame.y0, top);
        EXPECT_LT(frame.y1, bottom);
        EXPECT_EQ(k.px(left, top), 4);
        EXPECT_EQ(k.px(right, bottom), 4);
        EXPECT_EQ(k.px((left + right) / 2, (top + bottom) / 2), 4);
        EXPECT_EQ(k.px(frame.x0, (top + bottom) / 2), 14);
        EXPECT_EQ(k.px((left + right) / 2, frame.y1), 14);
        EXPECT_EQ(k.px(frame.x0 + 6, (top + bottom) / 2), 4) << "the frame is a band, not a fill";
        EXPECT_EQ(k.bounds(4).x0, left);
        EXPECT_EQ(k.bounds(4).y1, bottom);
        if (kind == AdapterKind::vga) k.shot("gfx_box_frame");
    }
}

TEST(Kit, FillPatternsCoverTheirShareOfTheBox) {
    struct Case {
        std::int16_t pattern;
        double share;
    };
    // Pattern 0 is solid, and so is the out-of-range 50. The others light a fixed share of the
    // pixels, down to one in eight for pattern 6.
    const Case cases[] = {{0, 1.0}, {1, 0.5}, {2, 0.25}, {4, 0.25}, {5, 0.25}, {6, 0.125}, {50, 1.0}};
    for (const auto& c : cases) {
        KitMachine k(AdapterKind::vga);
        k.kit().SETHIRES(0);
        k.kit().BOXFILL(100, 100, 800, 600, c.pattern, 9);
        const Bounds b = k.bounds(9);
        // The area is that of the pixels actually lit, not of the box asked for, so rounding units
        // to pixels does not disturb the share.
        const double area = double(b.x1 - b.x0 + 1) * double(b.y1 - b.y0 + 1);
        EXPECT_NEAR(double(k.count(9)) / area, c.share, 0.01) << "pattern " << c.pattern;
    }
}

// A size of zero in either direction draws nothing. A negative size extends the box left and down
// from its start: 600 with -100 reaches to 500, which is therefore the left and the bottom edge.
TEST(Kit, BoxesWithNegativeOrNoSizeBehave) {
    KitMachine k(AdapterKind::vga);
    k.kit().SETHIRES(0);
    k.kit().BOXFILL(500, 500, 0, 100, 0, 2);
    k.kit().BOXFILL(500, 500, 100, 0, 0, 2);
    EXPECT_EQ(k.count(2), 0u);
    k.kit().BOXFILL(600, 600, -100, -100, 0, 2);
    const Bounds b = k.bounds(2);
    EXPECT_EQ(b.x0, k.kit().column(500));
    EXPECT_EQ(b.y1, k.kit().row(500));
    k.kit().BOXFILL(-2000, -2000, 32000, 32000, 0, 3);  // clipped to the screen
    EXPECT_EQ(k.count(3), std::size_t(640 * 480));
}

// Lines of text, each in a colour of its own, with where each one must lie.
struct TextLine {
    // A y of 0 stands for no position of its own: the line goes under the one drawn before it, set
    // off by gap.
    std::int16_t x, y, size, gap;
    std::string text;
};

// Draws `lines` over a box and checks that each stays inside the box, under the one before.
void expect_stacked(KitMachine& k, const std::vector<TextLine>& lines, const std::string& what) {
    k.kit().BOXFILL(300, 400, 750, 330, 0, 1);
    std::vector<Bounds> drawn;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto& l = lines[i];
        // The box is colour 1 and the lines take 2, 3 and so on, so each can be measured alone.
        // Six lines use colours up to 7; anything drawn later needs a higher one.
        const auto colour = std::uint8_t(2 + i);
        k.kit().SAYSTRING(l.x, l.y, l.size, l.gap, colour, l.text);
        // Measured before the next line is drawn. A later line that overlapped this one would
        // paint over its pixels, shrink its bounds and hide the very overlap looked for.
        drawn.push_back(k.bounds(colour));
    }
    const Bounds box = k.bounds(1);
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        SCOPED_TRACE(what + ", line " + std::to_string(i + 1));
        ASSERT_FALSE(drawn[i].empty());
        EXPECT_GT(drawn[i].x0, box.x0);
        EXPECT_LT(drawn[i].x1, box.x1);
        EXPECT_GT(drawn[i].y0, box.y0);
        EXPECT_LT(drawn[i].y1, box.y1);
        if (i > 0) {
            EXPECT_LT(drawn[i - 1].y1, drawn[i].y0) << "under the line before";
        }
    }
}

TEST(Kit, TextsOfTheRefusalBoxStayInsideIt) {
    for (auto kind : {AdapterKind::vga, AdapterKind::ega}) {
        KitMachine k(kind);
        k.kit().SETHIRES(0);
        // The y values fall from 625 to 440 because logical rows count up from the bottom. The
        // second and third texts end in a visible dot, so they test the right edge of the box,
        // which trailing blanks would not.
        expect_stacked(k,
                       {{315, 625, 4, 0, " S O R R Y . . .                      "},
                        {315, 550, 4, 0, " KSTOPEN is not designed to run alone."},
                        {315, 440, 4, 0, "                           CONTINUE..."}},
                       std::string(pc::to_string(kind)));
    }
}

TEST(Kit, TextsSetUnderEachOtherLeaveRoomForTheRule) {
    const std::string w37(37, 'W'), g37(37, 'g');
    for (auto kind : {AdapterKind::vga, AdapterKind::ega}) {
        KitMachine k(kind);
        k.kit().SETHIRES(0);
        // Tall and deep letters everywhere, so that the bounds are the cells' own.
        expect_stacked(k,
                       {{315, 650, 6, 0, "Wg" + w37.substr(2)}, {315, 0, 6, 4, g37}, {315, 0, 6, 4, w37},
                        {315, 0, 7, 4, g37}, {315, 0, 5, 4, "Wg"}, {315, 0, 5, 4, w37}},
                       std::string(pc::to_string(kind)));
        // The rule at 480 runs between the fourth line and the last.
        k.kit().DRAWLINE(320, 480, 1025, 480, 1, 0, 14);
        // Colour 14 is free for the rule, since the box is 1 and the six texts are 2 to 7. Colour
        // 5 below is therefore the fourth line and colour 7 the sixth.
        const Bounds rule = k.bounds(14);
        EXPECT_EQ(rule.y0, rule.y1);
        EXPECT_LT(k.bounds(5).y1, rule.y0);
        EXPECT_GT(k.bounds(7).y0, rule.y0);
    }
}

TEST(Kit, TextNeedsNoSethiresWhenTheModeIsSetOtherwise) {
    KitMachine k(AdapterKind::vga);
    pc::Regs r;
    // BIOS video function 0 with mode 12h, 640 x 480 in 16 colours. The kit is not told of it, so
    // SAYSTRING has to go by the mode the adapter is in rather than by an earlier SETHIRES.
    r.ax.x = 0x0012;
    k.m().interrupt(0x10, r);
    k.kit().SAYSTRING(100, 500, 5, 0, 15, "TEXT");
    EXPECT_GT(k.count(15), 0u);
}

// One text starts near the top right corner at a large size, the other left of column 0. Drawing
// must neither write outside the screen nor drop everything; the count is taken over both texts
// together.
TEST(Kit, TextIsClippedAtTheScreenEdge) {
    KitMachine k(AdapterKind::vga);
    k.kit().SETHIRES(0);
    k.kit().SAYSTRING(1300, 1000, 40, 0, 15, "ABCDEFGH");
    k.kit().SAYSTRING(-50, 5, 3, 0, 15, "ABCDEFGH");
    EXPECT_GT(k.count(15), 0u);
}

TEST(Kit, FanFillsTheDiscAroundTheCentre) {
    KitMachine k(AdapterKind::vga);
    k.kit().SETHIRES(0);
    int angle = 123;
    // Steps of 7 degrees share no factor with 360, so 360 steps hit every whole degree once, in a
    // scattered order. The angle grows to 123 + 359 * 7 = 2636, so angles beyond a full turn must
    // wrap. The 1 after the angle starts each vector at the centre.
    for (int i = 0; i < 360; ++i, angle += 7) k.kit().DRAWVEC(300, std::int16_t(angle), 1, 1, 0, 5);
    const int cx = k.kit().column(kCentreX), cy = k.kit().row(kCentreY);
    const double r_px = 300.0 * 640 / kUnitsWide;
    for (int deg = 0; deg < 360; ++deg) {
        const double a = deg * std::numbers::pi / 180;
        // At 20 pixels from the centre the circle is about 126 pixels long, so 360 vectors leave
        // no gap there. The sine is subtracted because pixel rows count down while angles turn
        // upward.
        const int x = cx + int(std::lround(20 * std::cos(a))), y = cy - int(std::lround(20 * std::sin(a)));
        ASSERT_EQ(k.px(x, y), 5) << deg << " degrees";
    }
    const Bounds b = k.bounds(5);
    EXPECT_NEAR(b.x1 - cx, r_px, 1.5);
    EXPECT_NEAR(cx - b.x0, r_px, 1.5);
    EXPECT_NEAR(cy - b.y0, r_px, 1.5) << "units are square";
    k.shot("gfx_fan");
}

// A third argument of 1 starts at the centre, 0 where the last vector ended. The path goes 200
// right, 200 up, then 200 left, the last given as 540 degrees, which must act as 180.
TEST(Kit, VectorsChainFromWhereTheLastEnded) {
    KitMachine k(AdapterKind::vga);
    k.kit().SETHIRES(0);
    k.kit().DRAWVEC(200, 0, 1, 1, 0, 3);
    k.kit().DRAWVEC(200, 90, 0, 1, 0, 4);
    k.kit().DRAWVEC(200, 180 + 360, 0, 1, 0, 5);
    EXPECT_EQ(k.bounds(4).x0, k.kit().column(kCentreX + 200));
    EXPECT_EQ(k.bounds(4).y1, k.kit().row(kCentreY));
    // Neighbouring vectors share their corner pixel and the later one paints over it. Colour 4
    // therefore keeps its bottom pixel but loses its top one to colour 5, hence the + 1.
    EXPECT_EQ(k.bounds(4).y0, k.kit().row(kCentreY + 200) + 1) << "its top pixel is where the next begins";
    EXPECT_EQ(k.bounds(5).x0, k.kit().column(kCentreX));
    EXPECT_EQ(k.bounds(5).x1, k.kit().column(kCentreX + 200));
    EXPECT_EQ(k.bounds(5).y0, k.kit().row(kCentreY + 200));
}

// However far a chain walks away, the pen stays a number and a vector from the centre still shows.
TEST(Kit, VectorsChainedFarOffTheScreen) {
    KitMachine k(AdapterKind::vga);
    k.kit().SETHIRES(0);
    // 70,000 * 32,767 is 2,293,690,000, more than a signed 32-bit integer holds, so a pen kept in
    // one would overflow on the way.
    for (int i = 0; i < 70'000; ++i) k.kit().DRAWVEC(32767, 0, 0, 1, 0, 3);
    k.kit().DRAWVEC(32767, 180, 0, 1, 0, 4);
    EXPECT_EQ(k.count(4), 0u) << "a vector that ends far off stays off";
    // Starting at the centre must discard the far pen position completely.
    k.kit().DRAWVEC(200, 0, 1, 1, 0, 5);
    EXPECT_EQ(k.bounds(5).x0, k.kit().column(kCentreX));
    EXPECT_EQ(k.bounds(5).x1, k.kit().column(kCentreX + 200));
}

TEST(Kit, LineWidthsAndStyles) {
    struct Case {
        std::int16_t width, style;
        int rows;
        double share;
    };
    // Width 0 draws one row like width 1, and the unknown style 9 draws a solid line like style 0.
    // Style 1 lights half of the pixels and style 2 three quarters.
    const Case cases[] = {{1, 0, 1, 1.0}, {0, 0, 1, 1.0}, {3, 0, 3, 1.0}, {1, 1, 1, 0.5}, {1, 2, 1, 0.75}, {1, 9, 1, 1.0}};
    for (const auto& c : cases) {
        KitMachine k(AdapterKind::vga);
        k.kit().SETHIRES(0);
        k.kit().DRAWLINE(100, 500, 1200, 500, c.width, c.style, 12);
        const Bounds b = k.bounds(12);
        SCOPED_TRACE("width " + std::to_string(c.width) + " style " + std::to_string(c.style));
        EXPECT_EQ(b.y1 - b.y0 + 1, c.rows);
        const double span = double(b.x1 - b.x0 + 1) * c.rows;
        EXPECT_NEAR(double(k.count(12)) / span, c.share, 0.02);
    }
}

TEST(Kit, DrawingTakesClockTime) {
    KitMachine slow(AdapterKind::vga);
    KitMachine fast(AdapterKind::vga, KitOptions{4'000'000, pc::Micros{0}});
    for (auto* k : {&slow, &fast}) {
        k->kit().SETHIRES(0);
        // Read after SETHIRES, so that time spent on setting the mode does not count.
        const auto t0 = k->m().clock().now();
        k->kit().CLRSCREEN();
        k->kit().CLRSCREEN();
        const double ms = double((k->m().clock().now() - t0).count()) / 1000;
        // Two clears of 640 x 480 are 614,400 pixels: 1536 ms at the default 400,000 pixels a
        // second and 153.6 ms at the 4,000,000 set for the fast kit.
        const double want = 2 * 640.0 * 480 / (k == &slow ? 400'000 : 4'000'000) * 1000;
        EXPECT_NEAR(ms, want, 2.0);
    }
}

}  // namespace
}  // namespace gfx::test
