// K_MARQUEE over a busy screen on the virtual clock: the box in its first frame, the roll, the ramp
// of colour 2's register, the pauses, what stops it, colour 2 afterwards, and boxes that are blank
// or reach beyond the screen. The screen of a frame is taken at the start of the pause after it.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/start_fixture.h"
#include "framework/program_fixture.h"
#include "framework/widgets/marquee.h"
#include "framework/widgets/marquee_fixture.h"
#include "platform/pc/keyboard/keyboard.h"
#include "platform/pc/mouse/mouse.h"
#include "platform/rt/runtime.h"

namespace fw::test {
namespace {

const std::string T1 = "Want your programs to look this good?";
const std::string T2 = "Order today!!! Its only $14.95";
const std::string T3 = "Well... What are you waiting for?";
// The idle procedure's texts centred in 37.
const std::string L1 = T1, L2 = "   " + T2 + "    ", L3 = "  " + T3 + "  ";

struct Args {
    rt::SHORT row = 11, col = 25, delay = 85, frame = 4, text = 15;
    std::string t1 = T1, t2 = T2, t3 = T3;
    rt::SHORT restore = 0;
};

// A program waiting in the marquee over a busy screen, with every colour-register and mouse-driver
// request logged and the screen of each frame kept.
struct MarqueeRun {
    explicit MarqueeRun(bool mouse = true) : p(options(mouse, host)), watch(*p.m) {
        if (mouse) {
            p.modules().call("INITMSE");
            p.vtm->G.MOUSE_PRESENT = 1;
        }
        busy_screen(*p.rt);
        before = snapshot(*p.rt);
        host.observe = [this] {
            if (pauses(*p.m) > frames.size()) frames.push_back(snapshot(*p.rt));
        };
        clear();
    }
    static ProgramOptions options(bool mouse, host::Host& h) {
        ProgramOptions o;
        o.mouse = mouse;
        o.host = &h;
        return o;
    }
    void clear() {
        p.m->speaker().clear_log();
        watch.clear();
        frames.clear();
    }
    // Calls the marquee; false when the program ended inside it.
    bool call(const Args& a = {}) {
        try {
            K_MARQUEE(*p.vtm, a.row, a.col, a.delay, a.frame, a.text, a.t1, a.t2, a.t3, a.restore);
            return true;
        } catch (const rt::ProgramEnd&) {
            return false;
        }
    }
    // At the start of pause n (with frame n on the screen), `act`.
    void at_pause(std::size_t n, std::function<void(host::InputSink&)> act) {
        host.step([this, n] { return pauses(*p.m) >= n; }, std::move(act));
    }
    // A key waiting in the BIOS buffer now.
    void type_x() {
        p.m->keyboard().host_key({host::Scan::x, true, {}});
        p.m->keyboard().host_key({host::Scan::x, false, {}});
    }
    void key_at_pause(std::size_t n) {
        at_pause(n, [](host::InputSink& s) { tap(s, host::Scan::x); });
    }
    std::vector<DacRequest> colour_2() const {
        std::vector<DacRequest> out;
        for (const DacRequest& d : watch.dac)
            if (d.reg == 2) out.push_back(d);
        return out;
    }
    // The marquee leaves nothing behind: the screen as before, no window, no colour.
    void expect_gone() {
        EXPECT_EQ(differences(before, snapshot(*p.rt)), std::vector<std::string>{});
        EXPECT_EQ(p.rt->open_windows(), 0u);
        EXPECT_FALSE(p.rt->colour().has_value());
    }

    StepHost host;
    Program p;
    BiosWatch watch;
    Cells before;
    std::vector<Cells> frames;
};

// The roll, by frame mod 6: which text each text row shows (0 blank).
const int kRoll[6][3] = {{0, 1, 2}, {1, 2, 3}, {2, 3, 0}, {3, 0, 0}, {0, 0, 0}, {0, 0, 1}};

std::vector<std::string> rows_of_frame(int frame, const std::vector<std::string>& centred, int W) {
    std::vector<std::string> out;
    for (int t : kRoll[frame % 6]) out.push_back(t == 0 ? std::string(std::size_t(W), ' ') : centred[std::size_t(t - 1)]);
    return out;
}

TEST(Marquee, TheBoxInItsFirstFrame) {
    struct Case {
        const char* name;
        Args args;
        int W;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases{
        {"the idle procedure's", {}, 37, {L1, L2, L3}},
        {"ABOUT's", {11, 22, 75, 2, 15, "Custom Software", "Computer Consulting", "(503) 555-0142", 0}, 19,
         {"  Custom Software  ", "Computer Consulting", "  (503) 555-0142   "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MarqueeRun t;
        t.key_at_pause(1);
        ASSERT_TRUE(t.call(c.args));
        ASSERT_EQ(t.frames.size(), 1u);
        const Cells want = box_over(t.before, c.args.row, c.args.col, c.W, c.args.frame, c.args.text, c.lines);
        EXPECT_EQ(differences(want, t.frames[0]), std::vector<std::string>{});
        t.expect_gone();
    }
    // The cells the idle procedure's box is made of, as written.
    MarqueeRun t;
    t.key_at_pause(1);
    ASSERT_TRUE(t.call());
    const Cells& f = t.frames[0];
    for (int c : {22, 23, 63, 64}) EXPECT_EQ(at(f, 12, c), make_cell(219, 0x04)) << c;
    for (int c = 22; c <= 64; ++c) EXPECT_EQ(at(f, 10, c), make_cell(219, 0x04)) << c;
    EXPECT_EQ(at(f, 13, 24), make_cell(221, 0x24));
    EXPECT_EQ(at(f, 13, 62), make_cell(222, 0x24));
    EXPECT_EQ(at(f, 12, 28), make_cell('O', 0x2F));
    EXPECT_EQ(at(f, 12, 27), make_cell(' ', 0x2F));
}

// Texts of unequal length, each centred in the longest, rolling up one row a frame.
TEST(Marquee, TheRollOverSevenFrames) {
    MarqueeRun t;
    Args a;
    a.t1 = "A";
    a.t2 = "Middle line";
    a.t3 = "Longest of the three";
    const std::vector<std::string> centred{std::string(9, ' ') + "A" + std::string(10, ' '),
                                           "    Middle line     ", a.t3};
    t.key_at_pause(7);
    ASSERT_TRUE(t.call(a));
    ASSERT_EQ(t.frames.size(), 7u);
    for (int n = 1; n <= 7; ++n) {
        SCOPED_TRACE("frame " + std::to_string(n));
        const Cells want = box_over(t.before, 11, 25, 20, 4, 15, rows_of_frame(n, centred, 20));
        EXPECT_EQ(differences(want, t.frames[std::size_t(n - 1)]), std::vector<std::string>{});
    }
    t.expect_gone();
}

// Colour 2's register over 48 frames, and a second call that starts over.
TEST(Marquee, TheRampOfColourTwo) {
    MarqueeRun t;
    t.key_at_pause(48);
    ASSERT_TRUE(t.call());
    std::vector<DacRequest> want;
    const auto green = [](int n) { return n <= 24 ? 30 + (n - 1) : n <= 46 ? 52 - (n - 25) : 30 + (n - 47); };
    for (int n = 1; n <= 48; ++n) want.push_back({2, green(n) - 24, green(n), green(n) - 24});
    EXPECT_EQ(want.front(), (DacRequest{2, 6, 30, 6}));
    EXPECT_EQ(want[23], (DacRequest{2, 29, 53, 29}));
    EXPECT_EQ(want[46], (DacRequest{2, 6, 30, 6}));
    EXPECT_EQ(t.colour_2(), want) << "a blank palette name leaves the ramp's last value";

    // The key is still waiting: the next call shows one frame, the first, with the first value.
    t.clear();
    ASSERT_TRUE(t.call());
    EXPECT_EQ(t.colour_2(), (std::vector<DacRequest>{{2, 6, 30, 6}}));
    ASSERT_EQ(t.frames.size(), 1u);
    EXPECT_EQ(t.frames[0], box_over(t.before, 11, 25, 37, 4, 15, {L1, L2, L3}));
}

// One silent pause after each frame, of delay x 10 div 55 whole ticks.
TEST(Marquee, OnePauseAfterEachFrame) {
    for (auto [delay, n] : {std::pair{85, 15}, std::pair{75, 13}}) {
        SCOPED_TRACE(delay);
        MarqueeRun t;
        t.key_at_pause(5);
        const pc::Micros start = t.p.m->clock().now();
        Args a;
        a.delay = rt::SHORT(delay);
        ASSERT_TRUE(t.call(a));
        const auto& log = t.p.m->speaker().log();
        ASSERT_EQ(log.size(), 5u);
        EXPECT_LT(log[0].at - start, pc::Micros(20'000)) << "frame 1 at once";
        for (std::size_t i = 0; i < log.size(); ++i) {
            EXPECT_EQ(log[i].hz, 0u);
            EXPECT_EQ(log[i].duration, ticks(n)) << i;
            if (i > 0) {
                EXPECT_GE(log[i].at - log[i - 1].at, ticks(n)) << "frame " << i + 1 << " after " << i << " pauses";
                EXPECT_LT(log[i].at - log[i - 1].at, ticks(n) + pc::Micros(20'000));
            }
        }
    }
}

TEST(Marquee, AKeyAlreadyWaitingGivesOneFrameAndOnePause) {
    MarqueeRun t;
    t.type_x();
    const pc::Micros start = t.p.m->clock().now();
    ASSERT_TRUE(t.call());
    ASSERT_EQ(t.p.m->speaker().log().size(), 1u);
    EXPECT_GE(t.p.m->clock().now() - start, ticks(15));
    EXPECT_EQ(t.frames.size(), 1u);
    t.p.rt->ask();
    EXPECT_EQ(t.p.rt->keycode(), 'x') << "the key is still there";
}

// A key typed in the pause of frame 3 stops it after that frame and is read by the next ASK.
TEST(Marquee, AKeyTypedInAPauseStopsItAfterThatFrame) {
    MarqueeRun t;
    t.key_at_pause(3);
    ASSERT_TRUE(t.call());
    EXPECT_EQ(t.p.m->speaker().log().size(), 3u);
    EXPECT_EQ(t.p.rt->keyboard(), 'x');
    t.p.rt->ask();
    EXPECT_EQ(t.p.rt->keycode(), 'x');
    t.expect_gone();
}

// What stops it: the act comes in the pause of frame 2; a key in the pause of frame 5 stops it
// otherwise.
TEST(Marquee, WhatStopsIt) {
    using B = host::MouseButton;
    struct Case {
        const char* name;
        bool mouse;
        std::function<void(host::InputSink&)> act;
        std::size_t frames;
        int latched;  // the button whose press stays latched, 0 none
    };
    const std::vector<Case> cases{
        {"a right press", true, [](host::InputSink& s) { click(s, B::right); }, 2, 2},
        {"a left press", true, [](host::InputSink& s) { click(s, B::left); }, 2, 1},
        {"a key", true, [](host::InputSink& s) { tap(s, host::Scan::a); }, 2, 0},
        {"a middle press never", true, [](host::InputSink& s) { click(s, B::middle); }, 5, 0},
        {"two left presses between two looks", true,
         [](host::InputSink& s) {
             click(s, B::left);
             click(s, B::left);
         },
         5, 0},
        {"no driver: a click does nothing", false, [](host::InputSink& s) { click(s, B::left); }, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MarqueeRun t(c.mouse);
        t.at_pause(2, c.act);
        t.key_at_pause(5);
        ASSERT_TRUE(t.call());
        EXPECT_EQ(t.frames.size(), c.frames);
        t.expect_gone();
        for (int b : {1, 2}) {
            const bool latched = t.p.modules().call_number("FLBTNPRSROW", {b}) != 0;
            EXPECT_EQ(latched, b == c.latched) << "button " << b;
        }
        const bool shown = std::count(t.watch.mouse.begin(), t.watch.mouse.end(), 0x0001) > 0;
        EXPECT_EQ(shown, c.mouse) << "the pointer is shown with a driver only";
        if (c.mouse) {
            EXPECT_TRUE(t.p.m->mouse().pointer_visible());
        }
    }
}

TEST(Marquee, ColourTwoAfterTheStop) {
    struct Case {
        std::string name;
        rt::SHORT restore;
        std::optional<DacRequest> last;  // the request after the ramp's, none: the ramp's stays
    };
    const std::vector<Case> cases{
        {"Kestro", 0, DacRequest{2, 58, 60, 47}},   {"Marina", 0, DacRequest{2, 63, 63, 45}},
        {"Designer", 0, DacRequest{2, 63, 63, 33}}, {"Western", 0, DacRequest{2, 63, 55, 25}},
        {"Dos", 0, DacRequest{2, 63, 63, 21}},      {"Pastels", 0, DacRequest{2, 63, 63, 39}},
        {"Neon", 0, DacRequest{2, 63, 63, 0}},      {"Steel", 0, DacRequest{2, 63, 63, 43}},
        {"Violet", 0, DacRequest{2, 63, 63, 42}},   {"NewMex", 0, DacRequest{2, 63, 63, 42}},
        {"", 0, std::nullopt},                      {"Sunset", 0, std::nullopt},
        {"kestro", 0, std::nullopt},                {"Neon    ", 0, DacRequest{2, 63, 63, 0}},
        {"Neon", 1, DacRequest{2, 58, 60, 47}},     {"Neon", 2, std::nullopt},
        {"Neon", -1, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + c.name + "\", restore " + std::to_string(c.restore));
        MarqueeRun t(false);
        t.p.vtm->COL_PALETTE = [&c] { return c.name; };
        t.type_x();
        Args a;
        a.restore = c.restore;
        ASSERT_TRUE(t.call(a));
        std::vector<DacRequest> want{{2, 6, 30, 6}};
        if (c.last) want.push_back(*c.last);
        EXPECT_EQ(t.colour_2(), want);
    }
    // Without the call-back the name reads blank.
    MarqueeRun t(false);
    t.type_x();
    ASSERT_TRUE(t.call());
    EXPECT_EQ(t.colour_2(), (std::vector<DacRequest>{{2, 6, 30, 6}}));
}

// All three texts blank: no text area, the six side columns and the block rows only.
TEST(Marquee, AllThreeTextsBlank) {
    MarqueeRun t;
    Args a;
    a.t1 = a.t2 = "";
    a.t3 = "   ";
    t.key_at_pause(2);
    ASSERT_TRUE(t.call(a));
    ASSERT_EQ(t.frames.size(), 2u);
    for (const Cells& f : t.frames)
        EXPECT_EQ(differences(box_over(t.before, 11, 25, 0, 4, 15, {"", "", ""}), f), std::vector<std::string>{});
    t.expect_gone();
}

// A box that reaches beyond the screen is cut at its edge: nothing of it lands on another row or
// column.
TEST(Marquee, ABoxBeyondTheScreenIsCut) {
    for (auto [row, col] : {std::pair{1, 25}, std::pair{11, 2}, std::pair{24, 50}, std::pair{26, 1}}) {
        SCOPED_TRACE(std::to_string(row) + "," + std::to_string(col));
        MarqueeRun t;
        t.key_at_pause(1);
        Args a;
        a.row = rt::SHORT(row);
        a.col = rt::SHORT(col);
        ASSERT_TRUE(t.call(a));
        ASSERT_EQ(t.frames.size(), 1u);
        EXPECT_EQ(differences(box_over(t.before, row, col, 37, 4, 15, {L1, L2, L3}), t.frames[0]),
                  std::vector<std::string>{});
        t.expect_gone();
    }
}

// A delay of 0 or below: no pause at all, and still a key, a click or a window close ends it.
TEST(Marquee, ADelayOfZeroOrBelow) {
    for (rt::SHORT delay : {rt::SHORT(0), rt::SHORT(-100)}) {
        SCOPED_TRACE(delay);
        Args a;
        a.delay = delay;
        {
            MarqueeRun t;
            t.key_at_pause(40);
            ASSERT_TRUE(t.call(a));
            EXPECT_NEAR(double(t.frames.size()), 40, 1);
            for (const pc::Beep& b : t.p.m->speaker().log()) EXPECT_EQ(b.duration, pc::Micros(0));
            t.expect_gone();
        }
        {
            MarqueeRun t;
            t.at_pause(30, [](host::InputSink& s) { click(s, host::MouseButton::left); });
            ASSERT_TRUE(t.call(a));
            EXPECT_NEAR(double(t.frames.size()), 30, 1);
        }
        {
            MarqueeRun t;
            t.at_pause(20, [](host::InputSink& s) { s.close_request(); });
            EXPECT_FALSE(t.call(a)) << "the program ends";
            EXPECT_NEAR(double(t.frames.size()), 20, 1);
            t.expect_gone();
        }
    }
}

// Ctrl-Break brings up the stop box over the marquee: Enter lets it go on, Esc ends the program, as
// a window close does.
TEST(Marquee, TheStopBoxAndAWindowClose) {
    struct Case {
        const char* name;
        std::function<void(MarqueeRun&)> arrange;
        bool returns;
        std::size_t frames;
    };
    const auto stop_box_left_with = [](host::Scan key) {
        return [key](MarqueeRun& t) {
            t.at_pause(2, [](host::InputSink& s) { s.ctrl_break(); });
            t.host.step([&t] { return shows(*t.p.rt, "Esc: end the program"); },
                        [key](host::InputSink& s) { tap(s, key); });
            t.key_at_pause(4);
        };
    };
    const std::vector<Case> cases{
        {"stop box, Enter", stop_box_left_with(host::Scan::enter), true, 4},
        {"stop box, Esc", stop_box_left_with(host::Scan::esc), false, 2},
        {"window close", [](MarqueeRun& t) { t.at_pause(3, [](host::InputSink& s) { s.close_request(); }); }, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MarqueeRun t;
        c.arrange(t);
        EXPECT_EQ(t.call(), c.returns);
        EXPECT_FALSE(t.host.timed_out);
        EXPECT_EQ(t.frames.size(), c.frames);
        t.expect_gone();
    }
}

}  // namespace
}  // namespace fw::test
