/*
 * Calls the mouse driver through INT 33h while host motion and button events come in from the
 * other side, and checks what the program is told and what the adapter is given to draw. The host
 * speaks in frame pixels and the driver answers in virtual pixels: 8 by 8 to a text cell, one to
 * one in the graphics modes tested. Position, range, hide counter and press counts live in the
 * driver between calls, so most tests begin with function 00h, which puts them all back.
 */
#include <gtest/gtest.h>

#include "platform/pc/machine.h"
#include "platform/pc/mouse/mouse.h"
#include "platform/pc/video/adapter.h"

namespace pc {
namespace {

using host::MouseButton;

Config virtual_config(bool mouse = true, AdapterKind adapter = AdapterKind::vga) {
    Config c;
    c.clock = ClockMode::virtual_;
    c.mouse = mouse;
    c.adapter = adapter;
    return c;
}

Regs int33(Machine& m, std::uint16_t ax, std::uint16_t bx = 0, std::uint16_t cx = 0, std::uint16_t dx = 0) {
    Regs r;
    r.ax.x = ax;
    r.bx.x = bx;
    r.cx.x = cx;
    r.dx.x = dx;
    m.interrupt(0x33, r);
    return r;
}

Regs int10(Machine& m, std::uint16_t ax) {
    Regs r;
    r.ax.x = ax;
    m.interrupt(0x10, r);
    return r;
}

// Both edges, so each click adds one to the press count and one to the release count.
void click(Machine& m, MouseButton b) {
    m.mouse().host_button(b, true);
    m.mouse().host_button(b, false);
}

TEST(MouseDriver, ResetReportsThreeButtonsHiddenAndCentred) {
    Machine m(virtual_config());
    // Show, move and click first, so that the reset has a visible pointer, a position and counts
    // to undo.
    int33(m, 0x0001);
    int33(m, 0x0004, 0, 8, 16);
    click(m, MouseButton::left);
    Regs r = int33(m, 0x0000);
    EXPECT_EQ(r.ax.x, 0xFFFF);
    EXPECT_EQ(r.bx.x, 3);
    EXPECT_EQ(m.mouse().hide_counter(), -1);
    EXPECT_FALSE(m.adapter().text_pointer().visible);
    r = int33(m, 0x0003);
    EXPECT_EQ(r.cx.x, 320);
    EXPECT_EQ(r.dx.x, 96) << "centre of 200 rows of 8, on a cell corner";
    EXPECT_EQ(int33(m, 0x0005, 0).bx.x, 0) << "press counts cleared";
    EXPECT_EQ(int33(m, 0x0006, 0).bx.x, 0);
}

TEST(MouseDriver, AbsentDriverAnswersNothing) {
    Machine m(virtual_config(false));
    Regs r = int33(m, 0x0000);
    EXPECT_EQ(r.ax.x, 0);
    // Only the reset answers, with AX 0 for no driver. The other calls must leave the registers as
    // they came, and the marker values would show any write.
    for (unsigned fn : {0x01u, 0x03u, 0x05u, 0x0Au}) {
        Regs before;
        before.ax.x = std::uint16_t(fn);
        before.bx.x = 0x1234;
        before.cx.x = 0x5678;
        before.dx.x = 0x9ABC;
        Regs after = before;
        m.interrupt(0x33, after);
        EXPECT_EQ(after, before) << "function " << fn;
    }
    // Host events still arrive without a driver and must not make a pointer appear.
    m.mouse().host_motion(100, 100);
    click(m, MouseButton::left);
    EXPECT_FALSE(m.mouse().present());
    EXPECT_FALSE(m.adapter().text_pointer().visible);
}

TEST(MouseDriver, ShowAndHideKeepTheDriversCounter) {
    Machine m(virtual_config());
    int33(m, 0x0000);
    int33(m, 0x0001);
    EXPECT_TRUE(m.adapter().text_pointer().visible);
    // The counter starts at -1 after the reset and the pointer shows only at 0. The first show
    // gives 0, this one leaves it there, two hides give -2, and the next show reaches just -1.
    int33(m, 0x0001);
    EXPECT_EQ(m.mouse().hide_counter(), 0) << "show stops at 0";
    int33(m, 0x0002);
    int33(m, 0x0002);
    EXPECT_EQ(m.mouse().hide_counter(), -2);
    int33(m, 0x0001);
    EXPECT_FALSE(m.adapter().text_pointer().visible) << "two hides need two shows";
    int33(m, 0x0001);
    EXPECT_TRUE(m.adapter().text_pointer().visible);
}

TEST(MouseDriver, PressCountsSinceTheLastQueryAndPositionOfTheLast) {
    struct Case {
        int presses;
        int count;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}};
    for (const auto& c : cases) {
        Machine m(virtual_config());
        int33(m, 0x0000);
        for (int i = 0; i < c.presses; ++i) {
            // Each press at a cell of its own: column i+3, row i+2 of the 720x400 frame.
            m.mouse().host_motion((i + 2) * 9 + 4, (i + 1) * 16 + 8);
            click(m, MouseButton::right);
        }
        Regs r = int33(m, 0x0005, 1);
        EXPECT_EQ(r.bx.x, c.count) << c.presses;
        if (c.presses > 0) {
            // The last press has i = presses - 1. With 3 presses it is at frame pixel (40, 56): 40
            // / 9 is column 4 and 56 / 16 is row 3, counted from 0, so CX is 32 and DX 24.
            EXPECT_EQ(r.cx.x, (c.presses + 1) * 8) << c.presses;
            EXPECT_EQ(r.dx.x, c.presses * 8) << c.presses;
        }
        EXPECT_EQ(int33(m, 0x0005, 1).bx.x, 0) << "the query cleared the count";
        EXPECT_EQ(int33(m, 0x0006, 1).bx.x, c.count) << "releases are counted apart";
        EXPECT_EQ(int33(m, 0x0005, 0).bx.x, 0) << "other buttons untouched";
    }
}

TEST(MouseDriver, ButtonStatusAndOutOfRangeButton) {
    Machine m(virtual_config());
    int33(m, 0x0000);
    m.mouse().host_button(MouseButton::left, true);
    m.mouse().host_button(MouseButton::middle, true);
    m.mouse().host_button(MouseButton::middle, true);  // a repeated edge is no second press
    // Bit 0 is the left button and bit 2 the middle one.
    EXPECT_EQ(int33(m, 0x0003).bx.x, 0x5);
    Regs r = int33(m, 0x0005, 2);
    EXPECT_EQ(r.ax.x, 0x5);
    EXPECT_EQ(r.bx.x, 1);
    // There is no button 7, so the count is 0 and not that of some other button.
    EXPECT_EQ(int33(m, 0x0005, 7).bx.x, 0);
}

TEST(MouseDriver, RangesConfineThePointer) {
    Machine m(virtual_config());
    int33(m, 0x0000);
    // A window from cell (2,3) of 10 rows and 20 columns, given the wrong way round horizontally.
    int33(m, 0x0007, 0, 21 * 8, 2 * 8);
    int33(m, 0x0008, 0, 1 * 8, 10 * 8);
    // The ranges are now 16 to 168 across, with the ends swapped into order, and 8 to 80 down. A
    // position outside goes to the nearest edge, whether the program sets it or the host moves
    // there.
    int33(m, 0x0004, 0, 0, 0);
    Regs r = int33(m, 0x0003);
    EXPECT_EQ(r.cx.x, 16);
    EXPECT_EQ(r.dx.x, 8);
    int33(m, 0x0004, 0, 600, 199);
    r = int33(m, 0x0003);
    EXPECT_EQ(r.cx.x, 168);
    EXPECT_EQ(r.dx.x, 80);
    m.mouse().host_motion(719, 399);
    r = int33(m, 0x0003);
    EXPECT_EQ(r.cx.x, 168);
    EXPECT_EQ(r.dx.x, 80);
    // Negative coordinates are signed in the registers.
    int33(m, 0x0007, 0, std::uint16_t(-50), 639);
    int33(m, 0x0004, 0, std::uint16_t(-100), 0);
    // The pointer stops at the range's edge, -50, and is reported on a cell corner: -48 is the
    // nearest multiple of 8 inside the range, as -56 would lie outside.
    EXPECT_EQ(std::int16_t(int33(m, 0x0003).cx.x), -48);
    // Reset brings the whole screen back.
    int33(m, 0x0000);
    int33(m, 0x0004, 0, 639, 199);
    r = int33(m, 0x0003);
    EXPECT_EQ(r.cx.x, 632);
    EXPECT_EQ(r.dx.x, 192);
}

TEST(MouseDriver, FramePixelsMapToVirtualPixelsOfTheMode) {
    struct Case {
        AdapterKind adapter;
        std::uint16_t mode;  // 0: the start mode
        // Frame pixels in, virtual pixels out. A VGA text cell is 9 by 16 in the frame, so (8, 15)
        // is still the first cell and (9, 16) is one further both ways, giving (8, 8). EGA cells
        // are 8 by 14, CGA 8 by 8 and MDA 9 by 14. A point outside the frame counts as the nearest
        // edge: (2000, -5) is column 79, row 0.
        int px, py;
        int x, y;
    } cases[] = {
        {AdapterKind::vga, 0, 0, 0, 0, 0},
        {AdapterKind::vga, 0, 8, 15, 0, 0},
        {AdapterKind::vga, 0, 9, 16, 8, 8},
        {AdapterKind::vga, 0, 719, 399, 632, 192},
        {AdapterKind::vga, 0, 360, 200, 320, 96},
        {AdapterKind::vga, 0, 2000, -5, 632, 0},
        {AdapterKind::ega, 0, 639, 349, 632, 192},
        {AdapterKind::ega, 0, 8, 14, 8, 8},
        {AdapterKind::cga, 0, 8, 8, 8, 8},
        {AdapterKind::mda, 0, 719, 349, 632, 192},
        {AdapterKind::vga, 0x12, 639, 479, 639, 479},
        {AdapterKind::vga, 0x12, 101, 203, 101, 203},
        {AdapterKind::ega, 0x10, 639, 349, 639, 349},
    };
    for (const auto& c : cases) {
        Machine m(virtual_config(true, c.adapter));
        // The mode is set before the reset, so the reset takes its range from the new mode.
        if (c.mode) int10(m, c.mode);
        int33(m, 0x0000);
        m.mouse().host_motion(c.px, c.py);
        Regs r = int33(m, 0x0003);
        EXPECT_EQ(r.cx.x, c.x) << to_string(c.adapter) << " mode " << c.mode << " at " << c.px << "," << c.py;
        EXPECT_EQ(r.dx.x, c.y) << to_string(c.adapter) << " mode " << c.mode << " at " << c.px << "," << c.py;
    }
}

TEST(MouseDriver, AModeChangeBringsTheWholeScreenIntoRange) {
    Machine m(virtual_config());
    int33(m, 0x0000);
    // No reset follows this time. Had the range of the text screen stayed, y would stop at 199.
    int10(m, 0x0012);
    m.mouse().host_motion(639, 479);
    Regs r = int33(m, 0x0003);
    EXPECT_EQ(r.cx.x, 639);
    EXPECT_EQ(r.dx.x, 479);
}

TEST(MouseDriver, TextPointerMasksReachTheAdapter) {
    Machine m(virtual_config());
    int33(m, 0x0000);
    EXPECT_EQ(m.adapter().text_pointer().screen_mask, 0xFFFF);
    EXPECT_EQ(m.adapter().text_pointer().cursor_mask, 0x7700);
    int33(m, 0x000A, 0, 0xF000, 0x0F91);
    // Virtual pixels to cells: 312 / 8 is column 39 and 80 / 8 is row 10, both from 0.
    int33(m, 0x0004, 0, 312, 80);
    int33(m, 0x0001);
    const TextPointer& p = m.adapter().text_pointer();
    EXPECT_TRUE(p.visible);
    EXPECT_EQ(p.row, 10);
    EXPECT_EQ(p.col, 39);
    EXPECT_EQ(p.screen_mask, 0xF000);
    EXPECT_EQ(p.cursor_mask, 0x0F91);
    // While the pointer is shown, motion alone moves it on the adapter, with no INT 33h call in
    // between.
    m.mouse().host_motion(0, 399);
    EXPECT_EQ(m.adapter().text_pointer().row, 24);
    EXPECT_EQ(m.adapter().text_pointer().col, 0);
    // In a graphics mode there is no text pointer to draw.
    int10(m, 0x0012);
    int33(m, 0x0003);
    EXPECT_FALSE(m.adapter().text_pointer().visible);
}

TEST(MouseDriver, EventsReachTheDriverInOrderThroughTheHost) {
    // Two quick presses at different places between two queries, as the host delivers them.
    struct Clicker : host::Host {
        void poll(Micros, Micros) override {
            // Delivers once. Queries may let the host in too, and a second delivery would spoil
            // the counts.
            if (done) return;
            done = true;
            sink_->mouse_motion(100, 50);
            sink_->mouse_button(MouseButton::left, true);
            sink_->mouse_button(MouseButton::left, false);
            sink_->mouse_motion(300, 150);
            sink_->mouse_button(MouseButton::left, true);
            sink_->mouse_button(MouseButton::left, false);
        }
        bool done = false;
    } h;
    Machine m(virtual_config(), &h);
    int33(m, 0x0000);
    m.poll();
    Regs r = int33(m, 0x0005, 0);
    EXPECT_EQ(r.bx.x, 2);
    // The second press, at (300, 150): 300 / 9 is column 33 and 150 / 16 is row 9, times 8. The
    // first would have given 88 and 24.
    EXPECT_EQ(r.cx.x, 264);
    EXPECT_EQ(r.dx.x, 72);
}

}  // namespace
}  // namespace pc
