/*
 * Calls the MOUSE.BIN routines by name through the module table and checks their answers against
 * input fed to the emulated mouse. The fixture starts a program with a mouse and runs INITMSE; a
 * test then places the pointer through INT 33h, sends button events from the host side and asks
 * about them. A query such as FFBTNPRS collects the waiting events into a latched cell, which the
 * row and column calls report until a later event or CLEARBTNPRS changes it. Tests with other
 * hardware build their own Program and must run INITMSE themselves.
 */
#include <gtest/gtest.h>

#include "framework/ext/mouse_bin.h"
#include "framework/program_fixture.h"
#include "platform/pc/mouse/mouse.h"
#include "platform/pc/video/adapter.h"

namespace fw::test {
namespace {

ProgramOptions with_mouse(pc::AdapterKind a = pc::AdapterKind::vga) {
    ProgramOptions o;
    o.mouse = true;
    o.adapter = a;
    return o;
}

class Mouse : public ::testing::Test {
protected:
    // INITMSE runs before the body of each fixture test, so the tests start with the module set up
    // and nothing latched.
    explicit Mouse(ProgramOptions o = with_mouse()) : p(o) { call("INITMSE"); }

    int call(const char* routine, std::initializer_list<rt::Arg> args = {}) {
        return int(p.modules().call_number(routine, args));
    }
    // Moves the driver's pointer to a virtual pixel and clicks the button there.
    void click_at(int x, int y, host::MouseButton b = host::MouseButton::left, int times = 1) {
        // Driver function 4 sets the position, x in CX and y in DX. Each round then sends a press
        // and a release, and with times above 1 they pile up in the driver's counts because
        // nothing queries in between.
        pc::Regs r;
        r.ax.x = 0x04;
        r.cx.x = std::uint16_t(x);
        r.dx.x = std::uint16_t(y);
        p.m->interrupt(0x33, r);
        for (int i = 0; i < times; ++i) {
            p.m->mouse().host_button(b, true);
            p.m->mouse().host_button(b, false);
        }
    }
    // Cells count from 1 and are 8 virtual pixels each way: row 5, column 10 becomes x 72, y 32.
    void click_cell(int row, int col, int times = 1) { click_at((col - 1) * 8, (row - 1) * 8, host::MouseButton::left, times); }
    pc::Regs driver(std::uint16_t ax) {
        pc::Regs r;
        r.ax.x = ax;
        p.m->interrupt(0x33, r);
        return r;
    }
    Program p;
};

TEST_F(Mouse, ANewPressIsAnsweredOnceThenOnlyLatched) {
    EXPECT_EQ(call("FFMSEPRESENT"), 1);
    click_cell(5, 10);
    EXPECT_EQ(call("FFBTNPRS", {1}), 1);
    EXPECT_EQ(call("FFBTNPRS", {1}), 0);
    // The rectangle is rows 4 to 6 and columns 9 to 11. It still matches after the press was
    // answered, since the test is made on the latched cell.
    EXPECT_EQ(call("FFBTNPRSIN", {4, 9, 3, 3, 1}), 1);
    EXPECT_EQ(call("FLBTNPRSROW", {1}), 5);
    EXPECT_EQ(call("FLBTNPRSCOL", {1}), 10);
}

TEST_F(Mouse, EvenCountsKeepTheLatchedCellOddCountsReplaceIt) {
    click_cell(3, 3);
    EXPECT_EQ(call("FFBTNPRS", {1}), 1);
    // Both clicks come before the next query, which therefore finds a count of 2, answers 0 and
    // leaves row 3 latched. The three clicks further down give an odd count and move the latch.
    click_cell(20, 20, 2);
    EXPECT_EQ(call("FFBTNPRS", {1}), 0);
    EXPECT_EQ(call("FLBTNPRSROW", {1}), 3);
    click_cell(7, 8, 3);
    EXPECT_EQ(call("FFBTNPRS", {1}), 1);
    EXPECT_EQ(call("FLBTNPRSROW", {1}), 7);
    EXPECT_EQ(call("FLBTNPRSCOL", {1}), 8);
}

TEST_F(Mouse, ClearEmptiesTheLatches) {
    click_cell(5, 10);
    call("FFBTNPRS", {1});
    call("CLEARBTNPRS");
    // The rectangle is the whole screen, so any cell still latched would match. Row and column 0
    // mean nothing is latched, as real cells start at 1.
    EXPECT_EQ(call("FFBTNPRSIN", {1, 1, 25, 80, 1}), 0);
    EXPECT_EQ(call("FLBTNPRSROW", {1}), 0);
    EXPECT_EQ(call("FLBTNPRSCOL", {1}), 0);
}

TEST_F(Mouse, PixelToCellAtTheEdges) {
    struct Case {
        int x, y, row, col;
    } cases[] = {{0, 0, 1, 1}, {7, 0, 1, 1}, {8, 0, 1, 2}, {639, 199, 25, 80}, {312, 80, 11, 40}};
    for (const auto& c : cases) {
        click_at(c.x, c.y);
        // Called for its effect: it latches the click that the next two calls report.
        call("FFBTNPRS", {1});
        EXPECT_EQ(call("FLBTNPRSROW", {1}), c.row) << c.x << "," << c.y;
        EXPECT_EQ(call("FLBTNPRSCOL", {1}), c.col) << c.x << "," << c.y;
    }
}

TEST_F(Mouse, RectangleTest) {
    struct Case {
        int row, col, want;
    } cases[] = {{5, 10, 1}, {6, 12, 1}, {7, 10, 0}, {5, 13, 0}, {4, 10, 0}};
    for (const auto& c : cases) {
        click_cell(c.row, c.col);
        EXPECT_EQ(call("FFBTNPRSIN", {5, 10, 2, 3, 1}), c.want) << c.row << "," << c.col;
    }
    EXPECT_EQ(call("FFBTNPRSIN", {5, 10, 0, 3, 1}), 0);  // 0 rows never matches
}

TEST_F(Mouse, ButtonZeroOrAboveThreeAsksNothing) {
    click_cell(5, 10);
    for (int b : {0, 4, 9}) {
        EXPECT_EQ(call("FFBTNPRS", {b}), 0) << b;
        EXPECT_EQ(call("FLBTNPRSROW", {b}), 0) << b;
    }
    EXPECT_EQ(call("FFBTNPRS", {1}), 1);  // the press is still there for button 1
}

TEST_F(Mouse, ReleasesHaveLatchesOfTheirOwn) {
    click_cell(9, 9);
    EXPECT_EQ(call("FFBTNRLS", {1}), 1);
    EXPECT_EQ(call("FLBTNRLSROW", {1}), 9);
    EXPECT_EQ(call("FFBTNRLSIN", {9, 9, 1, 1, 1}), 1);
    EXPECT_EQ(call("FFBTNPRS", {1}), 1);  // the press was not collected by the release query
}

TEST_F(Mouse, ButtonDownNow) {
    // The button is pressed and not released, because FFBTNDOWN and FFBTNUP report the present
    // state and not the counts.
    p.m->mouse().host_button(host::MouseButton::middle, true);
    EXPECT_EQ(call("FFBTNDOWN", {0}), 1);  // 0 (and any other value) means the middle button
    EXPECT_EQ(call("FFBTNDOWN", {3}), 1);
    EXPECT_EQ(call("FFBTNDOWN", {1}), 0);
    EXPECT_EQ(call("FFBTNUP", {1}), 1);
    EXPECT_EQ(call("FFBTNUP", {0}), 0);
}

TEST_F(Mouse, LimitsAndPlacementInPixels) {
    // The limits are opened to the full screen first so that they cannot hold back the placement.
    // Row 11, column 40 is then x (40 - 1) x 8 and y (11 - 1) x 8.
    call("SETPTRLIMIT", {1, 1, 25, 80});
    call("POSMSEPTR", {11, 40});
    EXPECT_EQ(p.m->mouse().x(), 312);
    EXPECT_EQ(p.m->mouse().y(), 80);
    // From here the pointer may move in rows 5 and 6, columns 10 to 12. Asking the driver for each
    // far corner of the screen shows where it stops: at the first pixel of the first cell, and at
    // the first pixel of the last one.
    call("SETPTRLIMIT", {5, 10, 2, 3});
    pc::Regs r;
    r.ax.x = 0x04;
    r.cx.x = 0;
    r.dx.x = 0;
    p.m->interrupt(0x33, r);
    EXPECT_EQ(p.m->mouse().x(), 72);  // (10 - 1) x 8
    EXPECT_EQ(p.m->mouse().y(), 32);
    r.ax.x = 0x04;
    r.cx.x = 639;
    r.dx.x = 199;
    p.m->interrupt(0x33, r);
    EXPECT_EQ(p.m->mouse().x(), 88);  // (10 + 3 - 2) x 8
    EXPECT_EQ(p.m->mouse().y(), 40);
}

TEST_F(Mouse, ShowTwiceThenHideLeavesThePointerHidden) {
    call("SHOWMSEPTR");
    // The second show must not count again, or the single hide below would not be enough to hide
    // the pointer.
    call("SHOWMSEPTR");
    EXPECT_TRUE(p.m->mouse().pointer_visible());
    call("HIDEMSEPTR");
    EXPECT_FALSE(p.m->mouse().pointer_visible());
    const int counter = p.m->mouse().hide_counter();
    call("HIDEMSEPTR");  // without a SHOWMSEPTR: the driver is not called
    EXPECT_EQ(p.m->mouse().hide_counter(), counter);
}

TEST_F(Mouse, ShiftState) {
    struct Case {
        std::uint8_t flags;
        int mask, want;
    } cases[] = {{0x01, 3, 1}, {0x02, 3, 1}, {0x06, 7, 1}, {0x06, 5, 0}, {0x00, 0, 0},
                 {0x00, 3, 0}, {0x04, 4, 1}, {0x0C, 0x0C, 1}, {0x08, 0x0C, 0}};
    for (const auto& c : cases) {
        p.m->mem().write8(pc::bda::at(pc::bda::kShiftFlags), c.flags);
        EXPECT_EQ(call("FFSHIFTSTATE", {c.mask}), c.want) << int(c.flags) << " " << c.mask;
    }
}

TEST(MouseAbsent, QueriesSeeNoPressAndPointerCallsDoNothing) {
    Program p;  // no mouse
    auto call = [&](const char* r, std::initializer_list<rt::Arg> a = {}) { return int(p.modules().call_number(r, a)); };
    call("INITMSE");
    EXPECT_EQ(call("FFMSEPRESENT"), 0);
    for (int b : {1, 2, 3}) {
        EXPECT_EQ(call("FFBTNPRS", {b}), 0) << b;
        EXPECT_EQ(call("FFBTNDOWN", {b}), 0) << b;
        EXPECT_EQ(call("FFBTNPRSIN", {1, 1, 25, 80, b}), 0) << b;
        // An absent driver hands the registers back as they went in: button 2's request (BX = 1)
        // would read as one press or release at cell (1, 1).
        EXPECT_EQ(call("FFBTNRLS", {b}), 0) << b;
        EXPECT_EQ(call("FLBTNPRSROW", {b}), 0) << b;
    }
    call("SHOWMSEPTR");
    call("POSMSEPTR", {11, 40});
    call("SETPTRLIMIT", {1, 1, 25, 80});
    EXPECT_EQ(call("FLMSEPTRROW"), 0);  // no pointer to place or read
    EXPECT_EQ(call("FLMSEPTRCOL"), 0);
    call("HIDEMSEPTR");
}

// VTMCURSOR: the glyph rows the adapter takes and the masks the driver gets.
TEST(Vtmcursor, ByAdapter) {
    struct Case {
        pc::AdapterKind adapter;
        int rows;  // 0: no glyph loaded
        std::uint8_t pointer;
    } cases[] = {{pc::AdapterKind::vga, 16, 145}, {pc::AdapterKind::ega, 14, 145}, {pc::AdapterKind::cga, 0, 7}};
    for (const auto& c : cases) {
        Program p(with_mouse(c.adapter));
        p.modules().call("INITMSE");
        const auto g0 = p.m->adapter().glyph(0, 145);
        // Copied before VTMCURSOR runs, to tell afterwards which rows of character 145 changed.
        const std::vector<std::uint8_t> before(g0.begin(), g0.end());
        p.modules().call("VTMCURSOR");
        const rt::Module* mod = p.modules().find("MOUSE.BIN");
        ASSERT_NE(mod, nullptr);
        // The module keeps the pointer's character in its own data: 145 where a glyph can be
        // loaded, 7 on the CGA.
        EXPECT_EQ(p.m->mem().read8(mod->data(ext::mouse_bin::kPointerChar)), c.pointer);
        const auto g = p.m->adapter().glyph(0, 145);
        if (c.rows) {
            for (int i = 0; i < c.rows; ++i) EXPECT_EQ(g[std::size_t(i)], ext::mouse_bin::kArrowGlyph[i]) << i;
            // An EGA's 14 rows leave the rest of the character alone.
            for (std::size_t i = std::size_t(c.rows); i < g.size(); ++i) EXPECT_EQ(g[i], before[i]) << i;
        } else {
            EXPECT_EQ(std::vector<std::uint8_t>(g.begin(), g.end()), before);  // nothing loaded
        }
        // The driver's text pointer: the cell keeps its background and shows the pointer in white.
        const auto tp = p.m->adapter().text_pointer();
        // The driver ANDs the cell with the screen mask and XORs the cursor mask in. With pointer
        // 145 (0x91), a cell of 0x1741 becomes 0x1000, then 0x1F91.
        EXPECT_EQ(tp.screen_mask, 0xF000) << int(c.rows);
        EXPECT_EQ(tp.cursor_mask, 0x0F00 + c.pointer) << int(c.rows);
    }
}

}  // namespace
}  // namespace fw::test
