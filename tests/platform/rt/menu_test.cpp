/*
 * Checks how a menu field in a form draws its options, moves between them, runs its option
 * procedure and completes. The fixture builds the form and logs each procedure call in calls and
 * choices. accept() returns only once a completing key arrives, so several tests push the next
 * keystroke from on_call, which runs inside the option procedure: each option reached supplies the
 * key that leaves it. Other tests push their keys beforehand or from the idle procedure, and all
 * then compare the log, the screen or the run time's state.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "rt_fixture.h"

namespace rt::test {
namespace {

// Keystrokes in BIOS form: scan code in the high byte, character in the low byte, 0 for a key
// without one. Tab and Shift-Tab share a scan code and differ only in the low byte.
constexpr std::uint16_t kUp = 0x4800, kDown = 0x5000, kLeft = 0x4B00, kRight = 0x4D00, kTab = 0x0F09,
                        kShiftTab = 0x0F00, kEnter = 0x1C0D, kEsc = 0x011B, kF3 = 0x3D00;
// The four values differ, so a cell drawn in the wrong state, or a hot character drawn as plain
// text, cannot pass by chance.
constexpr std::uint8_t kNormal = 0x17, kHotNormal = 0x1E, kCurrent = 0x71, kHotCurrent = 0x74;

// A window at (5, 11) with a key-wait field, a menu of three options and a second key-wait field.
class MenuTest : public RtTest {
protected:
    MenuTest() {
        MenuField menu;
        // Places count from 1 inside the window: Open at (2, 3) lands on screen row 5 + 2 - 1 = 6,
        // column 11 + 3 - 1 = 13. The last number is the hot character's place in the text, so 2
        // picks the X of eXit.
        menu.options = {{2, 3, "Open", 1}, {2, 10, "Save", 1}, {3, 3, "eXit", 2}};
        menu.normal = kNormal;
        menu.hot_normal = kHotNormal;
        menu.current = kCurrent;
        menu.hot_current = kHotCurrent;
        // Logs before it calls on_call, so a test's hook already finds the current call counted in
        // choices. Tests that push their keys another way leave on_call empty, hence the check.
        menu.option_proc = [this] {
            calls.push_back({rt->row(), rt->col()});
            choices.push_back(rt->choice());
            if (on_call) on_call();
        };
        form.items = {KeyWaitField{1, 1, std::nullopt, "."}, std::move(menu), KeyWaitField{4, 1, std::nullopt, ","}};
    }
    // Opens the form and accepts the menu (field 2) once.
    Window open_and_accept() {
        Window w = rt->open_screen(form);
        rt->select(2);
        rt->accept();
        return w;
    }
    // Row, column and attributes of option k (1-3) on the screen: text colour of its first non-hot
    // cell and colour of its hot cell.
    std::pair<std::uint8_t, std::uint8_t> looks(int k) const {
        // Option 1 has its hot character first, so its text colour is read at column 14 and its
        // hot colour at 13; option 3 has it second, so the two are read at 13 and 14.
        static constexpr int kRow[] = {6, 6, 7}, kCol[] = {13, 20, 13}, kHot[] = {1, 1, 2};
        const int r = kRow[k - 1], c = kCol[k - 1], h = kHot[k - 1];
        return {attr(r, c + (h == 1 ? 1 : 0)), attr(r, c + h - 1)};
    }

    ScreenDef form = window_def(6, 30, 5, 11, 0x07, true);
    std::vector<std::pair<int, int>> calls;  // ROW(), COL() at each option procedure call
    std::vector<int> choices;
    std::function<void()> on_call;
};

TEST_F(MenuTest, OpensWithEveryOptionInTheNormalColours) {
    EXPECT_EQ(rt->choice(), 0);
    Window w = rt->open_screen(form);
    EXPECT_EQ(rt->choice(), 0);
    EXPECT_EQ(text(6, 13, 4), "Open");
    EXPECT_EQ(text(6, 20, 4), "Save");
    EXPECT_EQ(text(7, 13, 4), "eXit");
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(looks(k), std::pair(kNormal, kHotNormal)) << k;
    EXPECT_EQ(rt->list_count(), 3);
    EXPECT_EQ(rt->rows(2), 1);
    EXPECT_EQ(rt->cols(2), 4);
    EXPECT_EQ(rt->row(2), 6);
    EXPECT_EQ(rt->col(2), 13);
}

TEST_F(MenuTest, MoveKeysStepAndWrapAndEnterCompletes) {
    // Each key, then the option current after it; the first ACCEPT begins at option 1.
    const std::vector<std::pair<std::uint16_t, int>> moves = {
        {kDown, 2}, {kRight, 3}, {kTab, 1}, {kShiftTab, 3}, {kUp, 2}, {kLeft, 1}, {kLeft, 3}, {kDown, 1}};
    // Counts the keys pushed so far. The first call comes from entering the menu, before any move,
    // so it has nothing to compare.
    std::size_t step = 0;
    on_call = [&] {
        if (step > 0) {
            EXPECT_EQ(rt->choice(), moves[step - 1].second) << "after move " << step;
        }
        // The increment makes moves[step - 1] the move that led to the next call. Eight moves and
        // the entry give nine calls, the last of which pushes Enter.
        push(step < moves.size() ? moves[step++].first : kEnter);
    };
    Window w = open_and_accept();
    EXPECT_EQ(choices, (std::vector<int>{1, 2, 3, 1, 3, 2, 1, 3, 1}));
    EXPECT_EQ(rt->choice(), 1);
    EXPECT_EQ(rt->keycode(), key::enter);
    EXPECT_EQ(rt->field(), 2);
    EXPECT_EQ(rt->list_pos(), 3);
}

TEST_F(MenuTest, OptionProcedureRunsWithThePositionOnTheHotCharacter) {
    int n = 0;
    on_call = [&] { push(++n < 3 ? kDown : kEnter); };
    Window w = open_and_accept();
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{6, 13}, {6, 20}, {7, 14}}));
    // The cursor stands there too (page 0: column - 1, then row - 1).
    EXPECT_EQ(m.mem().read8(pc::bda::at(pc::bda::kCursorPos)), 13);
    EXPECT_EQ(m.mem().read8(pc::bda::at(pc::bda::kCursorPos + 1)), 6);
}

TEST_F(MenuTest, BothOptionsAreRedrawnBeforeTheProcedureRuns) {
    std::vector<std::pair<std::uint8_t, std::uint8_t>> left, reached;
    int n = 0;
    // On entry n is the number of the option just left, 0 at first, and n + 1 the one reached.
    // Both are read before ++n; reading them after accept() would miss a late redraw.
    on_call = [&] {
        if (n > 0) left.push_back(looks(n));
        reached.push_back(looks(n + 1));
        push(++n < 3 ? kDown : kEnter);
    };
    Window w = open_and_accept();
    const std::pair normal{kNormal, kHotNormal}, current{kCurrent, kHotCurrent};
    EXPECT_EQ(left, (std::vector{normal, normal}));
    EXPECT_EQ(reached, (std::vector{current, current, current}));
    // After ACCEPT the current option stays drawn current.
    EXPECT_EQ(looks(3), current);
    EXPECT_EQ(looks(1), normal);
}

TEST_F(MenuTest, NextAcceptBeginsAtTheKeptOption) {
    // The first call moves on to option 2. By the second accept() choices has grown past 1, so its
    // single call pushes Enter at once.
    on_call = [&] { push(choices.size() == 1 ? kRight : kEnter); };
    Window w = open_and_accept();
    EXPECT_EQ(rt->choice(), 2);
    rt->select(2);
    rt->accept();
    EXPECT_EQ(choices, (std::vector<int>{1, 2, 2}));
    EXPECT_EQ(rt->choice(), 2);
}

TEST_F(MenuTest, CompletingKeys) {
    struct Case {
        const char* name;
        std::uint16_t keystroke;
        int keycode;
        int choice;
    };
    const Case cases[] = {
        {"Enter", kEnter, key::enter, 1},
        {"hot character", 's', 's', 2},
        {"hot character, other case", 'x', 'x', 3},
        {"hot character of the current option", 'O', 'O', 1},
        {"Esc", kEsc, key::esc, 1},
        {"alerted", kF3, 2051, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new run time for each case keeps the alert and the choice of one case out of the next.
        // The option procedure reaches it through the rt member, so it sees the one swapped in.
        auto fresh = std::make_unique<Runtime>(m, ProgramContext{});
        rt.swap(fresh);
        fresh.reset();
        calls.clear();
        rt->alert(2051);
        push('q');  // not a hot character: ignored
        push(0x3B00);  // F1, not alerted: ignored
        push(c.keystroke);
        Window w = open_and_accept();
        // A hot character changes the choice without running the procedure for the new option: 's'
        // ends with choice 2 after one call, made for option 1.
        EXPECT_EQ(rt->keycode(), c.keycode);
        EXPECT_EQ(rt->choice(), c.choice);
        EXPECT_EQ(rt->field(), 2);
        EXPECT_EQ(rt->list_pos(), 3);
        EXPECT_EQ(calls.size(), 1u);  // no move: the procedure ran once, on entry
        EXPECT_TRUE(buffer_empty());
    }
}

TEST_F(MenuTest, IdleProcedureRunsWhileTheMenuWaits) {
    int idle = 0;
    // Only this procedure supplies keys here: the fifth call moves to option 2, the ninth
    // completes. A count still at 9 afterwards shows that no idle call follows Enter.
    rt->set_idle([&] {
        if (++idle == 5) push(kDown);
        if (idle == 9) push(kEnter);
    });
    Window w = open_and_accept();
    EXPECT_EQ(idle, 9);
    EXPECT_EQ(rt->choice(), 2);
    EXPECT_EQ(choices, (std::vector<int>{1, 2}));
}

TEST_F(MenuTest, AMenuOfOneOptionLandsOnItselfAndRunsTheProcedureAgain) {
    MenuField one;
    one.options = {{1, 1, "Go", 1}};
    one.option_proc = [&] {
        choices.push_back(rt->choice());
        // Shift-Tab wraps from the only option back to itself, and that counts as a move: calls
        // one and two push it, call three pushes Enter.
        push(choices.size() < 3 ? kShiftTab : kEnter);
    };
    ScreenDef d = window_def(3, 10, 1, 1);
    d.items = {std::move(one)};
    Window w = rt->open_screen(d);
    rt->accept();
    EXPECT_EQ(choices, (std::vector<int>{1, 1, 1}));
}

TEST_F(MenuTest, ShiftTabFromATextFieldEntersTheMenu) {
    String<3> t;
    // Takes the place of the second key-wait field before the form is opened, so Shift-Tab in
    // field 3 steps back to the menu, field 2.
    form.items.back() = EntryField{4, 1, std::nullopt, Picture::text(3), VarRef::of(t)};
    on_call = [&] { push(kEnter); };
    Window w = rt->open_screen(form);
    rt->select(3);
    push(kShiftTab);
    rt->accept();
    EXPECT_EQ(choices, (std::vector<int>{1}));
    EXPECT_EQ(rt->field(), 2);
    EXPECT_EQ(rt->keycode(), key::enter);
}

}  // namespace
}  // namespace rt::test
