/*
 * Checks the parts of the machine that the devices rest on: the BIOS data area after start,
 * interrupt dispatch, segmented memory and the clock. Handlers and calls share one register set,
 * so a chained handler's results add up in it. Most tests run on the virtual clock, where time
 * moves by what is asked for and results can be exact; the real clock gets bounds instead. A
 * recording host shows how long the machine is ready to wait in either mode.
 */
#include <gtest/gtest.h>

#include "platform/pc/bda.h"
#include "platform/pc/machine.h"

namespace pc {
namespace {

Config virtual_config(AdapterKind a = AdapterKind::vga) {
    Config c;
    c.adapter = a;
    c.clock = ClockMode::virtual_;
    return c;
}

TEST(Machine, EquipmentWordFollowsTheAdapterAndMouse) {
    struct Case {
        AdapterKind adapter;
        bool mouse;
        // The start mode field of the equipment word: 2 is 80-column colour, 3 is monochrome.
        int video_bits;
        bool pointing;
    } cases[] = {{AdapterKind::vga, true, 2, true},
                 {AdapterKind::ega, false, 2, false},
                 {AdapterKind::cga, true, 2, true},
                 {AdapterKind::mda, false, 3, false}};
    for (const auto& c : cases) {
        Config cfg = virtual_config(c.adapter);
        cfg.mouse = c.mouse;
        Machine m(cfg);
        const auto eq = m.mem().read16(bda::at(bda::kEquipment));
        EXPECT_EQ((eq & bda::equip::video_mask) >> bda::equip::video_shift, c.video_bits) << to_string(c.adapter);
        EXPECT_EQ(bool(eq & bda::equip::pointing_device), c.pointing) << to_string(c.adapter);
    }
}

TEST(Machine, KeyboardBufferStartsEmpty) {
    Machine m(virtual_config());
    // Equal head and tail mean an empty ring. 1Eh is the offset of its first slot in segment
    // 0040h.
    EXPECT_EQ(m.mem().read16(bda::at(bda::kKbdHead)), 0x1E);
    EXPECT_EQ(m.mem().read16(bda::at(bda::kKbdTail)), 0x1E);
}

TEST(Machine, UnservedVectorLeavesRegistersAlone) {
    Machine m(virtual_config());
    Regs r;
    r.ax.x = 0x1234;
    r.flags = 0x0203;
    Regs before = r;
    m.interrupt(0x99, r);
    EXPECT_EQ(r, before);
}

TEST(Machine, HandlerCanChainToThePreviousOne) {
    Machine m(virtual_config());
    m.set_handler(0x60, [](Regs& r) { r.bx.x = 7; });
    // Installing a handler returns the one it replaces, so an empty one is put in just to fetch
    // the first. The chaining handler below keeps its own copy.
    auto prev = m.set_handler(0x60, {});
    m.set_handler(0x60, [prev](Regs& r) {
        prev(r);
        r.cx.x = 9;
    });
    Regs r;
    m.interrupt(0x60, r);
    EXPECT_EQ(r.bx.x, 7);
    EXPECT_EQ(r.cx.x, 9);
}

// Block copies run as string instructions do: the offset wraps inside its segment, and addresses
// wrap at the megabyte (no A20).
TEST(Memory, BlocksWrapTheOffsetAndTheMegabyte) {
    const std::vector<std::uint8_t> four{1, 2, 3, 4};
    struct Case {
        FarPtr at;
        // Linear is segment * 16 + offset, kept to 20 bits. For FFFFh:000Eh that is FFFFEh, and
        // two bytes on it would be 100000h, which comes out as 0. In the row before, the offset
        // goes from FFFFh to 0, so the third byte is at 10000h and not at 20000h.
        std::uint32_t linear[4];
    } cases[] = {
        {{0x1000, 0x0010}, {0x10010, 0x10011, 0x10012, 0x10013}},
        {{0x1000, 0xFFFE}, {0x1FFFE, 0x1FFFF, 0x10000, 0x10001}},  // the offset wraps
        {{0xFFFF, 0x000E}, {0xFFFFE, 0xFFFFF, 0x00000, 0x00001}},  // the megabyte wraps
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at.off);
        // New memory for each case, so bytes left by the one before cannot satisfy the reads.
        Memory m;
        m.write_block(c.at, four);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(m.read8(c.linear[i]), four[std::size_t(i)]);
        EXPECT_EQ(m.bytes(c.at, 4), four);
        m.fill(c.at, 4, 0xEE);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(m.read8(c.linear[i]), 0xEE);
    }
}

// BIOS ticks fall 65536 / 1193182 s apart from midnight (54925.4 us); the first at or after a time.
TEST(Clock, FindsTheTickAtOrAfterATime) {
    const CivilTime midnight{1993, 3, 15, 0, 0, 0, 0};
    const CivilTime late{1993, 3, 15, 23, 59, 59, 99};
    struct Case {
        CivilTime start;
        // Both in microseconds after the start, with ticks rounded up to a whole one. The first
        // tick falls between 54925 and 54926, so 54926 is its own answer and 54927 already belongs
        // to the second. The late start is 10 ms short of midnight, where the count starts again.
        std::int64_t at, tick;
    } cases[] = {
        {midnight, 1, 54'926},      {midnight, 54'926, 54'926},  {midnight, 54'927, 109'851},
        {midnight, 1'000'000, 1'043'585},
        {late, 0, 10'000},          {late, 10'000, 10'000},  // past the day's last tick: midnight
    };
    EXPECT_EQ(Clock(true, midnight).tick_at_or_after(Micros{0}), Micros{0});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at);
        Clock clock(true, c.start);
        const Micros t = clock.tick_at_or_after(Micros{c.at});
        EXPECT_EQ(t.count(), c.tick);
        // The BIOS count moves on exactly there.
        clock.advance(t - Micros{1});
        const auto before = clock.ticks_since_midnight();
        clock.advance(Micros{1});
        // Not equal rather than greater, because at midnight the count falls back to 0.
        EXPECT_NE(clock.ticks_since_midnight(), before);
    }
}

// The waits the host gets: in virtual time what the program asked for; in real time a wait runs to
// the tick at or after its end (a sleep ends at its own time).
struct WaitRecorder : host::Host {
    void poll(Micros, Micros max_wait) override { waits.push_back(max_wait); }
    std::vector<Micros> waits;
};

TEST(Machine, AWaitInRealTimeRunsToTheNextTick) {
    using std::chrono::milliseconds;
    WaitRecorder virtual_host, real_host;
    Machine v(virtual_config(), &virtual_host);
    v.poll(milliseconds(10));
    v.poll();
    EXPECT_EQ(virtual_host.waits, (std::vector<Micros>{milliseconds(10), Micros{0}}));

    Config rc = virtual_config();
    rc.clock = ClockMode::real;
    Machine r(rc, &real_host);
    r.poll(milliseconds(10));
    r.poll();
    ASSERT_EQ(real_host.waits.size(), 2u);
    // Where in a tick the real clock stands is not known here, so the wait can be anything from
    // the 10 ms asked for to one whole tick more.
    EXPECT_GE(real_host.waits[0], milliseconds(10));
    EXPECT_LE(real_host.waits[0], milliseconds(10) + Micros{54'926});
    EXPECT_EQ(real_host.waits[1], Micros{0});
    // Drop the recorded polls, so that the first entry below belongs to the sleep. A sleep may
    // take several waits, hence no check on their number.
    real_host.waits.clear();
    r.sleep(milliseconds(5));
    ASSERT_FALSE(real_host.waits.empty());
    EXPECT_LE(real_host.waits[0], milliseconds(5)) << "a sleep is not stretched";
}

TEST(Clock, VirtualSleepCostsNoRealTime) {
    Machine m(virtual_config());
    m.sleep(std::chrono::seconds(60));
    EXPECT_GE(m.clock().now(), std::chrono::seconds(60));
    EXPECT_LT(m.clock().now(), std::chrono::seconds(61));
}

TEST(Clock, CrossesMidnight) {
    Config cfg = virtual_config();
    cfg.start = CivilTime{1993, 12, 31, 23, 59, 59, 0};
    Clock c(true, *cfg.start);
    c.advance(std::chrono::seconds(2));
    const CivilTime t = c.wall();
    EXPECT_EQ(t.year, 1994);
    EXPECT_EQ(t.month, 1);
    EXPECT_EQ(t.day, 1);
    EXPECT_EQ(t.second, 1);
    EXPECT_EQ(c.days_elapsed(), 1);
    // The count restarted at midnight: one second into the new day is about 18 ticks, while a
    // count still running on would be above a million.
    EXPECT_LT(c.ticks_since_midnight(), 40u);
}

TEST(Clock, DayNumberModSevenIsTheWeekday) {
    EXPECT_EQ(day_of_week(2026, 12, 27), 0);  // a Sunday
    EXPECT_EQ(day_of_week(1993, 3, 20), 6);   // a Saturday
    EXPECT_EQ(civil_from_day_number(day_number(1996, 2, 29)).day, 29);
}

TEST(Clock, ParsesStartTimes) {
    EXPECT_EQ(parse_civil_time("23:59:58")->second, 58);
    EXPECT_EQ(parse_civil_time("1994-02-28T10:30")->minute, 30);
    EXPECT_EQ(parse_civil_time("1994-02-28T10:30:15")->second, 15);
    EXPECT_EQ(parse_civil_time("1994-02-28")->day, 28);
    // Besides values out of range, such as hour 25 or 30 February, a good start followed by
    // anything more is refused as a whole.
    for (const char* bad : {"", "25:00", "1994-02-30", "12:00:xx", "1994-13-01", "noon",
                            "1994-02-28T10:30:15x", "1994-02-28T10:30:15:00", "1994-02-28T10:30x", "12:30:45:10"})
        EXPECT_FALSE(parse_civil_time(bad)) << bad;
}

}  // namespace
}  // namespace pc
