// CKFIELDS, GETICONS and F_KEY_TEST on the test form, with the press latched through the emulated
// mouse driver; the click on an option end to end through ACCEPT, the idle procedure, STDALERTS and
// RADIOB.

#include <gtest/gtest.h>

#include <string>

#include "framework/core/form_fixture.h"
#include "framework/core/form_helpers.h"
#include "framework/core/hit_tests.h"
#include "framework/core/vtm_idle.h"
#include "framework/widgets/k_button.h"

namespace fw::test {
namespace {

using host::Scan;

TEST(CkFields, WhereTheLatchedPressFalls) {
    constexpr rt::BYTE L = 1;
    struct Case {
        const char* name;
        int row, col;
        rt::BYTE event;
        int mouse_field, selected;
        rt::SHORT clicked, keycode;
        rt::BYTE handled;
    } cases[] = {
        // No left event: only MOUSE_FIELD goes to 0; CLICKED_FIELD keeps its 7.
        {"right button event", 5, 40, 2, 0, 2, 7, 1085, 0},
        {"middle button event", 5, 40, 3, 0, 2, 7, 1085, 0},
        {"no event", 5, 40, 0, 0, 2, 7, 1085, 0},
        {"no event since the start", 5, 40, 255, 0, 2, 7, 1085, 0},
        // Option fields: the 10 label columns right of the marker.
        {"the marker cell", 5, 35, L, 0, 2, 0, 1085, 0},
        {"marker + 1", 5, 36, L, 0, 4, 1, 257, 1},
        {"marker + 10", 5, 45, L, 0, 4, 1, 257, 1},
        {"marker + 11", 5, 46, L, 0, 2, 0, 1085, 0},
        {"the first palette line", 3, 40, L, 0, 2, 1, 257, 1},
        {"the last palette line", 12, 40, L, 0, 11, 1, 257, 1},
        // Ordinary fields: their rows and their width plus 10 columns.
        {"the flags field", 14, 55, L, 12, 12, 0, 1085, 1},
        {"the flags field's last column", 14, 69, L, 12, 12, 0, 1085, 1},
        {"past the flags field", 14, 70, L, 0, 2, 0, 1085, 0},
        {"a text field alone", 15, 7, L, 13, 13, 0, 1085, 1},
        {"the higher of two fields", 15, 12, L, 14, 14, 0, 1085, 1},
        {"below a picture-less field", 16, 12, L, 0, 2, 0, 1085, 0},
        {"a key-wait field's last column", 19, 24, L, 15, 15, 0, 1085, 1},
        {"past the key-wait field", 19, 25, L, 0, 2, 0, 1085, 0},
        {"a cell shared with the last field", 19, 13, L, 15, 15, 0, 1085, 1},
        {"the first field", 2, 6, L, 0, 2, 0, 1085, 0},
    };
    for (const auto& c : cases) {
        TestForm t;
        t.open();
        t.complete(1);
        auto& G = t.p.vtm->G;
        t.p.rt->set_keycode(1085);
        G.CLICKED_FIELD = 7;
        G.MOUSE_FIELD = 9;
        G.EVENT_HANDLED = 0;
        G.BUTTON_EVENT = c.event;
        t.click(c.row, c.col);
        CKFIELDS(*t.p.vtm);
        EXPECT_EQ(G.MOUSE_FIELD, c.mouse_field) << c.name;
        EXPECT_EQ(t.p.rt->list_pos(), c.selected) << c.name;
        EXPECT_EQ(G.CLICKED_FIELD, c.clicked) << c.name;
        EXPECT_EQ(t.p.rt->keycode(), c.keycode) << c.name;
        EXPECT_EQ(G.EVENT_HANDLED, c.handled) << c.name;
        EXPECT_EQ(t.p.rt->field(), 1) << c.name;
    }
}

TEST(CkFields, AMissLeavesEventHandledAsItWas) {
    for (const rt::BYTE before : {rt::BYTE{0}, rt::BYTE{1}}) {
        TestForm t;
        t.open();
        t.p.vtm->G.EVENT_HANDLED = before;
        t.p.vtm->G.BUTTON_EVENT = 1;
        t.click(24, 70);
        CKFIELDS(*t.p.vtm);
        EXPECT_EQ(t.p.vtm->G.EVENT_HANDLED, before);
        EXPECT_EQ(t.p.vtm->G.FIELD_HIT, 0);
    }
}

// The field to come back to: the current field, the one after it when the option field is itself
// current, and 0 before any ACCEPT completed a field.
TEST(CkFields, ClickedFieldIsWhereToComeBack) {
    struct Case {
        const char* name;
        int current;  // 0: no ACCEPT yet
        rt::SHORT clicked;
    } cases[] = {{"from the entry field", kEntryField, kEntryField},
                 {"from the option field itself", 4, 5},
                 {"from another option field", 9, 9},
                 {"before any ACCEPT", 0, 0}};
    for (const auto& c : cases) {
        TestForm t;
        t.open();
        if (c.current) t.complete(c.current);
        t.p.vtm->G.BUTTON_EVENT = 1;
        t.click(5, 40);
        CKFIELDS(*t.p.vtm);
        EXPECT_EQ(t.p.vtm->G.CLICKED_FIELD, c.clicked) << c.name;
        EXPECT_EQ(t.p.rt->list_pos(), 4) << c.name;
    }
}

// The field being edited keeps what the user typed: UPDATE stores its screen text (and for an
// ordinary hit DISPLAY shows it again) before the selection moves.
TEST(CkFields, TheCurrentFieldsTextIsStored) {
    for (const auto& [row, col] : {std::pair{5, 40}, std::pair{14, 52}}) {
        TestForm t;
        t.open();
        t.complete(kEntryField);
        t.label(15, 5, "typed", -1, kFormColour);
        t.p.vtm->G.BUTTON_EVENT = 1;
        t.click(row, col);
        CKFIELDS(*t.p.vtm);
        EXPECT_EQ(t.entry.view(), "typed") << row;
        EXPECT_EQ(t.p.rt->cell(15, 9), make_cell('d', kFormColour)) << row;
    }
}

TEST(CkFields, ASecondCallFindsTheSameCellAndTheLatchStays) {
    TestForm t;
    t.open();
    t.complete(1);
    t.p.vtm->G.BUTTON_EVENT = 1;
    t.click(7, 44);
    CKFIELDS(*t.p.vtm);
    const int first = t.p.rt->list_pos();
    t.p.rt->select(1);
    CKFIELDS(*t.p.vtm);
    EXPECT_EQ(first, 6);
    EXPECT_EQ(t.p.rt->list_pos(), 6);
    EXPECT_EQ(t.p.vtm->G.CLICKED_FIELD, 1);
    EXPECT_FALSE(t.latch_empty());
}

TEST(CkFields, FewerThanThreeFieldsOrNoScreenTestNothing) {
    TestForm t;
    rt::ScreenDef two;
    two.items.push_back(rt::EntryField{5, 5, {}, rt::Picture::text(5), {}});
    two.items.push_back(rt::EntryField{6, 5, {}, rt::Picture::text(5), {}});
    t.p.vtm->G.BUTTON_EVENT = 1;
    t.click(5, 6);
    CKFIELDS(*t.p.vtm);
    EXPECT_EQ(t.p.vtm->G.EVENT_HANDLED, 0) << "no screen";
    auto w = t.p.rt->open_screen(two);
    CKFIELDS(*t.p.vtm);
    EXPECT_EQ(t.p.vtm->G.EVENT_HANDLED, 0) << "two fields";
    EXPECT_EQ(t.p.rt->list_pos(), 0);
}

// The whole path of a click on an option's label while ACCEPT waits in a text field: the idle
// procedure turns the press into 1085, which STDALERTS has alerted, so the field ends; CKFIELDS
// selects the option field and sets Enter; the field loop restarts; ACCEPT completes the marker and
// RADIOB sets the option; the next ACCEPT waits where the user was.
struct FormLoop {
    explicit FormLoop(TestForm& form) : t(form) {}

    // Runs the loop until ACCEPT returns from the first field with Enter.
    void run() {
        auto& G = t.p.vtm->G;
        auto& rt = *t.p.rt;
        rt::BYTE no_escape = 0;
        for (int pass = 0; pass < 50; ++pass) {
            G.EVENT_HANDLED = 0;
            STDALERTS(*t.p.vtm, rt::VarRef::of(no_escape));
            rt.accept();
            if (G.BUTTON_EVENT == G.BUTTON_LEFT) {
                CKFIELDS(*t.p.vtm);
                G.BUTTON_EVENT = G.NO_BUTTON;
            }
            if (G.EVENT_HANDLED) continue;
            const int f = rt.field();
            if (f >= kFirstOption && f < kFirstOption + kOptions) {
                RADIOB(*t.p.vtm, t.flags_group(), rt::VarRef::of(t.flag(f - 1)));
                after_radiob.push_back({f, G.EVENT_HANDLED, rt.list_pos(), t.flags_text()});
                continue;
            }
            if (f == 1 && rt.keycode() == rt::key::enter) return;
        }
        ADD_FAILURE() << "the loop did not come back to field 1";
    }

    struct AfterRadiob {
        int field;
        rt::BYTE handled;
        int selected;
        std::string flags;
    };
    TestForm& t;
    std::vector<AfterRadiob> after_radiob;
};

TEST(CkFields, AClickOnAnOptionEndToEnd) {
    TestForm t;
    t.p.rt->set_idle([&t] { VTM_IDLE(*t.p.vtm); }, 0);
    t.flag(1) = "1";
    t.flag(7) = "1";
    t.open();
    t.host.at(t.now() + MouseProgram::ms(100), [&t] { t.click(5, 41); });  // the third option, field 4
    t.key_at(300, Scan::enter);
    FormLoop loop(t);
    loop.run();
    ASSERT_EQ(loop.after_radiob.size(), 1u);
    EXPECT_EQ(loop.after_radiob[0].field, 4);
    EXPECT_EQ(loop.after_radiob[0].handled, 1);
    EXPECT_EQ(loop.after_radiob[0].selected, 1) << "back in the field the user was in";
    EXPECT_EQ(t.flags_text(), "  1       ");
    for (int c = 0; c < 10; ++c)
        EXPECT_EQ(t.p.rt->cell(14, 50 + c), make_cell(c == 2 ? '1' : ' ', kFormColour)) << "redisplayed, column " << c;
    EXPECT_EQ(t.p.vtm->G.CLICKED_FIELD, 0);
}

// The option field itself current when the click comes: the form goes on at the field after it.
TEST(CkFields, AClickOnTheCurrentOptionGoesOnAfterIt) {
    TestForm t;
    t.open();
    t.complete(4);
    t.click(5, 38);
    VTM_IDLE(*t.p.vtm);  // as while ACCEPT waited: the new press becomes the mouse-click key
    ASSERT_EQ(t.p.vtm->G.BUTTON_EVENT, t.p.vtm->G.BUTTON_LEFT);
    CKFIELDS(*t.p.vtm);
    EXPECT_EQ(t.p.vtm->G.CLICKED_FIELD, 5);
    t.p.rt->accept();
    ASSERT_EQ(t.p.rt->field(), 4);
    EXPECT_EQ(t.p.rt->keycode(), rt::key::enter);
    RADIOB(*t.p.vtm, t.flags_group(), rt::VarRef::of(t.flag(3)));
    EXPECT_EQ(t.p.rt->list_pos(), 5);
    EXPECT_EQ(t.flags_text(), "  1       ");
}

// GETICONS on labels written for the test at row 21, column 20, black on grey with the hot letter
// red, on the form's blue; the press on the label's first character.
TEST(GetIcons, LabelsAndTheirKeys) {
    struct Case {
        const char* name;
        std::string label;
        int hot;  // the character in the hot colour, -1 none
        rt::SHORT keycode;
        rt::BYTE handled;
    } cases[] = {
        {"a hot letter", "Save", 0, 1107, 0},
        {"a hot digit", "Item 2", 5, 1074, 0},
        {"one character", "S", 0, 1085, 1},
        {"one character among blanks", " S  ", 1, 1085, 1},
        {"a question mark alone", "?", -1, 1085, 1},
        {"a hot letter and \xAF", "Save\xAF", 0, 1107, 1},
        {"a hot letter and ?", "Save?", 0, 1107, 1},
        {"a hot letter and :", "Save:", 0, 1107, 1},
        {"a hot letter and 17h", "Save\x17", 0, 1107, 1},
        {"a hot letter and 19h", "Save\x19", 0, 1107, 1},
        {"no hot letter", "Save", -1, 1085, 1},
    };
    for (const auto& c : cases) {
        TestForm t;
        t.open();
        t.complete(1);
        t.label(21, 20, c.label, c.hot);
        t.p.rt->set_keycode(1085);
        t.p.vtm->G.EVENT_HANDLED = 1;
        t.click(21, c.label.front() == ' ' ? 21 : 20);
        GETICONS(*t.p.vtm, "F");
        EXPECT_EQ(t.p.rt->keycode(), c.keycode) << c.name;
        EXPECT_EQ(t.p.vtm->G.EVENT_HANDLED, c.handled) << c.name;
    }
}

// A press inside the selected field is the field's, not a label's: field 1 when nothing is selected
// yet. With no field at all the label counts.
TEST(GetIcons, APressInTheSelectedField) {
    struct Case {
        const char* name;
        int complete;      // the field ACCEPT completed last; 0 none (LIST_POS 0)
        int row, col;      // where the two-colour label "Save" stands and is pressed
        bool screen;       // the form is open
        rt::SHORT keycode;
    } cases[] = {
        {"in the selected entry field", kEntryField - 1, 15, 5, true, 1085},
        {"in the entry field, another selected", kEntryField, 15, 5, true, 1107},
        {"in field 1 while nothing is selected", 0, 2, 5, true, 1085},
        {"elsewhere while nothing is selected", 0, 21, 20, true, 1107},
        {"in field 1 once field 2 is selected", 1, 2, 5, true, 1107},
        {"no screen", 0, 21, 20, false, 1107},
    };
    for (const auto& c : cases) {
        TestForm t;
        if (c.screen) t.open();
        if (c.complete) t.complete(c.complete);
        t.label(c.row, c.col, "Save", 0);
        t.p.rt->set_keycode(1085);
        t.click(c.row, c.col + 1);
        GETICONS(*t.p.vtm, "F");
        EXPECT_EQ(t.p.rt->keycode(), c.keycode) << c.name;
    }
}

TEST(FKeyTest, F1ShowsHelp) {
    TestForm t;
    t.open();
    t.label(21, 20, "F1   ");
    t.click(21, 20);
    bool help_shown = false;
    t.host.every_poll = [&] {
        for (int r = 1; r <= 25 && !help_shown; ++r)
            for (int c = 1; c <= 77; ++c)
                if (rt::String<4>{std::string{char(t.p.rt->cell(r, c)), char(t.p.rt->cell(r, c + 1)),
                                              char(t.p.rt->cell(r, c + 2)), char(t.p.rt->cell(r, c + 3))}} == "HELP")
                    help_shown = true;
    };
    t.key_at(200, Scan::esc);
    t.close_at(5000);  // a guard: a wait that never ends fails instead
    F_KEY_TEST(*t.p.vtm);
    EXPECT_TRUE(help_shown);
    EXPECT_EQ(t.p.vtm->G.EVENT_HANDLED, 1);
    EXPECT_TRUE(t.latch_empty());
}

TEST(FKeyTest, FunctionKeyLabels) {
    struct Case {
        std::string label;
        int read;  // 0: nothing happens
    } cases[] = {{"F2", 2050}, {"F3", 2051}, {"F4", 2052}, {"F5", 2053}, {"F6", 2054}, {"F7", 2055},
                 {"F8", 2056}, {"F9", 2057}, {"F10", 2058}, {"F1 Help", 0}, {"F11", 0}, {"F", 0}};
    for (const auto& c : cases) {
        TestForm t;
        t.open();
        t.label(21, 20, c.label);
        t.click(21, 20);
        F_KEY_TEST(*t.p.vtm);
        EXPECT_EQ(t.p.vtm->G.EVENT_HANDLED, 0) << c.label;
        if (c.read == 0) {
            EXPECT_TRUE(t.p.bios_keys().empty()) << c.label;
            continue;
        }
        ASSERT_EQ(t.p.bios_keys().size(), 1u) << c.label;
        t.p.rt->ask();
        EXPECT_EQ(t.p.rt->keycode(), c.read) << c.label;
    }
}

TEST(AftEnt, ChangesNothing) {
    TestForm t;
    t.open();
    t.complete(3);
    const Cells before = snapshot(*t.p.rt);
    AFTENT(*t.p.vtm);
    EXPECT_EQ(snapshot(*t.p.rt), before);
    EXPECT_EQ(t.p.rt->list_pos(), 4);
}

}  // namespace
}  // namespace fw::test
