// K_SCROLL: every row of the bar at each height, written from its layout table by the test's own
// painter; the key each row answers with; the pressed looks of its arrows, through the emulated mouse.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "framework/core/vtm.h"
#include "framework/mouse_fixture.h"
#include "framework/widgets/k_navigate.h"
#include "widget_fixture.h"

namespace fw::test {
namespace {

constexpr int kShade = 3, kBack = 7, kFore = 1;
constexpr int kRow = 6, kCol = 70;

struct Bar : WidgetProgram {
    using WidgetProgram::WidgetProgram;
    void draw(int height) { K_SCROLL(*p.vtm, kRow, kCol, rt::SHORT(height), kShade, kBack, kFore); }
    std::vector<std::uint16_t> keys() { return p.bios_keys(); }
};

enum class Arrow { none, up, down };

// The bar of `height` as its table describes it, one arrow pressed or none.
Cells paint_bar(const Cells& under, int height, Arrow pressed = Arrow::none) {
    Cells s = under;
    const Painter p{s};
    const int k = height / 2;
    const bool up = pressed == Arrow::up, down = pressed == Arrow::down;
    auto edge = [&](int r, std::uint8_t ch, int fg, int bg) { p.repeat(r, kCol, 3, ch, hue(fg, bg)); };
    auto button = [&](int r, std::uint8_t glyph, bool in) {
        p.put(r, kCol, kLeftCap, hue(in ? 0 : 15, kBack));
        p.put(r, kCol + 1, glyph, hue(in ? 3 : kFore, kBack));
        p.put(r, kCol + 2, kRightCap, hue(in ? 15 : 0, kBack));
    };
    auto track = [&](int from, int to) {
        for (int r = from; r <= to; ++r) p.colour(r, kCol, 3, hue(0, kBack));
    };
    edge(kRow - 1, kEdgeTop, up ? 0 : 15, kShade);
    button(kRow, 24, up);
    edge(kRow + 1, kEdgeBottom, up ? 15 : 0, kBack);
    if (height > 7) {
        track(kRow + 2, kRow + k - 2);
        edge(kRow + k - 1, kEdgeTop, 15, kBack);
        p.put(kRow + k, kCol, kLeftCap, hue(15, kBack));
        p.put(kRow + k, kCol + 1, ' ', hue(0, kBack));
        p.put(kRow + k, kCol + 2, kRightCap, hue(0, kBack));
        edge(kRow + k + 1, kEdgeBottom, 0, kBack);
        track(kRow + k + 2, kRow + height - 3);
    } else {
        track(kRow + 2, kRow + height - 3);
    }
    edge(kRow + height - 2, kEdgeTop, down ? 0 : 15, kBack);
    button(kRow + height - 1, 25, down);
    edge(kRow + height, kEdgeBottom, down ? 15 : 0, kShade);
    return s;
}

TEST(KScroll, EveryRowAtEachHeight) {
    for (int height : {4, 7, 8, 9, 10, 11}) {
        SCOPED_TRACE(height);
        Bar t;
        t.draw(height);
        EXPECT_EQ(snapshot(*t.p.rt), paint_bar(t.before, height));
        EXPECT_FALSE(t.p.rt->colour());
    }
}

// The key each row answers a click with: the arrows Up and Down, the track PgUp above the middle
// row and PgDn below it; the middle row and the outer edge rows nothing. The latch is emptied
// either way.
TEST(KScroll, TheRegionOfEachRow) {
    constexpr std::uint16_t kUpKey = 0x4800, kDownKey = 0x5000, kPgUp = 0x4900, kPgDn = 0x5100;
    struct Case {
        int height;
        std::vector<std::uint16_t> rows;  // from row - 1 to row + height; 0 nothing
    };
    const Case cases[] = {
        {4, {0, kUpKey, kPgUp, 0, kDownKey, 0}},
        {7, {0, kUpKey, kPgUp, kPgUp, 0, kPgDn, kPgDn, kDownKey, 0}},
        {8, {0, kUpKey, kPgUp, kPgUp, kPgUp, 0, kPgDn, kPgDn, kDownKey, 0}},
        {9, {0, kUpKey, kPgUp, kPgUp, kPgUp, 0, kPgDn, kPgDn, kPgDn, kDownKey, 0}},
        {10, {0, kUpKey, kPgUp, kPgUp, kPgUp, kPgUp, 0, kPgDn, kPgDn, kPgDn, kDownKey, 0}},
        {11, {0, kUpKey, kPgUp, kPgUp, kPgUp, kPgUp, 0, kPgDn, kPgDn, kPgDn, kPgDn, kDownKey, 0}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(c.rows.size(), std::size_t(c.height + 2));
        for (int i = 0; i < c.height + 2; ++i)
            for (int col : {kCol, kCol + 1, kCol + 2}) {
                SCOPED_TRACE("height " + std::to_string(c.height) + ", row " + std::to_string(kRow - 1 + i) +
                             ", column " + std::to_string(col));
                Bar t;
                t.click(kRow - 1 + i, col);
                t.draw(c.height);
                const std::uint16_t want = c.rows[std::size_t(i)];
                EXPECT_EQ(t.keys(), want ? std::vector<std::uint16_t>{want} : std::vector<std::uint16_t>{});
                EXPECT_TRUE(t.latch_empty());
            }
    }
    // Beside the bar: nothing, and the latch is emptied all the same.
    Bar t;
    t.click(kRow + 1, kCol + 3);
    t.draw(10);
    EXPECT_TRUE(t.keys().empty());
    EXPECT_TRUE(t.latch_empty());
}

// An arrow held half a second: pressed while held, one key at the release however long the hold,
// and pressed still until the bar is drawn again.
TEST(KScroll, AHeldArrowGivesOneKeyAndStaysPressedUntilTheNextDrawing) {
    for (Arrow a : {Arrow::up, Arrow::down}) {
        Bar t;
        const int r = a == Arrow::up ? kRow : kRow + 9;
        t.draw(10);
        t.move(r, kCol + 1);
        t.down();
        std::optional<std::size_t> keys_while_held;
        t.host.at(t.now() + MouseProgram::ms(250), [&] {
            t.seen = snapshot(*t.p.rt);
            keys_while_held = t.keys().size();
        });
        t.release_at(500);
        t.draw(10);
        ASSERT_TRUE(t.seen);
        EXPECT_EQ(*t.seen, paint_bar(t.before, 10, a));
        EXPECT_EQ(keys_while_held, 0u);
        EXPECT_EQ(t.keys(), std::vector<std::uint16_t>{std::uint16_t(a == Arrow::up ? 0x4800 : 0x5000)});
        EXPECT_EQ(snapshot(*t.p.rt), paint_bar(t.before, 10, a));
        t.draw(10);
        EXPECT_EQ(snapshot(*t.p.rt), paint_bar(t.before, 10));
        EXPECT_EQ(t.keys().size(), 1u);
    }
}

TEST(KScroll, ChangesNoOtherState) {
    Bar t;
    rt::ScreenDef def;
    def.items = {rt::KeyWaitField{25, 1, std::nullopt, ""}, rt::KeyWaitField{25, 2, std::nullopt, ""}};
    rt::Window w = t.p.rt->open_screen(def);
    t.p.rt->select(2);
    t.p.rt->set_keycode(77);
    t.p.vtm->G.NAV_DIRECTION = 1;
    t.click(kRow + 2, kCol);
    t.draw(10);
    EXPECT_EQ(t.keys(), std::vector<std::uint16_t>{0x4900});
    EXPECT_EQ(t.p.rt->list_pos(), 2);
    EXPECT_EQ(t.p.rt->keycode(), 77);
    EXPECT_EQ(t.p.vtm->G.NAV_DIRECTION, 1);
}

TEST(KScroll, WithoutAMouseDriverItDrawsAndNothingFires) {
    Bar t({.mouse = false});
    t.draw(9);
    EXPECT_EQ(snapshot(*t.p.rt), paint_bar(t.before, 9));
    EXPECT_TRUE(t.keys().empty());
}

}  // namespace
}  // namespace fw::test
