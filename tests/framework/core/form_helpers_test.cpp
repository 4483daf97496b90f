// STDALERTS, RADIOB, CHECKB and SEL on the test form.

#include <gtest/gtest.h>

#include <string>

#include "framework/core/form_fixture.h"
#include "framework/core/form_helpers.h"

namespace fw::test {
namespace {

using host::Scan;

// Only 256 and 262 give different answers with and without the flag. Many of the other codes are
// neighbours of alerted ones, such as 604 between 603 and 605, so a range armed one code too wide
// would show up.
TEST(StdAlerts, TheStandardSet) {
    struct Case {
        int code;
        bool without_flag, with_flag;
    } cases[] = {
        {255, false, false}, {256, false, true},  {257, false, false}, {258, false, false}, {259, false, false},
        {262, false, true},  {263, true, true},   {264, false, false}, {269, false, false}, {270, true, true},
        {271, false, false}, {276, false, false}, {277, true, true},   {282, true, true},   {283, false, false},
        {284, true, true},   {285, false, false}, {287, false, false}, {288, true, true},   {289, false, false},
        {290, true, true},   {562, true, true},   {603, true, true},   {604, false, false}, {605, true, true},
        {1085, true, true},  {2049, true, true},  {2060, true, true},  {9999, true, true},  {32, false, false},
        {126, false, false},
    };
    TestForm t;
    t.open();  // nothing selected yet: the next ACCEPT begins at field 1, one row high
    rt::BYTE flag = 0;
    STDALERTS(*t.p.vtm, rt::VarRef::of(flag));
    for (const auto& c : cases) EXPECT_EQ(t.p.rt->alerted(c.code), c.without_flag) << c.code << " without the flag";
    flag = 1;
    STDALERTS(*t.p.vtm, rt::VarRef::of(flag));
    for (const auto& c : cases) EXPECT_EQ(t.p.rt->alerted(c.code), c.with_flag) << c.code << " with the flag";
}

// The flag is any variable: true when a number is not 0 or a text is not blank.
TEST(StdAlerts, TheFlagIsAnyVariable) {
    rt::BYTE zero = 0, one = 1;
    rt::SHORT minus = -1;
    rt::REAL half = 0.5;
    // Text is tested for being blank and not for its numeric value, so "0" counts as true, and
    // leading blanks before the x do not matter.
    rt::String<3> blank{""}, text{"  x"}, digit_zero{"0"};
    struct Case {
        const char* name;
        rt::VarRef flag;
        bool esc;
    } cases[] = {{"BYTE 0", rt::VarRef::of(zero), false},          {"BYTE 1", rt::VarRef::of(one), true},
                 {"SHORT -1", rt::VarRef::of(minus), true},        {"REAL 0.5", rt::VarRef::of(half), true},
                 {"blank text", rt::VarRef::of(blank), false},      {"text", rt::VarRef::of(text), true},
                 {"the text \"0\"", rt::VarRef::of(digit_zero), true}};
    for (const auto& c : cases) {
        // The form is not opened, so only Esc is asked about; Up would also depend on the next
        // field.
        TestForm t;
        STDALERTS(*t.p.vtm, c.flag);
        EXPECT_EQ(t.p.rt->alerted(rt::key::esc), c.esc) << c.name;
    }
}

// Up is alerted only with the flag and a next field one row high; LIST_ROWS is that field's ROWS.
TEST(StdAlerts, UpByTheNextField) {
    // complete(f) makes f + 1 the next field: completing 12 puts the text field 13 next, and
    // completing 13 puts the picture-less field 14 next, whose ROWS is 0.
    struct Case {
        const char* name;
        int complete;  // the field completed last: the next one follows it; 0 nothing yet
        bool flag;
        bool up;
        int list_rows;
    } cases[] = {
        {"field 1 while nothing is selected", 0, true, true, 1},
        {"a text field next", kEntryField - 1, true, true, 1},
        {"a picture-less field next", kPlainField - 1, true, false, 0},
        {"a key-wait field next", kKeyWaitField - 1, true, true, 1},
        {"without the flag", kEntryField - 1, false, false, 77},
    };
    for (const auto& c : cases) {
        TestForm t;
        t.open();
        if (c.complete) t.complete(c.complete);
        // 77 is a value that no field here has as its ROWS. It survives only when the flag is off,
        // which shows that LIST_ROWS is then left alone.
        t.p.vtm->G.LIST_ROWS = 77;
        rt::BYTE flag = c.flag ? 1 : 0;
        STDALERTS(*t.p.vtm, rt::VarRef::of(flag));
        EXPECT_EQ(t.p.rt->alerted(rt::key::up), c.up) << c.name;
        EXPECT_EQ(t.p.vtm->G.LIST_ROWS, c.list_rows) << c.name;
    }
}

TEST(StdAlerts, AFirstFieldWithoutPictureIsNotOneRowHigh) {
    TestForm t;
    // A screen of its own is opened in place of the form's, because the form's field 1 has a
    // picture. Nothing is selected yet, so the picture-less field 1 is the next one.
    rt::ScreenDef def;
    def.items.push_back(rt::EntryField{3, 3, {}, rt::Picture::none(), {}});
    auto w = t.p.rt->open_screen(def);
    rt::BYTE flag = 1;
    STDALERTS(*t.p.vtm, rt::VarRef::of(flag));
    EXPECT_FALSE(t.p.rt->alerted(rt::key::up));
    EXPECT_EQ(t.p.vtm->G.LIST_ROWS, 0);
}

// The set replaces what was armed, and leaves room for seven more ranges with Esc and Up in it.
TEST(StdAlerts, ReplacesWhatWasArmedAndLeavesSevenSlots) {
    TestForm t;
    // Open, with nothing completed, so that field 1 comes next and Up is armed as well as Esc.
    t.open();
    t.p.rt->alert(32);
    rt::BYTE flag = 1;
    STDALERTS(*t.p.vtm, rt::VarRef::of(flag));
    EXPECT_FALSE(t.p.rt->alerted(32));
    // Eight requests for seven free slots. Neighbouring codes are not merged into one range: if 33
    // to 40 shared a slot, 40 would be alerted too.
    for (int k = 33; k <= 40; ++k) t.p.rt->alert(k);
    for (int k = 33; k <= 39; ++k) EXPECT_TRUE(t.p.rt->alerted(k)) << k;
    EXPECT_FALSE(t.p.rt->alerted(40)) << "the eighth finds no slot";
}

// Through ACCEPT in a text field: the mouse-click key and F1 (aliased to 9999 as the start-up does)
// end the field; Esc, without the flag, is the field's and does not.
TEST(StdAlerts, KeysThatEndATextField) {
    struct Case {
        const char* name;
        std::vector<std::pair<Scan, host::Mods>> keys;
        int keycode;
    } cases[] = {
        {"Alt-=", {{Scan::equals, host::Mods{.lalt = true}}}, 1085},
        {"F1", {{Scan::f1, {}}}, 9999},
        {"Esc, then Enter", {{Scan::esc, {}}, {Scan::enter, {}}}, 257},
    };
    for (const auto& c : cases) {
        TestForm t;
        t.p.rt->alias(2049, 9999);
        t.open();
        rt::BYTE flag = 0;
        STDALERTS(*t.p.vtm, rt::VarRef::of(flag));
        long at = 10;
        // The keys are scheduled before ACCEPT is called, since ACCEPT does not return until one
        // of them ends the field. The first comes at 60 ms and a second at 110 ms. In the Esc case
        // the resulting 257 shows that the field went on after Esc and was ended by Enter.
        for (const auto& [scan, mods] : c.keys) t.key_at(at += 50, scan, mods);
        t.close_at(5000);  // a guard: a wait that never ends fails instead
        t.p.rt->accept();
        EXPECT_EQ(t.p.rt->field(), 1) << c.name;
        EXPECT_EQ(t.p.rt->keycode(), c.keycode) << c.name;
    }
}

// What RADIOB does, from the state the form leaves it in.
TEST(Radiob, Cases) {
    // A field given beats the clicked field, and with neither of them RADIOB changes nothing;
    // kCurrentField counts as no field. An omitted value stores "1", while an empty value is a
    // real one and leaves the option blank after the whole group has been cleared.
    struct Case {
        const char* name;
        rt::SHORT clicked;
        std::optional<std::string_view> value;
        rt::SHORT field;
        std::string flags;  // FLAG1..FLAG10 afterwards (FLAG3 is the option)
        int selected;       // LIST_POS afterwards
        rt::BYTE handled;
    } cases[] = {
        {"no click, no field", 0, std::nullopt, 0, "1     1   ", 3, 0},
        {"a click to come back to field 5", 5, std::nullopt, 0, "  1       ", 5, 1},
        {"a field given wins", 5, std::nullopt, 9, "  1       ", 9, 1},
        {"a field given, no click", 0, std::nullopt, 9, "  1       ", 9, 1},
        {"a value given", 5, "X", 0, "  X       ", 5, 1},
        {"an empty value", 5, "", 0, "          ", 5, 1},
        {"the current-field reference", 0, std::nullopt, rt::kCurrentField, "1     1   ", 3, 0},
    };
    for (const auto& c : cases) {
        TestForm t;
        // Two flags are on before the form opens, so both the clearing of the group and its
        // redisplay can be seen. Completing field 2 makes 3 the next field, and LIST_POS 3
        // therefore means that RADIOB selected nothing.
        t.flag(1) = "1";
        t.flag(7) = "1";
        t.open();
        t.complete(2);
        // Taken right before the call, so any difference found later comes from RADIOB.
        const Cells shown = snapshot(*t.p.rt);
        auto& G = t.p.vtm->G;
        G.CLICKED_FIELD = c.clicked;
        RADIOB(*t.p.vtm, t.flags_group(), rt::VarRef::of(t.flag(3)), c.value, c.field);
        EXPECT_EQ(t.flags_text(), c.flags) << c.name;
        EXPECT_EQ(t.p.rt->list_pos(), c.selected) << c.name;
        EXPECT_EQ(G.EVENT_HANDLED, c.handled) << c.name;
        // The click is used up even when another field was given, so a later call cannot act on it
        // again.
        EXPECT_EQ(G.CLICKED_FIELD, 0) << c.name;
        if (c.handled) {
            // Column 50 + i shows flag i + 1: with the third flag set, the 1 stands in column 52.
            for (int i = 0; i < 10; ++i)
                EXPECT_EQ(t.p.rt->cell(14, 50 + i), make_cell(std::uint8_t(c.flags[std::size_t(i)]), kFormColour))
                    << c.name << ": the flags field redisplayed, column " << 50 + i;
        } else {
            EXPECT_EQ(snapshot(*t.p.rt), shown) << c.name << ": nothing redisplayed";
        }
    }
}

// The group's numbers go to 0 with its texts blank, and a numeric option becomes the number 1.
TEST(Radiob, AGroupWithANumberInIt) {
    // The number lies between two texts, at bytes 1 and 2. Filling the group with blanks bytewise
    // would leave 2020h, which is 8224, in it, so each field has to be cleared according to its
    // kind.
    static constexpr rt::FieldDef kLayout[] = {
        {"G", rt::Kind::group, 0, 4},
        {"G:A", rt::Kind::text, 0, 1},
        {"G:N", rt::Kind::short_, 1, 2},
        {"G:B", rt::Kind::text, 3, 1},
    };
    TestForm t;
    rt::Record rec{4, kLayout};
    rec.text(1) = "1";
    rec.field(2).assign(7.0);
    rec.text(3) = "1";
    t.p.vtm->G.CLICKED_FIELD = 5;
    RADIOB(*t.p.vtm, {rec, 0}, rec.field(2));
    EXPECT_EQ(rec.field(2).number(), 1);
    EXPECT_EQ(rec.text(1).view(), " ");
    EXPECT_EQ(rec.text(3).view(), " ");
    // The click is set again because the first call consumed it. This time the text is chosen, and
    // the number falls from 1 back to 0.
    t.p.vtm->G.CLICKED_FIELD = 5;
    RADIOB(*t.p.vtm, {rec, 0}, rec.field(1));
    EXPECT_EQ(rec.field(2).number(), 0);
    EXPECT_EQ(rec.text(1).view(), "1");
}

TEST(Checkb, TogglesOnAClick) {
    // These variables live outside the loops, so the second click starts from the result of the
    // first. The number goes 0, 1, 0. "Y  " equals the value "Y" once trailing blanks are dropped,
    // so its first click clears it and the second sets it.
    rt::String<3> text{""};
    rt::String<3> y_blanks{"Y  "};
    rt::SHORT number = 0;
    struct Case {
        const char* name;
        rt::VarRef option;
        std::optional<std::string_view> value;
        std::string first, second;  // the option after each of two clicks
    } cases[] = {
        {"a text option, value omitted", rt::VarRef::of(text), std::nullopt, "1", ""},
        {"a numeric option", rt::VarRef::of(number), std::nullopt, "1", "0"},
        {"a value given, trailing blanks not counted", rt::VarRef::of(y_blanks), "Y", "", "Y"},
    };
    for (const auto& c : cases) {
        TestForm t;
        t.open();
        for (const std::string& want : {c.first, c.second}) {
            // Both are set before each click: CHECKB zeroes CLICKED_FIELD, and an EVENT_HANDLED
            // left at 1 would hide a second call that failed to set it.
            t.p.vtm->G.CLICKED_FIELD = 5;
            t.p.vtm->G.EVENT_HANDLED = 0;
            CHECKB(*t.p.vtm, c.option, c.value);
            // The three-character text is padded with blanks, so it is clipped before the
            // comparison.
            EXPECT_EQ(rt::clip(c.option.text()), want) << c.name;
            EXPECT_EQ(t.p.rt->list_pos(), 5) << c.name;
            EXPECT_EQ(t.p.vtm->G.EVENT_HANDLED, 1) << c.name;
            EXPECT_EQ(t.p.vtm->G.CLICKED_FIELD, 0) << c.name;
        }
    }
}

TEST(Checkb, NoClickNoFieldChangesNothingAndAFieldGivenWins) {
    TestForm t;
    t.open();
    t.complete(2);
    t.flag(4) = "1";
    const Cells shown = snapshot(*t.p.rt);
    CHECKB(*t.p.vtm, rt::VarRef::of(t.flag(4)));
    EXPECT_EQ(t.flag(4).view(), "1");
    EXPECT_EQ(snapshot(*t.p.rt), shown);
    // Field 3 merely follows the completed field 2, so CHECKB has selected nothing. In the second
    // call the given field 11 wins over the clicked field 5.
    EXPECT_EQ(t.p.rt->list_pos(), 3);
    t.p.vtm->G.CLICKED_FIELD = 5;
    CHECKB(*t.p.vtm, rt::VarRef::of(t.flag(4)), std::nullopt, 11);
    EXPECT_EQ(t.flag(4).view(), " ");
    EXPECT_EQ(t.p.rt->list_pos(), 11);
    EXPECT_EQ(t.p.rt->cell(14, 53), make_cell(' ', kFormColour)) << "redisplayed";
}

// The third argument of SEL decides first: 0 selects the first field given, 6, and 1 the second,
// 9, whichever way the direction points. With 2 neither is selected, and field 3 stays next after
// the completed field 2. Only when the argument is omitted does NAV_DIRECTION choose, 0 for the
// first and 1 for the second.
TEST(Sel, ByDirection) {
    struct Case {
        std::optional<rt::SHORT> which;
        rt::BYTE direction;
        int selected;
    } cases[] = {
        {0, 0, 6}, {0, 1, 6}, {1, 0, 9}, {1, 1, 9}, {2, 0, 3}, {2, 1, 3}, {std::nullopt, 0, 6}, {std::nullopt, 1, 9},
    };
    for (const auto& c : cases) {
        TestForm t;
        t.open();
        t.complete(2);
        t.p.vtm->G.NAV_DIRECTION = c.direction;
        SEL(*t.p.vtm, 6, 9, c.which);
        EXPECT_EQ(t.p.rt->list_pos(), c.selected) << (c.which ? std::to_string(*c.which) : "omitted") << " going "
                                                  << int(c.direction);
    }
}

}  // namespace
}  // namespace fw::test
