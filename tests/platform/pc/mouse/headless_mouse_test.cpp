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
        r = int33(m, 0x0003);
        EXPECT_EQ(r.bx.x, 0x2) << to_string(c.adapter) << ": right held";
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

}  // namespace
}  // namespace pc
