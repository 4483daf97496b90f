// K_SPIN and K_SPIN2: every cell of their layouts, written from the widgets' tables by the test's own
// painter, and what a click on each button does to the bound variable, through the emulated mouse.

#include <gtest/gtest.h>

#include <string>

#include "framework/core/vtm.h"
#include "framework/mouse_fixture.h"
#include "framework/widgets/k_spin.h"
#include "platform/pc/devices/speaker.h"
#include "widget_fixture.h"

namespace fw::test {
namespace {

constexpr int kShade = 3, kButton = 7, kGaugeFg = 14, kGaugeBg = 1;
constexpr int kRow = 10, kCol = 20;
// BEEP(): 800 Hz for 4 BIOS ticks.
const pc::Beep kStandardBeep{pc::Micros{0}, 800, pc::Micros{4 * 65536 * 1'000'000LL / 1'193'182}};

// A form over a busy screen whose fields, in row 25, show the spin's variable and take nothing.
struct Form : WidgetProgram {
    // The snapshot is taken after the form opens, so expected screens start from the form's own
    // drawing plus the busy background. The field refers to the member value, so a step taken
    // through the widget can show up in row 25.
    explicit Form(rt::SHORT v = 0, MouseOptions o = {}) : WidgetProgram(o), value(v) {
        def.row = 1;
        def.col = 1;
        def.items = {rt::EntryField{25, 1, std::uint8_t(0x1F), rt::Picture::text(6), rt::VarRef::of(value)},
                     rt::EntryField{25, 10, std::uint8_t(0x1F), rt::Picture::text(2), {}}};
        w = p.rt->open_screen(def);
        before = snapshot(*p.rt);
    }
    std::string field() const {
        std::string s;
        // A cell holds the character in its low byte and the colour in its high byte, and the cast
        // keeps only the character.
        for (int i = 0; i < 6; ++i) s.push_back(char(p.rt->cell(25, 1 + i)));
        return s;
    }
    // The log belongs to this form's own machine, so the count covers one test case when a fresh
    // Form is built for it.
    std::size_t beeps() const { return p.m->speaker().log().size(); }

    rt::SHORT value;
    rt::ScreenDef def;
    rt::Window w;
};

// K_SPIN as its tables describe it: edges W wide, the two buttons, F filled cells then blanks.
void paint_spin(Cells& s, int length, int filled) {
    const Painter p{s};
    // Two 3-cell buttons plus the gauge. Length 10 gives 16 columns: the left button at kCol to
    // kCol + 2, the gauge at kCol + 3 to kCol + 12, the right button at kCol + 13 to kCol + 15.
    // Length 0 puts the buttons side by side.
    const int w = length + 6;
    p.repeat(kRow - 1, kCol, w, kEdgeTop, hue(15, kShade));
    p.repeat(kRow + 1, kCol, w, kEdgeBottom, hue(0, kShade));
    for (int at : {kCol, kCol + w - 3}) {
        p.put(kRow, at, kLeftCap, hue(15, kButton));
        p.put(kRow, at + 1, at == kCol ? 17 : 16, hue(0, kButton));
        p.put(kRow, at + 2, kRightCap, hue(0, kButton));
    }
    p.repeat(kRow, kCol + 3, filled, 219, hue(kGaugeFg, kGaugeBg));
    // Blank cells carry the same colours as filled ones, so only the character tells them apart.
    // With length 10 and 6 filled, the last 4 cells are blanks.
    p.repeat(kRow, kCol + 3 + filled, length - filled, ' ', hue(kGaugeFg, kGaugeBg));
}

// Same frame as a K_SPIN of length 0, but with glyph 25 on the left button, which counts down, and
// 24 on the right one, which counts up.
void paint_spin2(Cells& s) {
    const Painter p{s};
    p.repeat(kRow - 1, kCol, 6, kEdgeTop, hue(15, kShade));
    p.repeat(kRow + 1, kCol, 6, kEdgeBottom, hue(0, kShade));
    for (int at : {kCol, kCol + 3}) {
        p.put(kRow, at, kLeftCap, hue(15, kButton));
        p.put(kRow, at + 1, at == kCol ? 25 : 24, hue(0, kButton));
        p.put(kRow, at + 2, kRightCap, hue(0, kButton));
    }
}

// The pressed look of the 3-cell button at `at`, over the raised widget's characters.
void paint_pressed(Cells& s, int at) {
    const Painter p{s};
    // Only colours change here, so the raised widget must already be painted in the cells. The
    // light and dark edges swap, 15 for 0, and the glyph goes to 3; the edge cells over the gauge
    // and the other button stay raised.
    p.colour(kRow - 1, at, 3, hue(0, kShade));
    p.colour(kRow + 1, at, 3, hue(15, kShade));
    p.colour(kRow, at, 1, hue(0, kButton));
    p.colour(kRow, at + 1, 1, hue(3, kButton));
    p.colour(kRow, at + 2, 1, hue(15, kButton));
}

// The maximum comes before the minimum, as in K_SPIN's own argument order; swapping them would
// still compile.
void spin(Form& t, int length, int maximum, int minimum, int step) {
    K_SPIN(*t.p.vtm, rt::VarRef::of(t.value), kRow, kCol, rt::SHORT(length), rt::SHORT(maximum), rt::SHORT(minimum),
           rt::SHORT(step), kShade, kButton, kGaugeFg, kGaugeBg);
}
void spin2(Form& t) { K_SPIN2(*t.p.vtm, rt::VarRef::of(t.value), kRow, kCol, kShade, kButton); }

// Each case makes one call, which must both handle a waiting click and leave the widget drawn with
// the new value. The limits are tested before the step and the result is not clamped: 9 with step
// 3 and maximum 10 becomes 12, and only the next click beeps. The gauge stays within 0 and its
// length even when the value does not.
TEST(KSpin, Steps) {
    enum Click { none, dec, inc };
    struct Case {
        const char* name;
        int value, length, maximum, minimum, step;
        Click click;
        int after, filled;
        bool beep;
    };
    const Case cases[] = {
        {"half full", 50, 10, 100, 0, 10, none, 50, 5, false},
        {"increment", 50, 10, 100, 0, 10, inc, 60, 6, false},
        {"decrement", 50, 10, 100, 0, 10, dec, 40, 4, false},
        {"increment at the maximum beeps", 100, 10, 100, 0, 10, inc, 100, 10, true},
        {"decrement at the minimum beeps", 0, 10, 100, 0, 10, dec, 0, 0, true},
        {"an increment past the maximum fills the gauge", 9, 10, 10, 0, 3, inc, 12, 10, false},
        {"and the next one beeps", 12, 10, 10, 0, 3, inc, 12, 10, true},
        {"only the minimum itself stops a decrement", 2, 10, 100, 0, 3, dec, -1, 0, false},
        {"maximum 0: empty for 0", 0, 10, 0, 0, 1, none, 0, 0, false},
        {"maximum 0: empty below 0", -5, 10, 0, -9, 1, none, -5, 0, false},
        {"maximum 0: full above it", 1, 10, 0, 0, 1, none, 1, 10, false},
        {"9 of 9 in 7 cells is 6 cells", 9, 7, 9, 0, 1, none, 9, 6, false},
        {"length 0: no gauge", 5, 0, 10, 0, 1, inc, 6, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Form t(rt::SHORT(c.value));
        const int w = c.length + 6;
        // Both clicks land on the middle cell of a button. With length 10, w - 2 is 14, the centre
        // of the right button at offsets 13 to 15.
        if (c.click == dec) t.click(kRow, kCol + 1);
        if (c.click == inc) t.click(kRow, kCol + w - 2);
        spin(t, c.length, c.maximum, c.minimum, c.step);
        EXPECT_EQ(t.value, c.after);
        Cells want = t.before;
        paint_spin(want, c.length, c.filled);
        // The field is six characters wide, so the number is padded and cut to six: 60 becomes
        // "60" and four blanks. Without the padding, leftovers of a longer number would go
        // unnoticed.
        Painter{want}.text(25, 1, (std::to_string(c.after) + "      ").substr(0, 6), 0x1F);
        EXPECT_EQ(snapshot(*t.p.rt), want);
        // This has to be an ASSERT, because the lines below index the first log entry.
        ASSERT_EQ(t.beeps(), c.beep ? 1u : 0u);
        if (c.beep) {
            EXPECT_EQ(t.p.m->speaker().log()[0].hz, kStandardBeep.hz);
            EXPECT_EQ(t.p.m->speaker().log()[0].duration, kStandardBeep.duration);
        }
        EXPECT_FALSE(t.p.rt->colour());
    }
}

// With length 10 and step 1, a hit gives 49 or 51, so a value still at 50 marks a miss. That lets
// the same number decide whether the latch should have been emptied: a hit uses the press up, a
// miss leaves it for another widget to find.
TEST(KSpin, EitherCapOfAButtonCountsAndNothingElseDoes) {
    struct Case {
        int row, col;
        int after;
    } cases[] = {
        {kRow, kCol, 49}, {kRow, kCol + 2, 49}, {kRow, kCol + 13, 51}, {kRow, kCol + 15, 51},  // caps
        {kRow, kCol + 3, 50}, {kRow, kCol + 12, 50},                                         // the gauge
        {kRow - 1, kCol + 1, 50}, {kRow + 1, kCol + 1, 50}, {kRow + 1, kCol + 14, 50},      // edge rows
    };
    for (const auto& c : cases) {
        Form t(50);
        t.click(c.row, c.col);
        spin(t, 10, 100, 0, 1);
        EXPECT_EQ(t.value, c.after) << c.row << ", " << c.col;
        EXPECT_EQ(t.latch_empty(), c.after != 50) << c.row << ", " << c.col << ": a miss keeps the latch";
    }
}

// The press held half a second on the increment button: pressed until the release, then the step.
TEST(KSpin, PressedWhileHeld) {
    Form t(50);
    spin(t, 10, 100, 0, 10);  // the widget as the form's last pass left it
    Cells raised = snapshot(*t.p.rt);
    t.move(kRow, kCol + 14);
    t.down();
    // The look and the release are scheduled before the widget is called, because the call does
    // not return until the button is let go.
    t.look_at(250);
    t.release_at(500);
    const pc::Micros start = t.now();
    spin(t, 10, 100, 0, 10);
    // The lower bound shows that the call waits for the release at 500 ms, the upper one that it
    // returns soon after.
    EXPECT_GE(t.now() - start, MouseProgram::ms(500));
    EXPECT_LT(t.now() - start, MouseProgram::ms(550));
    ASSERT_TRUE(t.seen);
    // The raised picture still shows 50 and five filled cells, so this match also proves that the
    // value does not step while the button is down.
    Cells want = raised;
    paint_pressed(want, kCol + 13);
    EXPECT_EQ(*t.seen, want);
    EXPECT_EQ(t.value, 60);
    // After the release the button is raised again, and both gauge and field show the step: 60 of
    // 100 in 10 cells fills 6.
    want = t.before;
    paint_spin(want, 10, 6);
    Painter{want}.text(25, 1, "60    ", 0x1F);
    EXPECT_EQ(snapshot(*t.p.rt), want);
}

TEST(KSpin, AfterAHitTheFormGoesOnInTheSameField) {
    Form t(50);
    t.p.rt->set_keycode(0);
    t.p.rt->select(2);
    t.p.rt->select();  // automatic completion: ACCEPT completes field 2 without a key
    t.p.rt->accept();
    ASSERT_EQ(t.p.rt->field(), 2);
    // Position 0 is the starting point the test needs: the 2 expected after the click can then
    // come only from the widget's own selection.
    ASSERT_EQ(t.p.rt->list_pos(), 0);
    // Arbitrary marker values, set so that the checks below notice if the widget overwrites the
    // last key or the direction.
    t.p.rt->set_keycode(1234);
    t.p.vtm->G.NAV_DIRECTION = 1;
    t.click(kRow, kCol + 1);
    spin(t, 10, 100, 0, 10);
    EXPECT_EQ(t.value, 40);
    EXPECT_EQ(t.field(), "40    ");  // displayed
    EXPECT_EQ(t.p.rt->list_pos(), 2);  // the current field selected again
    EXPECT_TRUE(t.latch_empty());
    EXPECT_EQ(t.p.rt->keycode(), 1234);
    EXPECT_EQ(t.p.vtm->G.NAV_DIRECTION, 1);
    EXPECT_TRUE(t.p.bios_keys().empty());
    // The same press does not fire again.
    spin(t, 10, 100, 0, 10);
    EXPECT_EQ(t.value, 40);
}

// The lower stop is a test for exactly 0, not for a range: 0 beeps and stays, while -3 goes on to
// -4. Upwards there is no stop in the cases tried. Column kCol + 6 lies just past the two buttons
// and must do nothing.
TEST(KSpin2, DownStopsAtZeroUpNever) {
    struct Case {
        int value, col, after;
        bool beep;
    } cases[] = {
        {5, kCol, 4, false}, {5, kCol + 2, 4, false}, {0, kCol + 1, 0, true}, {-3, kCol + 1, -4, false},
        {0, kCol + 3, 1, false}, {32000, kCol + 5, 32001, false}, {5, kCol + 6, 5, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        Form t(rt::SHORT(c.value));
        t.click(kRow, c.col);
        spin2(t);
        EXPECT_EQ(t.value, c.after);
        EXPECT_EQ(t.beeps(), c.beep ? 1u : 0u);
        Cells want = t.before;
        paint_spin2(want);
        Painter{want}.text(25, 1, (std::to_string(c.after) + "      ").substr(0, 6), 0x1F);
        EXPECT_EQ(snapshot(*t.p.rt), want);
        EXPECT_FALSE(t.p.rt->colour());
    }
}

TEST(KSpin2, PressedWhileHeld) {
    Form t(7);
    spin2(t);
    const Cells raised = snapshot(*t.p.rt);
    // The middle of the up button, whose three cells start at kCol + 3.
    t.move(kRow, kCol + 4);
    t.down();
    t.look_at(250);
    t.release_at(500);
    spin2(t);
    ASSERT_TRUE(t.seen);
    // The raised picture was taken with the value at 7, so its field must still read 7 during the
    // hold; the 8 comes after the release.
    Cells want = raised;
    paint_pressed(want, kCol + 3);
    EXPECT_EQ(*t.seen, want);
    EXPECT_EQ(t.value, 8);
    EXPECT_TRUE(t.latch_empty());
}

TEST(KSpin, WithoutAMouseDriverTheyDrawAndNothingFires) {
    Form t(50, {.mouse = false});
    t.p.rt->set_keycode(5);
    // Both widgets are drawn at the same place, so the expected screen must be painted in this
    // same order. K_SPIN2 covers the first six columns, and of the five filled gauge cells only
    // the two at kCol + 6 and kCol + 7 remain visible.
    spin(t, 10, 100, 0, 10);
    spin2(t);
    EXPECT_EQ(t.value, 50);
    Cells want = t.before;
    paint_spin(want, 10, 5);
    paint_spin2(want);  // over the spin's left end
    EXPECT_EQ(snapshot(*t.p.rt), want);
    EXPECT_EQ(t.p.rt->keycode(), 5);
}

}  // namespace
}  // namespace fw::test
