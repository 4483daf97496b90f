#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/keys.h"
#include "framework/core/vtm_idle.h"
#include "framework/program_fixture.h"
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

}  // namespace
}  // namespace fw::test
