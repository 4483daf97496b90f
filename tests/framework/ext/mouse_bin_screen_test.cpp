// MOUSE.BIN on the screen: the text under a latched press, the scroll bar and the option bar, on
// screens written for the tests.

#include <gtest/gtest.h>

#include <functional>

#include "framework/program_fixture.h"
#include "platform/pc/mouse/mouse.h"

namespace fw::test {
namespace {

class MouseScreen : public ::testing::Test {
protected:
    MouseScreen() : p(mouse_options()) {
        p.modules().call("INITMSE");
        fill(' ', 0x70);
    }
    static ProgramOptions mouse_options() {
        ProgramOptions o;
        o.mouse = true;
        return o;
    }
    pc::FarPtr cell(int row, int col) { return {0xB800, std::uint16_t(((row - 1) * 80 + col - 1) * 2)}; }
    void put(int row, int col, std::uint8_t ch, std::uint8_t attr) {
        p.m->mem().write8(cell(row, col), ch);
        p.m->mem().write8(cell(row, col) + 1, attr);
    }
    void put(int row, int col, std::string_view s, std::uint8_t attr) {
        for (std::size_t i = 0; i < s.size(); ++i) put(row, col + int(i), std::uint8_t(s[i]), attr);
    }
    void fill(std::uint8_t ch, std::uint8_t attr) {
        for (int r = 1; r <= 25; ++r)
            for (int c = 1; c <= 80; ++c) put(r, c, ch, attr);
    }
    std::uint8_t ch(int row, int col) { return p.m->mem().read8(cell(row, col)); }
    std::uint8_t attr(int row, int col) { return p.m->mem().read8(cell(row, col) + 1); }
    void press(int row, int col) {
        pc::Regs r;
        r.ax.x = 0x04;
        r.cx.x = std::uint16_t((col - 1) * 8);
        r.dx.x = std::uint16_t((row - 1) * 8);
        p.m->interrupt(0x33, r);
        p.m->mouse().host_button(host::MouseButton::left, true);
        p.m->mouse().host_button(host::MouseButton::left, false);
    }
    std::string icon() { return p.modules().call_text("FSBTNPRSICON", {1}); }
    Program p;
};

std::string option(char hot, std::uint8_t sel_hot_fg, std::uint8_t sel_hot_bg, std::uint8_t sel_fg,
                   std::uint8_t sel_bg, std::uint8_t hot_fg, std::uint8_t hot_bg, std::uint8_t fg, std::uint8_t bg,
                   int row, int col, std::string_view text) {
    std::string r(52, ' ');
    r[0] = hot;
    const std::uint8_t colours[] = {sel_hot_fg, sel_hot_bg, sel_fg, sel_bg, hot_fg, hot_bg, fg, bg};
    for (int i = 0; i < 8; ++i) r[std::size_t(1 + i)] = char(colours[i]);
    r[9] = char(row);
    r[10] = char(col);
    r[11] = char(text.size());
    r.replace(12, text.size(), text);
    return r;
}

TEST_F(MouseScreen, IconTextOfALabelWithAHotLetter) {
    // Between two box-drawing characters: a blank, "Save" with the S in a colour of its own, a blank.
    put(5, 10, 0xB3, 0x70);
    put(5, 11, " Save ", 0x70);
    put(5, 12, 'S', 0x74);
    put(5, 17, 0xB3, 0x70);
    p.rt->set_keycode(0);
    press(5, 13);
    EXPECT_EQ(icon(), "SAVE ");
    EXPECT_EQ(p.rt->keycode(), 1107);  // Alt-S

    put(5, 12, 'S', 0x70);  // one colour: same text, no key
    p.rt->set_keycode(0);
    press(5, 13);
    EXPECT_EQ(icon(), "SAVE ");
    EXPECT_EQ(p.rt->keycode(), 0);
}

TEST_F(MouseScreen, IconTextCases) {
    struct Case {
        const char* what;
        int press_col;
        std::string want;
        int key;  // 0: key code left alone
    } cases[] = {
        // the colon stops the left scan; the blanks up to the border belong
        {"value after a colon", 13, "VALUE" + std::string(8, ' '), 0},
        // the colon is taken like any other character when the scan runs right
        {"the caption itself", 6, "NAME: VALUE" + std::string(8, ' '), 0},
        {"border", 24, "", 0},
        {"blank left of the label", 26, "OK" + std::string(51, ' '), 0},
    };
    // Row 7: "Name: value   " then a border, then " ok" up to the right edge.
    put(7, 5, "Name: value   ", 0x70);
    put(7, 24, 0xBA, 0x70);
    put(7, 25, "   ok", 0x70);
    for (const auto& c : cases) {
        p.rt->set_keycode(0);
        press(7, c.press_col);
        EXPECT_EQ(icon(), c.want) << c.what;
        EXPECT_EQ(p.rt->keycode(), c.key) << c.what;
    }
}

// The hot letter by the foreground colours of the taken cells, between two borders.
TEST_F(MouseScreen, IconTextHotLetterByColours) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::uint8_t> attrs;
        std::string want;
        int key;  // 0: key code left alone
    } cases[] = {
        {"two colours once each: the second wins", "x7", {0x71, 0x74}, "X7", 1079},
        {"the second is no letter or digit: the first stands", "x-", {0x71, 0x74}, "X-", 1112},
        {"three colours set no key", "abc", {0x71, 0x74, 0x72}, "ABC", 0},
        {"no colour occurs once", "aabb", {0x71, 0x71, 0x74, 0x74}, "AABB", 0},
    };
    for (const auto& c : cases) {
        fill(' ', 0x70);
        put(9, 30, 0xB3, 0x70);
        for (std::size_t i = 0; i < c.text.size(); ++i) put(9, 31 + int(i), std::uint8_t(c.text[i]), c.attrs[i]);
        put(9, 31 + int(c.text.size()), 0xB3, 0x70);
        p.rt->set_keycode(0);
        press(9, 31);
        EXPECT_EQ(icon(), c.want) << c.what;
        EXPECT_EQ(p.rt->keycode(), c.key) << c.what;
    }
}

TEST_F(MouseScreen, IconTextOfABlankRowIsEmptyAndKeepsTheCursor) {
    pc::Regs r;
    r.ax.set_h(0x02);
    r.dx.x = 0x0203;
    p.m->interrupt(0x10, r);
    p.rt->set_keycode(5);
    press(12, 40);
    EXPECT_EQ(icon(), "");
    EXPECT_EQ(p.rt->keycode(), 5);
    pc::Regs q;
    q.ax.set_h(0x03);
    p.m->interrupt(0x10, q);
    EXPECT_EQ(q.dx.x, 0x0203);
}

TEST_F(MouseScreen, IconTextInColumnOneStartsThere) {
    put(3, 1, "Go", 0x70);
    put(3, 3, 0xB3, 0x70);
    press(3, 1);
    EXPECT_EQ(icon(), "GO");
}

TEST_F(MouseScreen, NothingLatchedGivesNoText) { EXPECT_EQ(icon(), ""); }

TEST_F(MouseScreen, ScrollBarLayouts) {
    struct Case {
        int length;
        std::string cells;
    } cases[] = {{1, "T"}, {2, "^v"}, {3, "^Tv"}, {5, "^-T=v"}, {6, "^-T==v"}, {8, "^--T===v"}};
    for (const auto& c : cases) {
        fill('.', 0x70);
        p.modules().call("DRAWBAR", {3, c.length, 40, 1, 7, "^-T=v"});
        std::string got;
        for (int r = 3; r < 3 + c.length; ++r) got.push_back(char(ch(r, 40)));
        EXPECT_EQ(got, c.cells) << c.length;
        EXPECT_EQ(ch(3 + c.length, 40), '.') << c.length;
        EXPECT_EQ(ch(2, 40), '.') << c.length;
    }
}

// A bar or an option that runs off the screen is drawn up to its edge; nothing lands in the
// memory beyond the 25 rows (the rest of the page, the next page, or past the text window).
TEST_F(MouseScreen, DrawingStopsAtTheScreensEdge) {
    const auto at = [](int row, int col) { return pc::FarPtr{0xB800, std::uint16_t(((row - 1) * 80 + col - 1) * 2)}; };
    struct Case {
        const char* what;
        std::function<void()> draw;
        std::vector<pc::FarPtr> outside;
        int last_row, col;  // the last on-screen cell drawn
    } cases[] = {
        {"bar past row 25", [&] { p.modules().call("DRAWBAR", {24, 5, 40, 1, 7, "^-T=v"}); },
         {at(26, 40), at(27, 40), at(28, 40)}, 25, 40},
        {"bar from row 0", [&] { p.modules().call("DRAWBAR", {0, 2, 40, 1, 7, "^-T=v"}); },
         {{0xB800, std::uint16_t(255 * 160 + 78)}}, 1, 40},
        {"option on row 26", [&] { p.modules().call("SHOWOPTIONS", {option('A', 1, 2, 3, 4, 5, 6, 7, 1, 26, 1, "Abc"), 1, 0}); },
         {at(26, 1), at(26, 2), at(26, 3)}, 0, 0},
        {"option on row 0", [&] { p.modules().call("SHOWOPTIONS", {option('A', 1, 2, 3, 4, 5, 6, 7, 1, 0, 1, "Abc"), 1, 0}); },
         {{0xB800, std::uint16_t(255 * 160)}}, 0, 0},
        {"option past column 80", [&] { p.modules().call("SHOWOPTIONS", {option('A', 1, 2, 3, 4, 5, 6, 7, 1, 25, 79, "Abcd"), 1, 0}); },
         {at(26, 1), at(26, 2)}, 25, 80},
    };
    for (const auto& c : cases) {
        fill('.', 0x70);
        for (const pc::FarPtr o : c.outside) p.m->mem().write16(o, 0x5A5A);
        c.draw();
        for (const pc::FarPtr o : c.outside) EXPECT_EQ(p.m->mem().read16(o), 0x5A5A) << c.what;
        if (c.last_row) {
            EXPECT_NE(ch(c.last_row, c.col), '.') << c.what;
        }
    }
}

TEST_F(MouseScreen, ScrollBarColourRules) {
    struct Case {
        int fg, bg;
        std::uint8_t old_attr, want;
    } cases[] = {
        {1, 7, 0x4E, 0x71},   // both given
        {17, 2, 0x4E, 0xA1},  // 16-31 blinks
        {40, 3, 0x4E, 0x3E},  // 32+: the cell's own foreground
        {40, 3, 0xCE, 0xBE},  // ... with its blink
        {5, 9, 0xCE, 0x45},   // 8+: the cell's own background, without its blink
    };
    for (const auto& c : cases) {
        put(3, 40, 'x', c.old_attr);
        p.modules().call("DRAWBAR", {3, 1, 40, c.fg, c.bg, "^-T=v"});
        EXPECT_EQ(attr(3, 40), c.want) << c.fg << "/" << c.bg;
    }
}

TEST_F(MouseScreen, PollBarRows) {
    struct Case {
        int row, col, key;
    } cases[] = {{10, 40, 269}, {5, 40, 262}, {6, 40, 263}, {7, 40, 0}, {8, 40, 270},
                 {9, 40, 270},  {10, 41, 0},  {4, 40, 0},   {11, 40, 0}};
    for (const auto& c : cases) {
        p.rt->set_keycode(0);
        press(c.row, c.col);
        p.modules().call("POLLBAR", {5, 6, 40, 1});
        EXPECT_EQ(p.rt->keycode(), c.key) << c.row << "," << c.col;
    }
    // Nothing latched (row and column 0) is no press on a bar, whatever the arguments.
    p.modules().call("CLEARBTNPRS");
    p.rt->set_keycode(0);
    p.modules().call("POLLBAR", {0, 3, 0, 1});
    EXPECT_EQ(p.rt->keycode(), 0);

    // The latch stays: every call sets the code again.
    press(10, 40);
    p.modules().call("POLLBAR", {5, 6, 40, 1});
    p.rt->set_keycode(0);
    p.modules().call("POLLBAR", {5, 6, 40, 1});
    EXPECT_EQ(p.rt->keycode(), 269);
}

TEST_F(MouseScreen, OptionBar) {
    const std::string recs = option('F', 15, 4, 0, 4, 4, 7, 0, 7, 2, 3, "File") +
                             option('x', 15, 4, 0, 4, 4, 7, 0, 7, 2, 10, "Exxit");
    p.modules().call("SHOWOPTIONS", {recs, 2, 0});
    EXPECT_EQ(std::string(1, char(ch(2, 3))) + char(ch(2, 4)) + char(ch(2, 5)) + char(ch(2, 6)), "File");
    EXPECT_EQ(attr(2, 3), 0x74);  // normal hot look
    EXPECT_EQ(attr(2, 4), 0x70);
    EXPECT_EQ(attr(2, 11), 0x74);  // the first x only
    EXPECT_EQ(attr(2, 12), 0x70);
    EXPECT_EQ(attr(2, 10), 0x70);
    p.modules().call("SHOWOPTIONS", {recs, 2, 2});
    EXPECT_EQ(attr(2, 3), 0x74);  // option 1 still normal
    EXPECT_EQ(attr(2, 11), 0x4F);  // option 2 selected
    EXPECT_EQ(attr(2, 10), 0x40);
}

}  // namespace
}  // namespace fw::test
