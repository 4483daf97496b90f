// K_BUTTON: the cells and colours of its raised and pressed looks, written from the button's tables
// by a painter of the test's own, and what a click on it does, through the emulated mouse driver.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/keys.h"
#include "framework/core/vtm_idle.h"
#include "framework/mouse_fixture.h"
#include "framework/widgets/k_button.h"
#include "widget_fixture.h"

namespace fw::test {
namespace {

using host::MouseButton;

// Colours of the five regions as attribute bytes.
struct Attrs {
    std::uint8_t top, bottom, left, right, face;
};
// Shade 3, background 7, foreground 0: MAIN's and ABOUT's buttons.
constexpr Attrs kRaised{0x3F, 0x30, 0x7F, 0x70, 0x70};
constexpr Attrs kPressed{0x30, 0x3F, 0x70, 0x7F, 0x73};

struct Button {
    std::string label;
    int row, col, height;
    rt::SHORT key;
    std::uint16_t keystroke;  // what the key puts into the BIOS buffer
};
// MAIN's four buttons on row 23.
const std::vector<Button> kMainButtons = {
    {"Change Font", 23, 33, 1, 2051, 0x3D00},
    {"Print Order Form", 23, 47, 1, 2054, 0x4000},
    {"About", 23, 66, 1, 2056, 0x4200},
    {"Done", 23, 74, 1, 2055, 0x4100},
};

void draw(MouseProgram& t, const Button& b) {
    K_BUTTON(*t.p.vtm, b.label, rt::SHORT(b.row), rt::SHORT(b.col), rt::SHORT(b.height), 3, 7, 0, b.key);
}

// The button as its tables describe it, over `s`: top edge, bottom edge, caps and face, the label on
// its text row. Cells off the screen are not there to paint.
void paint(Cells& s, const Button& b, Attrs a, std::uint8_t top = kEdgeTop, std::uint8_t bottom = kEdgeBottom) {
    const Painter p{s};
    const int w = int(b.label.size()) + 2;
    for (int c = b.col; c < b.col + w; ++c) p.put(b.row - 1, c, top, a.top);
    for (int c = b.col; c < b.col + w; ++c) p.put(b.row + b.height, c, bottom, a.bottom);
    for (int r = b.row; r < b.row + b.height; ++r) {
        p.put(r, b.col, kLeftCap, a.left);
        for (int c = b.col + 1; c < b.col + w - 1; ++c) p.put(r, c, ' ', a.face);
        p.put(r, b.col + w - 1, kRightCap, a.right);
    }
    if (b.height < 1) return;
    const int text_row = b.height > 1 ? b.row + b.height / 2 : b.row;
    p.text(text_row, b.col + 1, b.label, a.face);
}

// A program with the button edges set as CALLBASE sets them, over a busy screen.
struct Form : WidgetProgram {
    using WidgetProgram::WidgetProgram;
    // Did the button fire: its keystroke waits, the key code is "no key", the latch is empty.
    bool fired(const Button& b) {
        const auto keys = p.bios_keys();
        const bool typed = keys.size() == 1 && keys[0] == b.keystroke;
        if (typed) {
            EXPECT_EQ(p.rt->keycode(), rt::key::no_key) << b.label;
            EXPECT_TRUE(latch_empty()) << b.label;
        }
        return typed;
    }
};

TEST(KButton, MainsFourButtonsRaised) {
    Form t;
    for (const auto& b : kMainButtons) draw(t, b);
    Cells want = t.before;
    for (const auto& b : kMainButtons) paint(want, b, kRaised);
    EXPECT_EQ(snapshot(*t.p.rt), want);
    // Spot checks against the widths: "Change Font" covers 33-45, "Done" 74-79.
    EXPECT_EQ(t.p.rt->cell(23, 45), make_cell(222, 0x70));
    EXPECT_EQ(t.p.rt->cell(23, 47), make_cell(221, 0x7F));
    EXPECT_EQ(t.p.rt->cell(23, 79), make_cell(222, 0x70));
    EXPECT_EQ(t.p.rt->cell(22, 46), t.before[cell_index(22, 46)]) << "between two buttons";
    EXPECT_FALSE(t.p.rt->colour());
}

// A press held half a second on each button: the pressed look shows while it is held, then the key
// goes, and the button is raised again. The loop on the button sees the release in virtual time.
TEST(KButton, PressedWhileHeldThenRaisedAndFired) {
    for (const auto& b : kMainButtons) {
        Form t;
        t.move(b.row, b.col + 2);
        t.down();
        t.look_at(250);
        t.release_at(500);
        const pc::Micros start = t.now();
        draw(t, b);
        const pc::Micros held = t.now() - start;
        EXPECT_GE(held, MouseProgram::ms(500)) << b.label;
        EXPECT_LT(held, MouseProgram::ms(550)) << b.label;
        ASSERT_TRUE(t.seen) << b.label;
        Cells want = t.before;
        paint(want, b, kPressed);
        EXPECT_EQ(*t.seen, want) << b.label;
        want = t.before;
        paint(want, b, kRaised);
        EXPECT_EQ(snapshot(*t.p.rt), want) << b.label;
        EXPECT_TRUE(t.fired(b)) << b.label;
        EXPECT_FALSE(t.p.rt->colour()) << b.label;
    }
}

TEST(KButton, LabelRowByHeight) {
    struct Case {
        int height;
        int label_row;
    } cases[] = {{1, 10}, {2, 11}, {3, 11}, {4, 12}};
    for (const auto& c : cases) {
        Form t;
        const Button b{"Go", 10, 20, c.height, 257, 0};
        draw(t, b);
        Cells want = t.before;
        paint(want, b, kRaised);
        EXPECT_EQ(snapshot(*t.p.rt), want) << c.height;
        EXPECT_EQ(t.p.rt->cell(c.label_row, 21), make_cell('G', 0x70)) << c.height;
    }
}

TEST(KButton, EdgesAreBlankBeforeTheStartSetsThem) {
    MouseProgram t;
    busy_screen(*t.p.rt);
    Cells want = snapshot(*t.p.rt);
    const Button b{"Done", 14, 51, 1, 257, 0};
    draw(t, b);
    paint(want, b, kRaised, ' ', ' ');
    EXPECT_EQ(snapshot(*t.p.rt), want);
}

// The label's whole declared length counts: a STRING(8) holding "Done" makes a button 10 wide.
TEST(KButton, WidthIsTheDeclaredLength) {
    Form t;
    rt::String<8> label{"Done"};
    K_BUTTON(*t.p.vtm, label, 5, 10, 1, 3, 7, 0, 257);
    Cells want = t.before;
    paint(want, {"Done    ", 5, 10, 1, 257, 0}, kRaised);
    EXPECT_EQ(snapshot(*t.p.rt), want);
}

TEST(KButton, AColourInForceBeforeIsGoneAndNoneAfter) {
    Form t;
    t.p.rt->set_colour(14, 1);
    const Button& b = kMainButtons[2];
    draw(t, b);
    Cells want = t.before;
    paint(want, b, kRaised);
    EXPECT_EQ(snapshot(*t.p.rt), want);
    EXPECT_FALSE(t.p.rt->colour());
}

// Where and how the press came, and whether the button fires.
TEST(KButton, WhichPressesFire) {
    const Button& b = kMainButtons[0];  // "Change Font": row 23, columns 33-45
    struct Case {
        const char* name;
        int row, col;
        MouseButton button;
        bool held;  // still down when the button is drawn
        bool fires;
    } cases[] = {
        {"the top edge row", 22, 38, MouseButton::left, true, false},
        {"the bottom edge row", 24, 38, MouseButton::left, true, false},
        {"the left cap", 23, 33, MouseButton::left, true, true},
        {"the right cap", 23, 45, MouseButton::left, true, true},
        {"the face", 23, 40, MouseButton::left, true, true},
        {"right of the right cap", 23, 46, MouseButton::left, true, false},
        {"left of the left cap", 23, 32, MouseButton::left, true, false},
        {"released before the drawing", 23, 40, MouseButton::left, false, true},
        {"the middle button", 23, 40, MouseButton::middle, false, false},
        {"the right button", 23, 40, MouseButton::right, false, false},
    };
    for (const auto& c : cases) {
        Form t;
        bool pressed_look = false;
        t.host.every_poll = [&] { pressed_look = pressed_look || t.p.rt->cell(23, 40) == make_cell(' ', 0x73); };
        t.move(c.row, c.col);
        t.down(c.button);
        if (c.held)
            t.release_at(100);
        else
            t.up(c.button);
        draw(t, b);
        EXPECT_EQ(t.fired(b), c.fires) << c.name;
        EXPECT_EQ(pressed_look, c.fires && c.held) << c.name;
        Cells want = t.before;
        paint(want, b, kRaised);
        EXPECT_EQ(snapshot(*t.p.rt), want) << c.name;
    }
}

TEST(KButton, WithoutADriverItIsDrawnAndNeverFires) {
    Form t({.mouse = false});
    t.click(23, 40);
    draw(t, kMainButtons[0]);
    EXPECT_TRUE(t.p.bios_keys().empty());
    Cells want = t.before;
    paint(want, kMainButtons[0], kRaised);
    EXPECT_EQ(snapshot(*t.p.rt), want);
}

// A press that the idle procedure latched, and no widget cleared, fires on the next drawing; the
// button empties the latch, so a second drawing does not fire again.
TEST(KButton, AnOldLatchedPressFiresOnceOnly) {
    Form t;
    t.click(23, 70);
    ASSERT_EQ(t.p.modules().call_number("FFBTNPRS", {1}), 1);
    draw(t, kMainButtons[2]);
    EXPECT_TRUE(t.fired(kMainButtons[2]));
    draw(t, kMainButtons[2]);
    EXPECT_EQ(t.p.bios_keys().size(), 1u);
}

TEST(KButton, OfFourButtonsInOnePassOnlyTheOneHitFires) {
    for (const auto& hit : kMainButtons) {
        Form t;
        t.click(hit.row, hit.col + 1);
        for (const auto& b : kMainButtons) draw(t, b);
        EXPECT_TRUE(t.fired(hit)) << hit.label;
    }
}

// After a hit the form's next ACCEPT stays in the field it was in, and the key that arrives next is
// the button's: F3 as itself, F7 through the start-up alias, Enter through the key queue and the idle
// procedure (it has no keystroke of its own).
TEST(KButton, TheNextKeyReadIsTheButtons) {
    rt::ScreenDef screen;
    for (int r : {3, 4, 5}) screen.items.push_back(rt::EntryField{r, 3, {}, rt::Picture::none(), {}});
    struct Case {
        Button button;
        int read;
    } cases[] = {
        {kMainButtons[0], 2051},
        {kMainButtons[3], 279},
        {{"Done", 14, 51, 1, 257, 0}, 257},
    };
    for (const auto& c : cases) {
        Form t;
        t.p.rt->alias(2055, 279);
        t.p.rt->set_idle([&t] { VTM_IDLE(*t.p.vtm); }, 0);
        auto w = t.p.rt->open_screen(screen);
        t.p.rt->accept();
        t.p.rt->accept();
        ASSERT_EQ(t.p.rt->field(), 2);
        ASSERT_EQ(t.p.rt->list_pos(), 3);
        t.click(c.button.row, c.button.col + 1);
        draw(t, c.button);
        EXPECT_EQ(t.p.rt->keycode(), rt::key::no_key) << c.button.label;
        EXPECT_EQ(t.p.rt->list_pos(), 2) << c.button.label << ": the current field again";
        t.p.rt->ask();
        EXPECT_EQ(t.p.rt->keycode(), c.read) << c.button.label;
    }
}

// At row 1 the top edge falls off the screen; the face row stands there.
TEST(KButton, AtRowOne) {
    Form t;
    const Button b{"Top", 1, 5, 1, 257, 0};
    draw(t, b);
    Cells want = t.before;
    paint(want, b, kRaised);
    EXPECT_EQ(snapshot(*t.p.rt), want);
    EXPECT_EQ(t.p.rt->cell(1, 5), make_cell(221, 0x7F));
}

// An empty label is a button of two caps; a button without face rows is its edge rows alone, and
// cannot be hit. Nothing outside the button changes.
TEST(KButton, EmptyLabelAndNoFaceRows) {
    struct Case {
        Button button;
        bool hit;
    } cases[] = {
        {{"", 10, 20, 1, 2051, 0x3D00}, true},
        {{"OK", 10, 20, 0, 2051, 0x3D00}, false},
        {{"OK", 10, 20, -1, 2051, 0x3D00}, false},
        {{"", 10, 20, 0, 2051, 0x3D00}, false},
    };
    for (const auto& c : cases) {
        const std::string name = "'" + c.button.label + "' height " + std::to_string(c.button.height);
        Form t;
        t.click(10, 21);
        draw(t, c.button);
        Cells want = t.before;
        paint(want, c.button, kRaised);
        EXPECT_EQ(snapshot(*t.p.rt), want) << name;
        EXPECT_EQ(t.fired(c.button), c.hit) << name;
    }
}

// A window close while the button is held lets the button go: the drawing ends, and the program
// ends at its next wait.
TEST(KButton, AWindowCloseWhileHeld) {
    Form t;
    t.move(23, 40);
    t.down();
    t.close_at(200);
    const pc::Micros start = t.now();
    draw(t, kMainButtons[0]);
    EXPECT_LT(t.now() - start, MouseProgram::ms(250));
    EXPECT_FALSE(t.p.rt->colour());
    EXPECT_THROW(t.p.rt->ask(), rt::ProgramEnd);
}

}  // namespace
}  // namespace fw::test
