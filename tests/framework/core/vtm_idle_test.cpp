#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/core/keys.h"
#include "framework/core/vtm_idle.h"
#include "framework/program_fixture.h"
#include "platform/pc/bda.h"
#include "platform/pc/devices/speaker.h"
#include "platform/pc/mouse/mouse.h"
#include "platform/rt/functions.h"

namespace fw::test {
namespace {

// A program waiting for keys with VTM_IDLE as its idle procedure.
class Idle {
public:
    explicit Idle(bool mouse = false) : p([&] {
        ProgramOptions o;
        o.mouse = mouse;
        return o;
    }()) {
        p.rt->set_idle([this] { VTM_IDLE(*p.vtm); }, 0);
        if (mouse) {
            p.modules().call("INITMSE");
            p.vtm->G.MOUSE_PRESENT = 1;
        }
    }
    // ASK: the key code read and the clock when it came.
    std::pair<int, rt::LONG> ask() {
        p.rt->ask();
        return {p.rt->keycode(), rt::clock(*p.m)};
    }
    rt::LONG now() { return rt::clock(*p.m); }
    void click(host::MouseButton b) {
        p.m->mouse().host_button(b, true);
        p.m->mouse().host_button(b, false);
    }

    Program p;
};

TEST(VtmIdle, QueuedKeysAndAPause) {
    Idle t;
    for (int e : {65, 8010, 66}) STUFF(*t.p.vtm, e);
    const rt::LONG start = t.now();
    const auto [a, at_a] = t.ask();
    EXPECT_EQ(a, 65);
    EXPECT_LT(at_a - start, 10) << "the first entry comes at once";
    const auto [b, at_b] = t.ask();
    EXPECT_EQ(b, 66);
    EXPECT_GE(at_b - at_a, 100) << "a pause of ten tenths";
    EXPECT_LT(at_b - at_a, 120);
    EXPECT_EQ(t.p.vtm->keys.KEY_QUEUE_COUNT, 0);
}

// A queued code arrives as queued: not aliased again, and not as the carrier 562.
TEST(VtmIdle, QueuedCodesArriveUnaliased) {
    Idle t;
    t.p.rt->alias(2055, 279);  // F7, as start-up sets it
    for (int e : {2055, 257, 1085, 9999}) STUFF(*t.p.vtm, e);
    for (int want : {2055, 257, 1085, 9999}) EXPECT_EQ(t.ask().first, want);
    // Once the queue is empty the carrier alias goes: Ctrl-2 reads as itself again.
    VTM_IDLE(*t.p.vtm);
    for (const auto& [k, to] : t.p.rt->aliases()) EXPECT_NE(k, CARRIER_KEY);
}

// A beeping pause: one call takes it, waits from now and types nothing; that call touches nothing else.
TEST(VtmIdle, ADeliveringCallDoesNothingElse) {
    Idle t(true);
    auto& G = t.p.vtm->G;
    STUFF(*t.p.vtm, -8000);
    t.p.rt->show(7, 9, "");
    G.BUTTON_EVENT = 77;
    G.RIGHT_BUTTON_EXIT = 5;
    t.click(host::MouseButton::left);
    VTM_IDLE(*t.p.vtm);
    EXPECT_EQ(t.p.vtm->keys.KEY_QUEUE_COUNT, 0);
    EXPECT_TRUE(t.p.bios_keys().empty());
    EXPECT_LE(t.now() - t.p.vtm->idle.queue_due, 5);
    EXPECT_EQ(G.COLOR_REFRESH_DUE, 20000000);
    EXPECT_EQ(G.BUTTON_EVENT, 77) << "the mouse is not looked at";
    EXPECT_EQ(G.RIGHT_BUTTON_EXIT, 5);
    ASSERT_FALSE(t.p.m->speaker().log().empty());
    const pc::Beep tone = t.p.m->speaker().log().back();
    EXPECT_EQ(tone.hz, 500u);
    EXPECT_EQ(tone.duration, pc::Micros(65536 * 1'000'000LL / 1'193'182)) << "5 hundredths: one tick";
    // The next call: the click, and the colour-refresh time moves on.
    VTM_IDLE(*t.p.vtm);
    EXPECT_EQ(G.BUTTON_EVENT, G.BUTTON_LEFT);
    EXPECT_EQ(G.RIGHT_BUTTON_EXIT, 0);
    EXPECT_NEAR(double(G.COLOR_REFRESH_DUE), double(t.now() + 500), 5);
    EXPECT_EQ(t.p.rt->row(), 7);
    EXPECT_EQ(t.p.rt->col(), 9);
}

TEST(VtmIdle, MouseButtons) {
    Idle t(true);
    auto& G = t.p.vtm->G;
    // A right click reads as the leave-the-procedure code.
    t.click(host::MouseButton::right);
    EXPECT_EQ(t.ask().first, 279);
    EXPECT_EQ(G.BUTTON_EVENT, G.BUTTON_RIGHT);
    EXPECT_EQ(G.RIGHT_BUTTON_EXIT, 1);
    VTM_IDLE(*t.p.vtm);
    EXPECT_EQ(G.RIGHT_BUTTON_EXIT, 0);
    EXPECT_EQ(G.BUTTON_EVENT, G.NO_BUTTON);
    // Left and right between two calls: left first, right on the next call; middle reads as left.
    t.click(host::MouseButton::left);
    t.click(host::MouseButton::right);
    EXPECT_EQ(t.ask().first, 1085);
    EXPECT_EQ(G.BUTTON_EVENT, G.BUTTON_LEFT);
    EXPECT_EQ(t.ask().first, 279);
    EXPECT_EQ(G.BUTTON_EVENT, G.BUTTON_RIGHT);
    t.click(host::MouseButton::middle);
    EXPECT_EQ(t.ask().first, 1085);
    EXPECT_EQ(G.BUTTON_EVENT, G.BUTTON_MIDDLE);
}

TEST(VtmIdle, WithoutAMouseClicksDoNothing) {
    Idle t(false);
    t.click(host::MouseButton::left);
    VTM_IDLE(*t.p.vtm);
    EXPECT_TRUE(t.p.bios_keys().empty());
    EXPECT_EQ(t.p.vtm->G.BUTTON_EVENT, t.p.vtm->G.NO_BUTTON);
}

// Every 60 seconds of waiting, counted from the end of the previous marquee.
TEST(VtmIdle, MarqueeEverySixtySeconds) {
    for (bool mouse : {false, true}) {
        SCOPED_TRACE(mouse ? "mouse" : "no mouse");
        Idle t(mouse);
        std::vector<rt::LONG> shown;
        std::vector<std::string> texts;
        t.p.vtm->idle.K_MARQUEE = [&](rt::SHORT row, rt::SHORT col, rt::SHORT delay, rt::SHORT frame, rt::SHORT text,
                                      std::string_view t1, std::string_view t2, std::string_view t3, rt::SHORT restore) {
            shown.push_back(t.now());
            texts = {std::to_string(row) + "," + std::to_string(col) + "," + std::to_string(delay) + "," +
                         std::to_string(frame) + "," + std::to_string(text) + "," + std::to_string(restore),
                     std::string(t1), std::string(t2), std::string(t3)};
            t.p.m->sleep(pc::Micros(5'000'000));  // it runs until a key or a click
        };
        const rt::LONG start = t.now();
        while (t.now() - start < 14000) {
            VTM_IDLE(*t.p.vtm);
            t.p.m->poll(pc::Micros(10'000));
        }
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_NEAR(double(shown[0] - start), 6000, 20);
        EXPECT_NEAR(double(shown[1] - shown[0]), 6000 + 500, 20) << "60 s after the previous one ended";
        EXPECT_EQ(texts, (std::vector<std::string>{"11,25,85,4,15,0", "Want your programs to look this good?",
                                                   "Order today!!! Its only $14.95",
                                                   "Well... What are you waiting for?"}));
    }
}

// A click that ends the marquee is the marquee's: it is neither typed as 1085 nor left latched.
TEST(VtmIdle, AClickThatEndsTheMarqueeIsNotDelivered) {
    Idle t(true);
    auto& G = t.p.vtm->G;
    int shown = 0;
    t.p.vtm->idle.K_MARQUEE = [&](rt::SHORT, rt::SHORT, rt::SHORT, rt::SHORT, rt::SHORT, std::string_view,
                                  std::string_view, std::string_view, rt::SHORT) {
        ++shown;
        t.click(host::MouseButton::left);
        EXPECT_NE(t.p.modules().call_number("FFBTNPRS", {int(G.BUTTON_LEFT)}), 0);
    };
    const rt::LONG start = t.now();
    while (shown == 0 && t.now() - start < 6100) {
        VTM_IDLE(*t.p.vtm);
        t.p.m->poll(pc::Micros(10'000));
    }
    ASSERT_EQ(shown, 1);
    EXPECT_TRUE(t.p.bios_keys().empty());
    EXPECT_EQ(G.BUTTON_EVENT, G.NO_BUTTON);
    EXPECT_EQ(t.p.modules().call_number("FLBTNPRSROW", {int(G.BUTTON_LEFT)}), 0) << "the latch was emptied";
}

// The clock restarts at midnight: neither a pause nor the marquee time waits for the next day.
TEST(VtmIdle, AcrossMidnight) {
    Idle t;
    int shown = 0;
    t.p.vtm->idle.K_MARQUEE = [&](rt::SHORT, rt::SHORT, rt::SHORT, rt::SHORT, rt::SHORT, std::string_view,
                                  std::string_view, std::string_view, rt::SHORT) { ++shown; };
    const auto wait_until = [&](rt::LONG clock) {
        while (t.now() < clock) t.p.m->sleep(pc::Micros(std::int64_t(clock - t.now()) * 10'000));
    };
    wait_until(8640000 - 3000);  // 23:59:30
    VTM_IDLE(*t.p.vtm);          // the marquee time starts
    wait_until(8640000 - 500);   // 23:59:55
    for (int e : {8100, 65}) STUFF(*t.p.vtm, e);
    for (int n = 0; n < 3000 && t.p.bios_keys().empty(); ++n) {
        VTM_IDLE(*t.p.vtm);
        t.p.m->poll(pc::Micros(10'000));
    }
    ASSERT_FALSE(t.p.bios_keys().empty()) << "the ten-second pause ended";
    EXPECT_LT(t.now(), 1000) << "soon after midnight";
    while (shown == 0 && t.now() < 4000) {
        VTM_IDLE(*t.p.vtm);
        t.p.m->poll(pc::Micros(10'000));
    }
    EXPECT_EQ(shown, 1);
    EXPECT_NEAR(double(t.now()), 3000, 20) << "60 seconds after 23:59:30";
}

// With no marquee in the program the 60 seconds still run and the pointer is still hidden.
TEST(VtmIdle, NoMarqueeInstalled) {
    Idle t(true);
    t.p.vtm->idle.K_MARQUEE = nullptr;
    t.p.modules().call("SHOWMSEPTR");
    const rt::LONG start = t.now();
    while (t.now() - start < 6100) {
        VTM_IDLE(*t.p.vtm);
        t.p.m->poll(pc::Micros(10'000));
    }
    EXPECT_GT(t.p.vtm->idle.marquee_stamp, start + 5900);
    EXPECT_NE(t.p.m->mouse().hide_counter(), 0) << "hidden at the marquee time";
}

// How long a waiting program may sleep after a call: the next queue entry, the marquee time, a
// second before the colour-refresh time; at once when a time is stale (never set, or set before
// midnight).
TEST(VtmIdle, WaitUntilTheNextThingFallsDue) {
    Idle t;
    auto& G = t.p.vtm->G;
    IdleState& s = t.p.vtm->idle;
    EXPECT_EQ(vtm_idle_wait(*t.p.vtm, 100000), 0) << "the marquee time has not started";
    struct Case {
        rt::LONG now, stamp, refresh_due, queue_count, queue_due, wait;
    } cases[] = {
        {100000, 100000, 100500, 0, 0, 400},        // the refresh time, a second ahead
        {100000, 94100, 100500, 0, 0, 101},         // the marquee, just past its 60 seconds
        {100000, 94000, 100500, 0, 0, 1},
        {100000, 100000, 100500, 2, 100050, 51},    // a pause: just past its end
        {100000, 100000, 100500, 2, 99990, 0},      // a pause already over
        {100000, 100000, 100050, 0, 0, 0},          // the refresh time less than a second ahead
        {100000, 100000, 20000000, 0, 0, 0},        // never set
        {50, 8639950, 8640400, 0, 0, 0},            // set before midnight
        {50, 8639950, 550, 1, 8639990, 0},          // a pause that ended before midnight
        {50, 8639950, 550, 0, 0, 400},              // the marquee time counts across midnight
        {50, 8634150, 550, 0, 0, 101},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.now);
        s.marquee_stamp = c.stamp;
        G.COLOR_REFRESH_DUE = c.refresh_due;
        t.p.vtm->keys.KEY_QUEUE_COUNT = rt::SHORT(c.queue_count);
        s.queue_due = c.queue_due;
        EXPECT_EQ(vtm_idle_wait(*t.p.vtm, c.now), c.wait) << c.stamp << " " << c.refresh_due << " " << c.queue_due;
    }
}

// What VTM_IDLE does over 140 seconds of waiting, from a queue of a key, a pause of 1.5 s and a key:
// when the keys come, when the marquee shows, when a call finds the colour-refresh time passed.
struct IdleRun {
    std::vector<rt::LONG> keys, marquees, refreshes;
    int calls = 0;
};

// `sleeping`: as a key wait calls it in real time, sleeping after each call until the timer tick at
// or after the wait it gives; otherwise at every poll of 10 ms.
IdleRun run_idle(bool sleeping) {
    Idle t;
    IdleRun run;
    const rt::LONG start = t.now();
    t.p.vtm->idle.K_MARQUEE = [&](rt::SHORT, rt::SHORT, rt::SHORT, rt::SHORT, rt::SHORT, std::string_view,
                                  std::string_view, std::string_view, rt::SHORT) {
        run.marquees.push_back(t.now() - start);
        t.p.m->sleep(pc::Micros(5'000'000));  // it runs until a key or a click
    };
    for (int e : {65, 8015, 66}) STUFF(*t.p.vtm, e);
    while (t.now() - start < 14000) {
        if (run.calls > 0 && t.now() > t.p.vtm->G.COLOR_REFRESH_DUE) run.refreshes.push_back(t.now() - start);
        VTM_IDLE(*t.p.vtm);
        ++run.calls;
        if (!t.p.bios_keys().empty()) {
            run.keys.push_back(t.now() - start);
            const auto tail = t.p.m->mem().read16(pc::bda::at(pc::bda::kKbdTail));
            t.p.m->mem().write16(pc::bda::at(pc::bda::kKbdHead), tail);  // read at once
            continue;
        }
        if (!sleeping) {
            t.p.m->poll(pc::Micros(10'000));
            continue;
        }
        const pc::Micros now = t.p.m->clock().now();
        const rt::LONG hundredths = vtm_idle_wait(*t.p.vtm, rt::clock_reading(*t.p.m));
        const auto wait = std::max(pc::Micros(10'000), pc::Micros(hundredths * 10'000));
        t.p.m->sleep(t.p.m->clock().tick_at_or_after(now + wait) - now);
    }
    return run;
}

// Sleeping until it is due, VTM_IDLE does what it does when called at every poll, each thing within
// a timer tick of its time, in a few calls (the refresh comes after each marquee, which takes longer
// than the refresh step).
TEST(VtmIdle, SleepingUntilItIsDue) {
    const IdleRun every_poll = run_idle(false), sleeping = run_idle(true);
    const auto same = [](const std::vector<rt::LONG>& a, const std::vector<rt::LONG>& b) {
        ASSERT_EQ(a.size(), b.size());
        // Within a timer tick and a poll.
        for (std::size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(double(a[i]), double(b[i]), 12) << i;
    };
    ASSERT_EQ(every_poll.keys.size(), 2u);
    EXPECT_NEAR(double(every_poll.keys[1] - every_poll.keys[0]), 150, 12);
    ASSERT_EQ(every_poll.marquees.size(), 2u);
    EXPECT_EQ(every_poll.refreshes.size(), 2u) << "the first call after each marquee";
    same(every_poll.keys, sleeping.keys);
    same(every_poll.marquees, sleeping.marquees);
    same(every_poll.refreshes, sleeping.refreshes);
    EXPECT_LT(sleeping.calls, 50) << "about one call in four seconds";
}

}  // namespace
}  // namespace fw::test
