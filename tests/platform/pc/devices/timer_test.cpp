/*
 * Checks the tick count, the midnight flag and the real-time clock that interrupt 1Ah reports.
 * Each test starts a machine at a chosen time of day on a virtual clock, sleeps to move it on, and
 * reads the result through the interrupt or straight from the BIOS data area. Both routes share
 * one count, so a value written by either must keep counting.
 */
#include <gtest/gtest.h>

#include "platform/pc/bda.h"
#include "platform/pc/devices/timer.h"
#include "platform/pc/machine.h"

namespace pc {
namespace {

Config at_time(CivilTime t) {
    Config c;
    c.clock = ClockMode::virtual_;
    c.start = t;
    return c;
}

// Starts from fresh registers on each call, so nothing carries over from an earlier one; the
// caller gets them as the interrupt left them.
Regs int1a(Machine& m, std::uint16_t ax, std::uint16_t cx = 0, std::uint16_t dx = 0) {
    Regs r;
    r.ax.x = ax;
    r.cx.x = cx;
    r.dx.x = dx;
    m.interrupt(0x1A, r);
    return r;
}

// CX holds the high word and DX the low one: CX = 1 and DX = 7 make 65543.
std::uint32_t count_of(const Regs& r) { return (std::uint32_t(r.cx.x) << 16) | r.dx.x; }

TEST(Timer, TicksAdvanceAboutEighteenPointTwoASecond) {
    Machine m(at_time({.hour = 0}));
    EXPECT_EQ(count_of(int1a(m, 0x0000)), 0u);
    m.sleep(std::chrono::seconds(10));
    EXPECT_EQ(m.mem().read32(bda::at(bda::kTimerCount)), 182u) << "the poll keeps 0040:006C current";
    m.sleep(std::chrono::seconds(3600 - 10));
    // 1800B0h is 1573040, and a 24th of it is 65543.3, rounded down.
    EXPECT_EQ(count_of(int1a(m, 0x0000)), 65543u);  // 0x1800B0 ticks a day / 24
}

TEST(Timer, StartTimeOfDaySetsTheCount) {
    Machine m(at_time({.hour = 12}));
    EXPECT_EQ(count_of(int1a(m, 0x0000)), Clock::kTicksPerDay / 2);
}

TEST(Timer, MidnightSetsTheFlagWhichTheReadClears) {
    Machine m(at_time({.hour = 23, .minute = 59, .second = 59}));
    Regs r = int1a(m, 0x0000);
    EXPECT_EQ(r.ax.l(), 0);
    // One second before midnight about 18 ticks of the day remain.
    EXPECT_GT(count_of(r), Clock::kTicksPerDay - 20);
    m.sleep(std::chrono::seconds(2));
    // Looking at the byte in memory leaves the flag set; it is the interrupt's read that returns
    // it in AL and clears it.
    EXPECT_EQ(m.mem().read8(bda::at(bda::kTimerOverflow)), 1);
    r = int1a(m, 0x0000);
    EXPECT_EQ(r.ax.l(), 1);
    EXPECT_LT(count_of(r), 40u);
    EXPECT_EQ(int1a(m, 0x0000).ax.l(), 0);
}

TEST(Timer, ACountSetByAProgramKeepsCounting) {
    Machine m(at_time({.hour = 9}));
    int1a(m, 0x0100, 0x0000, 1000);
    m.sleep(std::chrono::seconds(1));
    const std::uint32_t c = count_of(int1a(m, 0x0000));
    // A second is about 18.2 ticks, so 18 or 19 are added depending on where in a tick it began.
    EXPECT_GE(c, 1018u);
    EXPECT_LE(c, 1019u);
    // Written straight into the data area, too.
    m.mem().write32(bda::at(bda::kTimerCount), 5);
    m.sleep(std::chrono::seconds(1));
    // A count worked out afresh from the time of day would be near 590,000 at nine o'clock, far
    // over this limit.
    EXPECT_LE(count_of(int1a(m, 0x0000)), 5u + 19u);
}

TEST(Timer, RealTimeClockInBcd) {
    Machine m(at_time({.year = 1993, .month = 3, .day = 15, .hour = 9, .minute = 7, .second = 42}));
    Regs r = int1a(m, 0x0200);
    EXPECT_FALSE(r.carry());
    // Each byte is two decimal digits: CH = 09h is the hour, CL = 07h the minute, and DH = 42h the
    // second.
    EXPECT_EQ(r.cx.x, 0x0907);
    EXPECT_EQ(r.dx.x, 0x4200);
    r = int1a(m, 0x0400);
    EXPECT_EQ(r.cx.x, 0x1993);
    EXPECT_EQ(r.dx.x, 0x0315);
    // 09:07:42 plus 15 hours is 00:07:42 on the 16th.
    m.sleep(std::chrono::hours(15));
    r = int1a(m, 0x0400);
    EXPECT_EQ(r.dx.x, 0x0316) << "the date moves on past midnight";
}

TEST(Timer, BcdHelpers) {
    for (int v : {0, 9, 10, 42, 99}) EXPECT_EQ(from_bcd(to_bcd(v)), v);
    EXPECT_EQ(to_bcd(59), 0x59);
}

}  // namespace
}  // namespace pc
