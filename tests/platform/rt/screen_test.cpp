#include <gtest/gtest.h>

#include <array>

#include "rt_fixture.h"

namespace rt::test {
namespace {

using ScreenTest = RtTest;

TEST_F(ScreenTest, OpeningAnyWindowSetsKeycodeToZeroClosingLeavesIt) {
    ScreenDef empty = window_def(25, 80, 1, 1);
    rt->set_keycode(2056);
    Window w = rt->open_screen(empty);
    EXPECT_EQ(rt->keycode(), 0);
    rt->set_keycode(257);
    w.close();
    EXPECT_EQ(rt->keycode(), 257);
}

TEST_F(ScreenTest, ShowKeepsAttributesWithoutColourAndWritesColourWithOne) {
    fill('.', 0x1E);
    rt->show(3, 5, "ab");
    EXPECT_EQ(text(3, 5, 2), "ab");
    EXPECT_EQ(attr(3, 5), 0x1E);
    rt->set_colour(14, 4);
    rt->show(3, 79, "xyz");  // cut at column 80, no wrap
    EXPECT_EQ(text(3, 79, 2), "xy");
    EXPECT_EQ(attr(3, 80), 0x4E);
    EXPECT_EQ(ch(4, 1), '.');
    EXPECT_EQ(rt->row(), 3);
    EXPECT_EQ(rt->col(), 79);
    rt->show(12, 40, "");  // moves the position, writes nothing
    EXPECT_EQ(rt->row(), 12);
    EXPECT_EQ(rt->col(), 40);
    EXPECT_EQ(ch(12, 40), '.');
}

TEST_F(ScreenTest, OffScreenPositions) {
    fill('.', 0x07);
    rt->show(0, 3, "A");  // an edge row above the screen lands on row 1
    rt->show(26, 3, "B");
    rt->show(5, 0, "C");
    EXPECT_EQ(ch(1, 3), 'A');
    EXPECT_EQ(ch(25, 3), 'B');
    EXPECT_EQ(ch(5, 1), 'C');
    rt->put_cell(7, 1, 'x', 0x9C);
    rt->put_cell(7, 80, 'y', 0x25);
    EXPECT_EQ(rt->fg_at(7, 0), 0x1C);  // colour 12 blinking: 28
    EXPECT_EQ(rt->bg_at(7, 0), 1);
    EXPECT_EQ(rt->fg_at(7, 81), 5);
    EXPECT_EQ(rt->bg_at(7, 81), 2);
    EXPECT_EQ(rt->col(), 80);
}

TEST_F(ScreenTest, PaintKeepsCharactersAndZeroMeansToTheEdge) {
    fill('.', 0x07);
    rt->paint(2, 2, 1, 1);  // no colour set: nothing changes
    EXPECT_EQ(attr(2, 2), 0x07);
    rt->set_colour(15, 1);
    rt->paint(24, 78, 0, 0);
    for (int r = 24; r <= 25; ++r)
        for (int c = 78; c <= 80; ++c) EXPECT_EQ(rt->cell(r, c), 0x1F00 | '.') << r << "," << c;
    EXPECT_EQ(attr(23, 78), 0x07);
    EXPECT_EQ(attr(24, 77), 0x07);
    rt->paint(0, 0, 2, 2);  // clipped at the screen edge
    EXPECT_EQ(attr(1, 1), 0x1F);
    EXPECT_EQ(attr(2, 1), 0x07);
}

TEST_F(ScreenTest, SethueAttributeAndColourOff) {
    struct Case {
        int fg, bg;
        std::uint8_t attr;
    } cases[] = {{7, 0, 0x07}, {14, 4, 0x4E}, {20, 7, 0xF4}, {31, 1, 0x9F}, {0, 8, 0x00}};
    for (const auto& c : cases) {
        rt->set_colour(c.fg, c.bg);
        EXPECT_EQ(rt->colour(), c.attr) << c.fg << " on " << c.bg;
    }
    rt->set_colour();
    EXPECT_FALSE(rt->colour());
}

TEST_F(ScreenTest, MonochromeMapTranslatesPaintedColours) {
    const std::array<std::uint8_t, 11> mono{0, 2, 2, 3, 4, 5, 6, 7, 8, 10, 2};
    rt->set_colour_map(mono);
    struct Case {
        int fg, bg;
        std::uint8_t shown;
    } cases[] = {{1, 0, 0x02}, {9, 0, 0x0A}, {10, 1, 0x22}, {7, 0, 0x07}, {17, 0, 0x81}, {15, 9, 0x2F}};
    for (const auto& c : cases) {
        rt->set_colour(c.fg, c.bg);
        rt->show(1, 1, "x");
        EXPECT_EQ(attr(1, 1), c.shown) << c.fg << " on " << c.bg;
    }
    // Colour queries give what the cell holds.
    rt->set_colour(1, 0);
    rt->show(2, 2, "y");
    EXPECT_EQ(rt->fg_at(2, 2), 2);
}

TEST_F(ScreenTest, BlankFillsTheTopWindowOrTheScreen) {
    fill('.', 0x1F);
    rt->blank();  // no colour set: light grey on black
    EXPECT_EQ(rt->cell(25, 80), 0x0720);
    fill('.', 0x1F);
    ScreenDef box = window_def(3, 4, 5, 6);
    Window w = rt->open_screen(box);
    rt->set_colour(15, 0);
    rt->blank();
    EXPECT_EQ(rt->cell(5, 6), 0x0F20);
    EXPECT_EQ(rt->cell(7, 9), 0x0F20);
    EXPECT_EQ(rt->cell(8, 9), 0x1F00 | '.');
    EXPECT_EQ(rt->cell(7, 10), 0x1F00 | '.');
    EXPECT_EQ(rt->row(), 5);
    EXPECT_EQ(rt->col(), 6);
}

// A window like the About window: not cleared, a shadow of attributes only, a framed text with a
// skip, a paint area painted before the texts whatever the table order.
ScreenDef shadowed_box() {
    ScreenDef d;
    d.rows = 4;
    d.cols = 10;
    d.row = 8;
    d.col = 15;
    d.colour = 0x3F;
    d.items = {
        TextItem{2, 2, {lit("Hi"), skip(2), chr(219, 2)}, std::nullopt},
        PaintArea{1, 1, 3, 9, 0x3F},
        PaintArea{4, 2, 1, 9, 0x08, true},
        TextItem{1, 1, {lit("T")}, std::uint8_t(0x4E), 2, 2},
    };
    return d;
}

TEST_F(ScreenTest, WindowDrawsItsItemsInOrderAndRestoresExactly) {
    fill('.', 0x71);
    rt->put_cell(11, 20, 'S', 0x1E);
    const auto before = snapshot();
    const ScreenDef def = shadowed_box();
    {
        Window w = rt->open_screen(def);
        EXPECT_EQ(rt->cell(8, 15), 0x4E00 | 'T');        // texts after paint areas
        EXPECT_EQ(rt->cell(10, 15), 0x4E00 | 'T');       // repeated two rows down
        EXPECT_EQ(rt->cell(9, 16), 0x3F00 | 'H');        // the cell colour of the paint area
        EXPECT_EQ(rt->cell(9, 18), 0x3F20);              // skipped cells keep the painted blank
        EXPECT_EQ(rt->cell(9, 20), 0x3F00 | 219);
        EXPECT_EQ(rt->cell(11, 20), 0x0800 | 'S');       // attributes only: the character stays
        EXPECT_EQ(rt->cell(8, 24), 0x7100 | '.');        // column 10 of the window is not cleared
        rt->show(1, 1, "abs");                           // absolute, not inside the window
        EXPECT_EQ(text(1, 1, 3), "abs");
        rt->put_cell(1, 1, '.', 0x71);
        rt->put_cell(1, 2, '.', 0x71);
        rt->put_cell(1, 3, '.', 0x71);
    }  // the handle closes the window when its scope ends
    EXPECT_EQ(snapshot(), before);
}

TEST_F(ScreenTest, WindowStackClosingOutOfOrderTwiceAndAll) {
    fill('.', 0x07);
    const auto before = snapshot();
    ScreenDef a = window_def(25, 80, 1, 1, 0x3F, true);
    ScreenDef b = window_def(5, 20, std::nullopt, std::nullopt, 0x71, true);  // placed by the run time: centred
    Window wa = rt->open_screen(a);
    Window wb = rt->open_screen(b);
    EXPECT_EQ(rt->cell(11, 31), 0x7120);
    EXPECT_EQ(rt->cell(10, 31), 0x3F20);
    EXPECT_EQ(rt->cell(11, 30), 0x3F20);
    wa.close();  // closes b on top of it first
    EXPECT_FALSE(wb.is_open());
    EXPECT_EQ(snapshot(), before);
    wb.close();
    wa.close();
    EXPECT_EQ(snapshot(), before);
    Window wc = rt->open_screen(a);
    rt->close_screen(a);
    EXPECT_FALSE(wc.is_open());
    Window wd = rt->open_screen(a);
    Window we = rt->open_screen(b);
    rt->close_all_windows();
    EXPECT_EQ(rt->open_windows(), 0u);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(ScreenTest, DisplayFieldShowsAtOnce) {
    fill(' ', 0x70);
    ScreenDef d = window_def(25, 80, 1, 1);
    d.items = {DisplayField{5, 10, 4, std::nullopt}, DisplayField{6, 10, 3, std::uint8_t(0x1E), true}};
    Window w = rt->open_screen(d);
    rt->set_display(w, 0, "abcdef");
    EXPECT_EQ(text(5, 10, 5), "abcd ");
    EXPECT_EQ(attr(5, 10), 0x70);
    rt->set_display(w, 0, "x");
    EXPECT_EQ(text(5, 10, 4), "x   ");
    rt->set_display(w, 1, "7 ");
    EXPECT_EQ(text(6, 10, 3), "  7");
    EXPECT_EQ(attr(6, 10), 0x1E);
}

TEST_F(ScreenTest, ScreenReadAndCursor) {
    rt->put_cell(4, 7, 0xEE, 0x77);
    String<1> c;
    rt->screen_read(4, 7, VarRef::of(c));
    EXPECT_EQ(c.at(0), 0xEE);
    EXPECT_EQ(rt->row(), 4);
    EXPECT_EQ(rt->col(), 7);
    rt->setcursor(12, 45);
    EXPECT_EQ(m.mem().read16(pc::bda::at(pc::bda::kCursorPos)), (11 << 8) | 44);
    rt->setcursor();
    EXPECT_EQ(m.mem().read16(pc::bda::at(pc::bda::kCursorShape)) & 0x2000, 0x2000);
}

}  // namespace
}  // namespace rt::test
