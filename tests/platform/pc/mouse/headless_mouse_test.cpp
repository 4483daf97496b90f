// The headless script's mouse steps, through the host's events, to what INT 33h reports.

#include <gtest/gtest.h>

#include "platform/host/headless.h"
#include "platform/pc/machine.h"

namespace pc {
namespace {

Regs int33(Machine& m, std::uint16_t ax, std::uint16_t bx = 0) {
    Regs r;
    r.ax.x = ax;
    r.bx.x = bx;
    m.interrupt(0x33, r);
    return r;
}

TEST(HeadlessMouse, CellMovesAndClicksArriveInOrder) {
    struct Case {
        AdapterKind adapter;
    } cases[] = {{AdapterKind::vga}, {AdapterKind::ega}, {AdapterKind::cga}, {AdapterKind::mda}};
    for (const auto& c : cases) {
        host::HeadlessHost h(host::parse_script(
            "mouse move 12 40\nmouse click left\nmouse move 1 1\nmouse click left\nmouse move 25 80\n"
            "mouse press right\n"));
        Config cfg;
        cfg.clock = ClockMode::virtual_;
        cfg.adapter = c.adapter;
        Machine m(cfg, &h);
        int33(m, 0x0000);
        while (!m.close_requested()) m.poll(Micros{10'000});
        Regs r = int33(m, 0x0005, 0);
        EXPECT_EQ(r.bx.x, 2) << to_string(c.adapter);
        EXPECT_EQ(r.cx.x, 0) << to_string(c.adapter);
        EXPECT_EQ(r.dx.x, 0) << to_string(c.adapter);
        EXPECT_EQ(int33(m, 0x0006, 0).bx.x, 2) << to_string(c.adapter);
        r = int33(m, 0x0005, 1);
        EXPECT_EQ(r.bx.x, 1) << to_string(c.adapter);
        EXPECT_EQ(r.cx.x, 79 * 8) << to_string(c.adapter);
        EXPECT_EQ(r.dx.x, 24 * 8) << to_string(c.adapter);
        // The script's end asks the program to end, which lets the held right button go.
        r = int33(m, 0x0006, 1);
        EXPECT_EQ(r.bx.x, 1) << to_string(c.adapter) << ": the close released the right button";
        EXPECT_EQ(r.cx.x, 79 * 8) << to_string(c.adapter);
        EXPECT_EQ(int33(m, 0x0003).bx.x, 0) << to_string(c.adapter);
    }
}

TEST(HeadlessMouse, CellCentreMapsToThatCell) {
    host::HeadlessHost h(host::parse_script("mouse move 12 40\n"));
    Config cfg;
    cfg.clock = ClockMode::virtual_;
    Machine m(cfg, &h);
    int33(m, 0x0000);
    while (!m.close_requested()) m.poll(Micros{10'000});
    Regs r = int33(m, 0x0003);
    EXPECT_EQ(r.cx.x, 39 * 8);
    EXPECT_EQ(r.dx.x, 11 * 8);
}

// A program that loops on the driver's state, as a held push button does, sees the release come in
// virtual time: each state query lets the host in and moves the clock on.
TEST(HeadlessMouse, ALoopOnTheStateSeesTheReleaseInVirtualTime) {
    struct Case {
        std::uint16_t fn;  // the query the loop makes
        const char* name;
    } cases[] = {{0x0003, "03h"}, {0x0005, "05h"}, {0x0006, "06h"}};
    for (const auto& c : cases) {
        host::HeadlessHost h(host::parse_script("mouse move 5 10\nmouse press left\nwait 0.5\nmouse release left\n"
                                                "wait 1\n"));
        Config cfg;
        cfg.clock = ClockMode::virtual_;
        Machine m(cfg, &h);
        int33(m, 0x0000);
        while (int33(m, 0x0003).bx.x == 0) {
        }
        const Micros pressed = m.clock().now();
        long queries = 0;
        auto left_down = [&] {
            const Regs r = int33(m, c.fn, 0);
            return ((c.fn == 0x0003 ? r.bx.x : r.ax.x) & 1) != 0;  // 05h and 06h report the buttons in AX
        };
        while (left_down()) ++queries;
        const Micros held = m.clock().now() - pressed;
        EXPECT_GE(held, Micros{500'000}) << c.name;
        EXPECT_LT(held, Micros{600'000}) << c.name;
        EXPECT_GT(queries, 100) << c.name << ": one query is a small step of the clock";
        EXPECT_EQ(int33(m, 0x0006, 0).bx.x, c.fn == 0x0006 ? 0 : 1) << c.name;
    }
}

// A window close while a button is held lets it go, so that a loop waiting for the release ends.
TEST(HeadlessMouse, ACloseReleasesEveryButton) {
    host::HeadlessHost h(host::parse_script("mouse move 3 4\nmouse press left\nmouse press middle\nwait 0.2\nclose\n"
                                            "wait 5\n"));
    Config cfg;
    cfg.clock = ClockMode::virtual_;
    Machine m(cfg, &h);
    int33(m, 0x0000);
    while ((int33(m, 0x0003).bx.x & 5) != 5) {
    }
    while (int33(m, 0x0003).bx.x != 0) {
    }
    EXPECT_TRUE(m.close_requested());
    for (const std::uint16_t b : {std::uint16_t{0}, std::uint16_t{2}}) {
        const Regs r = int33(m, 0x0006, b);
        EXPECT_EQ(r.bx.x, 1) << b;
        EXPECT_EQ(r.cx.x, 3 * 8) << b << ": released where the pointer was";
        EXPECT_EQ(r.dx.x, 2 * 8) << b;
    }
    EXPECT_EQ(int33(m, 0x0006, 1).bx.x, 0) << "a button that was up is not released";
}

}  // namespace
}  // namespace pc
