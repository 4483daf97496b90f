#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <vector>

#include "platform/pc/devices/speaker.h"
#include "platform/rt/functions.h"
#include "platform/rt/keys_table.h"
#include "rt_fixture.h"

namespace rt::test {
namespace {

using pc::bda::shift::alt;
using pc::bda::shift::ctrl;
using pc::bda::shift::left_shift;

TEST(KeyTable, EveryKeystrokeOnce) {
    std::set<std::uint16_t> seen;
    for (const auto& p : key_table()) EXPECT_TRUE(seen.insert(p.keystroke).second) << std::hex << p.keystroke;
}

TEST(KeyTable, Translation) {
    struct Case {
        std::uint16_t keystroke;
        std::uint8_t shift;
        bool more;
        SHORT code;
    } cases[] = {
        {0x0041, 0, false, 65},             // no scan byte: its ASCII code
        {0x0041, ctrl, false, 65},
        {0x8341, 0, false, 65},             // a stale scan byte under a printable character
        {0x8341, alt, false, 0},            // not in the table with Alt held: dropped
        {0x1E61, 0, false, 97},
        {0x0300, 0, false, 562},            // Ctrl-2, the carrier of queued codes
        {0x8300, 0, false, 1085},           // Alt-=, the mouse-click key
        {0x0F00, 0, false, 276},
        {0x3B00, 0, false, 2049},
        {0x4400, 0, false, 2058},
        {0x8600, 0, false, 2060},
        {0x5E00, 0, false, 2561},
        {0x7100, 0, false, 3082},
        {0x5400, 0, false, 3585},
        {0x4700, 0, false, 261},
        {0x48E0, 0, false, 262},
        {0x4900, 0, false, 263},
        {0x5000, 0, false, 269},
        {0x5100, 0, false, 270},
        {0x5200, 0, false, 271},
        {0x5300, 0, false, 272},
        {0x7800, 0, false, 1073},
        {0x8000, 0, false, 1081},
        {0x8100, 0, false, 1072},
        {0x8200, 0, false, 1069},
        {0x1E00, 0, false, 1089},
        {0x2C00, 0, false, 1114},
        {0x1E01, ctrl, false, 577},
        {0x2B1C, ctrl, false, 604},
        {0x071E, ctrl, false, 566},
        {0x0C1F, ctrl, false, 557},
        {0x1C0A, ctrl, false, 280},
        {0x0100, alt, false, 0},            // Alt-Esc has no code
        // The shift-state codes, only while no further key waits.
        {0x011B, left_shift, false, 273},
        {0x011B, left_shift, true, 256},
        {0x011B, ctrl, false, 279},
        {0x1C0D, left_shift, false, 274},
        {0xE00D, 0, false, 257},
        {0x0E08, left_shift, false, 275},
        {0x4A2D, left_shift, false, 277},
        {0x4E2B, left_shift, false, 278},
        {0x3920, left_shift, false, 289},
        {0x3920, ctrl, false, 290},
        {0x3920, ctrl, true, 32},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Runtime::translate(c.keystroke, c.shift, c.more), c.code)
            << std::hex << c.keystroke << " shift " << int(c.shift) << " more " << c.more;
}

using KeysTest = RtTest;

TEST_F(KeysTest, AliasAppliedOncePerKeyReplacedAndRemoved) {
    rt->alias(2055, 279);   // F7
    rt->alias(562, 65);
    rt->alias(562, 2055);   // replaces the pair for 562 in its place
    ASSERT_EQ(rt->aliases().size(), 2u);
    EXPECT_EQ(rt->aliases()[0], (std::pair<SHORT, SHORT>{2055, 279}));
    EXPECT_EQ(rt->aliases()[1], (std::pair<SHORT, SHORT>{562, 2055}));
    push(0x0300);
    rt->ask();
    EXPECT_EQ(rt->keycode(), 2055);  // not aliased again to 279
    push(0x4100);
    rt->ask();
    EXPECT_EQ(rt->keycode(), 279);
    rt->alias(562, 562);
    push(0x0300);
    rt->ask();
    EXPECT_EQ(rt->keycode(), 562);
    EXPECT_EQ(rt->aliases().size(), 1u);
}

TEST_F(KeysTest, NoKeyIsReadZeroIsDropped) {
    rt->alias(2049, 9999);
    push(0x0100);  // Alt-Esc: code 0, never reaches the program
    push(0x3B00);  // F1
    rt->ask();
    EXPECT_EQ(rt->keycode(), 9999);
    EXPECT_TRUE(buffer_empty());
}

TEST_F(KeysTest, ShiftStateCodesOnlyForTheLastWaitingKey) {
    set_shift(left_shift);
    push(0x011B);
    push(0x011B);
    rt->ask();
    EXPECT_EQ(rt->keycode(), 256);
    rt->ask();
    EXPECT_EQ(rt->keycode(), 273);
}

TEST_F(KeysTest, KeyboardPeeksTranslatedAndAliased) {
    EXPECT_EQ(rt->keyboard(), 0);
    rt->alias(1085, 300);
    push(0x0100);  // dropped on the way
    push(0x8300);
    EXPECT_EQ(rt->keyboard(), 300);
    EXPECT_EQ(rt->keyboard(), 300);
    rt->ask();
    EXPECT_EQ(rt->keycode(), 300);
    EXPECT_EQ(rt->keyboard(), 0);
}

TEST_F(KeysTest, BeepRoundsToWholeTicks) {
    struct Case {
        int hz, hundredths;
        std::int64_t ticks;
    } cases[] = {{0, 85, 15}, {0, 75, 13}, {0, 5, 0}, {500, 5, 1}, {500, 0, 1}, {440, 100, 18}};
    for (const auto& c : cases) {
        m.speaker().clear_log();
        const auto start = m.clock().now();
        rt->beep(c.hz, c.hundredths);
        const auto expect = pc::Micros(c.ticks * 65536 * 1'000'000 / 1'193'182);
        ASSERT_EQ(m.speaker().log().size(), 1u);
        EXPECT_EQ(m.speaker().log()[0].duration, expect) << c.hz << " " << c.hundredths;
        EXPECT_EQ(m.speaker().log()[0].hz, unsigned(c.hz));
        EXPECT_GE(m.clock().now() - start, expect);
    }
}

// In real time a key wait sleeps until the idle procedure next has something to do, or until input:
// the host is asked to wait that long (and comes back at once here, so that the test takes no time).
class RealTimeWait : public ::testing::Test {
public:
    struct Host : host::Host {
        // The polls that only let the host in (INT 16h, the clock) do not count.
        void poll(pc::Micros, pc::Micros max_wait) override {
            if (max_wait <= pc::Micros{1000}) return;
            waits.push_back(max_wait);
            if (waits.size() == key_after && sink_) {
                sink_->key({host::Scan::a, true, {}});
                sink_->key({host::Scan::a, false, {}});
            }
        }
        std::vector<pc::Micros> waits;
        std::size_t key_after = 3;
    };
    RealTimeWait() : m(config(), &host), rt(m, ProgramContext{}) {}
    static pc::Config config() {
        pc::Config c = virtual_config();
        c.clock = pc::ClockMode::real;
        return c;
    }
    // The waits of one ASK.
    std::vector<pc::Micros> ask() {
        host.waits.clear();
        rt.ask();
        EXPECT_EQ(rt.keycode(), 'a');
        return host.waits;
    }

    Host host;
    pc::Machine m;
    Runtime rt;
};

constexpr pc::Micros kTick{54'926};

TEST_F(RealTimeWait, UntilTheIdleProcedureIsDue) {
    int calls = 0;
    std::vector<LONG> asked_at;
    rt.set_idle([&] { ++calls; }, 0, [&](LONG clock) -> std::optional<LONG> {
        asked_at.push_back(clock);
        return 30;
    });
    const auto waits = ask();
    EXPECT_EQ(calls, 3);
    ASSERT_EQ(asked_at.size(), 3u);
    for (LONG at : asked_at) EXPECT_NEAR(double(at), double(clock(m)), 5) << "asked with CLOCK() as it reads";
    ASSERT_EQ(waits.size(), 3u);
    for (const auto w : waits) {
        EXPECT_GE(w, pc::Micros{300'000});
        EXPECT_LE(w, pc::Micros{300'000} + kTick) << "on to the next tick, no further";
    }
}

TEST_F(RealTimeWait, AtTheNextTickWhenNotKnown) {
    for (const bool with_due : {false, true}) {
        SCOPED_TRACE(with_due);
        rt.set_idle([] {}, 0, with_due ? Runtime::IdleDue([](LONG) { return std::nullopt; }) : nullptr);
        for (const auto w : ask()) EXPECT_LE(w, pc::Micros{10'000} + kTick);
    }
}

TEST_F(RealTimeWait, AnIntervalAndNoIdleProcedure) {
    // The machine has just started: the first call is two seconds away.
    rt.set_idle([] { ADD_FAILURE() << "called before its interval"; }, 2);
    auto waits = ask();
    ASSERT_EQ(waits.size(), 3u);
    EXPECT_GE(waits[0], pc::Micros{1'900'000});
    EXPECT_LE(waits[0], pc::Micros{2'000'000} + kTick);
    // Without an idle procedure only input can end the wait.
    rt.set_idle(nullptr);
    for (const auto w : ask()) EXPECT_GE(w, pc::Micros{60'000'000});
}

}  // namespace
}  // namespace rt::test
