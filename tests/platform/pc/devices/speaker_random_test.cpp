/*
 * Checks the speaker and the random numbers on machines with a virtual clock, where waiting moves
 * simulated time and a seed fixes the sequence. A beep passes through the speaker to the host and
 * into a log, and advances the clock by its length; a tone is logged without waiting. The random
 * tests compare machines built from equal and different seeds.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/pc/devices/random.h"
#include "platform/pc/devices/speaker.h"
#include "platform/pc/machine.h"

namespace pc {
namespace {

using std::chrono::milliseconds;

Config virtual_config(std::uint32_t seed = 0) {
    Config c;
    c.clock = ClockMode::virtual_;
    c.seed = seed;
    return c;
}

// Keeps what the speaker hands to the host in the same form as the speaker's log, so the two can
// be compared directly.
struct BeepRecorder : host::Host {
    void play(unsigned hz, Micros duration, Micros now) override { beeps.push_back({now, hz, duration}); }
    std::vector<Beep> beeps;
};

TEST(Speaker, BeepGoesToTheHostAndWaitsItOut) {
    BeepRecorder h;
    Machine m(virtual_config(), &h);
    m.speaker().beep(500, milliseconds(50));
    EXPECT_GE(m.clock().now(), milliseconds(50));
    // The wait may overshoot a little, but by less than 2 ms.
    EXPECT_LT(m.clock().now(), milliseconds(52));
    m.speaker().beep(0, milliseconds(100));  // a silent pause waits the same way
    EXPECT_GE(m.clock().now(), milliseconds(150));
    const std::vector<Beep> expected{{Micros{0}, 500, milliseconds(50)},
                                     {m.speaker().log()[1].at, 0, milliseconds(100)}};
    ASSERT_EQ(m.speaker().log().size(), 2u);
    EXPECT_EQ(m.speaker().log()[0], expected[0]);
    // The first wait ends somewhere from 50 ms to just under 52 ms, so the second beep's start is
    // bounded here and not matched exactly.
    EXPECT_GE(m.speaker().log()[1].at, milliseconds(50));
    EXPECT_EQ(m.speaker().log()[1].hz, 0u);
    EXPECT_EQ(h.beeps.size(), 2u);
    EXPECT_EQ(h.beeps[0], expected[0]);
}

TEST(Speaker, LogKeepsTheMostRecent) {
    Machine m(virtual_config());
    // Five tones more than the log holds: 100 to 104 fall out, and 105 becomes the oldest.
    for (unsigned i = 0; i < Speaker::kLogSize + 5; ++i) m.speaker().tone(100 + i, Micros{0});
    ASSERT_EQ(m.speaker().log().size(), Speaker::kLogSize);
    EXPECT_EQ(m.speaker().log().front().hz, 105u);
    EXPECT_EQ(m.clock().now(), Micros{0}) << "tone does not wait";
}

TEST(Random, SeededRunsRepeatAndStayInsideTheBounds) {
    Machine a(virtual_config(42)), b(virtual_config(42)), c(virtual_config(43));
    std::vector<int> ra, rb, rc;
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        ra.push_back(a.random().uniform(1, 6));
        rb.push_back(b.random().uniform(1, 6));
        rc.push_back(c.random().uniform(1, 6));
        seen.insert(ra.back());
    }
    EXPECT_EQ(ra, rb);
    EXPECT_NE(ra, rc);
    // In 200 draws the chance of missing a given number is (5/6)^200, which is negligible, and the
    // fixed seed makes the outcome the same on each run.
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5, 6})) << "both bounds included";
    EXPECT_EQ(a.random().uniform(7, 7), 7);
    // Bounds given in the wrong order must still yield a number between them.
    const int v = a.random().uniform(10, -10);
    EXPECT_GE(v, -10);
    EXPECT_LE(v, 10);
}

}  // namespace
}  // namespace pc
