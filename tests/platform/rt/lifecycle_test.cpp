#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/pc/dos/dos.h"
#include "platform/rt/errors.h"
#include "rt_fixture.h"

namespace rt::test {
namespace {

// A host that runs a callback at every poll: how a test acts while the run time waits.
class CallbackHost final : public host::Host {
public:
    std::function<void(host::InputSink&)> on_poll;
    void poll(host::Micros, host::Micros) override {
        if (on_poll && sink_) on_poll(*sink_);
    }
};

// The start-up skeleton of a program on the run time: a root that registers the break procedure
// (as the start-up does), runs its main form and then registers the exit procedure.
class LifecycleTest : public RtTest {
public:
    void ckbreak() {
        trace.push_back("CKBREAK");
        break_exit = 1;
        rt->set_restart_proc([this] { progexit(); });
    }
    void progexit() { trace.push_back("PROGEXIT " + std::to_string(break_exit)); }
    void warnfs() {
        rt->stop("File Error: COLOR: FILE NOT FOUND");
        rt->stopped_on("File Error: COLOR: FILE NOT FOUND");
        rt->restart([this] { progexit(); });
    }
    // `before_init`, `in_main` and `after_main` are what the program does at those points.
    int run(std::function<void()> before_init, std::function<void()> in_main, std::function<void()> after_main) {
        return rt->run_program([&] {
            trace.push_back("ROOT");
            if (before_init) before_init();
            rt->set_restart_proc([this] { ckbreak(); });
            ScreenDef form = window_def(25, 80, 1, 1, 0x3F, true);
            {
                Window w = rt->open_screen(form);
                if (in_main) in_main();
                trace.push_back("MAIN returns");
            }
            rt->set_restart_proc([this] { progexit(); });
            if (after_main) after_main();
            trace.push_back("ROOT returns");
        });
    }

    std::vector<std::string> trace;
    int break_exit = 0;
};

TEST_F(LifecycleTest, ProgramEndCourses) {
    using Step = std::function<void(LifecycleTest&)>;
    auto stop_with = [](std::uint16_t k) {
        return [k](LifecycleTest& t) {
            t.push(k);
            t.rt->stop("Stop here");
            t.trace.push_back("after stop");
        };
    };
    auto warnfs_with = [](std::uint16_t k) {
        return [k](LifecycleTest& t) {
            t.push(k);
            t.warnfs();
            t.trace.push_back("after WARNFS");
        };
    };
    const Step none;
    struct Case {
        const char* name;
        Step before_init, in_main, after_main;
        std::vector<std::string> trace;
        std::string stopped;  // the message the program ended on, for DOS and the front end
    } cases[] = {
        {"normal end", none, none, none, {"ROOT", "MAIN returns", "ROOT returns", "PROGEXIT 0"}, ""},
        {"stop box Esc in MAIN", none, stop_with(0x011B), none, {"ROOT", "CKBREAK", "PROGEXIT 1"}, "Stop here"},
        {"stop box Enter in MAIN", none, stop_with(0x1C0D), none,
         {"ROOT", "after stop", "MAIN returns", "ROOT returns", "PROGEXIT 0"}, ""},
        {"stop box Esc after MAIN", none, none, stop_with(0x011B), {"ROOT", "MAIN returns", "PROGEXIT 0"}, "Stop here"},
        {"stop box Esc before start-up", stop_with(0x011B), none, none, {"ROOT"}, "Stop here"},
        {"WARNFS left with Enter", none, warnfs_with(0x1C0D), none,
         {"ROOT", "PROGEXIT 0", "CKBREAK", "PROGEXIT 1"}, "File Error: COLOR: FILE NOT FOUND"},
        {"WARNFS left with Esc", none, warnfs_with(0x011B), none, {"ROOT", "CKBREAK", "PROGEXIT 1"},
         "File Error: COLOR: FILE NOT FOUND"},
    };
    for (const auto& c : cases) {
        trace.clear();
        break_exit = 0;
        rt = std::make_unique<Runtime>(m, ProgramContext{});
        fill('.', 0x07);
        const auto before = snapshot();
        auto bind = [this](const Step& s) { return s ? std::function<void()>([this, s] { s(*this); }) : nullptr; };
        EXPECT_EQ(run(bind(c.before_init), bind(c.in_main), bind(c.after_main)), 0) << c.name;
        EXPECT_EQ(trace, c.trace) << c.name;
        EXPECT_EQ(rt->open_windows(), 0u) << c.name;
        EXPECT_EQ(snapshot(), before) << c.name;  // every window restored on the way out
        EXPECT_FALSE(rt->restart_proc_set()) << c.name;
        EXPECT_EQ(rt->stopped(), c.stopped) << c.name;
        rt.reset();
        EXPECT_EQ(m.dos().stop_message(), c.stopped) << c.name;
    }
}

TEST_F(LifecycleTest, StopBoxShowsTheMessageAndLeavesKeycodeAndScreen) {
    fill(' ', 0x07);
    const auto before = snapshot();
    rt->set_keycode(1085);
    push('x');  // not a key of the box: ignored
    push(0x1C0D);
    rt->stop("Something went wrong");
    EXPECT_EQ(rt->keycode(), 1085);
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(buffer_empty());
}

// The keys aliased onto Enter and Esc stand behind them: the box must answer the typed key and
// leave the second one waiting.
TEST_F(LifecycleTest, StopBoxTakesEnterAndEscAsTypedWhateverTheAliases) {
    rt->alias(key::enter, key::no_key);
    rt->alias('q', key::enter);
    rt->alias(key::esc, key::ctrl_esc);
    rt->alias('z', key::esc);
    push(0x1C0D);
    push('q');
    rt->stop("Aliased");  // returns: Enter reached the box
    EXPECT_EQ(rt->keyboard(), key::enter);  // the aliased 'q' still waits
    while (!buffer_empty()) rt->ask();
    bool ended = false;
    push(0x011B);
    push('z');
    try {
        rt->stop("Aliased");
    } catch (const ProgramEnd&) {
        ended = true;
    }
    EXPECT_TRUE(ended);
    EXPECT_FALSE(buffer_empty());
}

// Ctrl-Break from the host: INT 1Bh, hooked by the run time, brings up the stop box at its next poll.
class BreakTest : public ::testing::Test {
public:
    BreakTest() : m(virtual_config(), &host), rt(m, ProgramContext{}) {}
    void push(std::uint16_t k) {
        auto& mem = m.mem();
        const std::uint16_t tail = mem.read16(pc::bda::at(pc::bda::kKbdTail));
        mem.write16(pc::bda::at(tail), k);
        std::uint16_t next = std::uint16_t(tail + 2);
        if (next >= pc::bda::kKbdBufferEnd) next = pc::bda::kKbdBuffer;
        mem.write16(pc::bda::at(pc::bda::kKbdTail), next);
    }
    std::string screen_row(int row) {
        std::string s;
        for (int c = 1; c <= kScreenCols; ++c) s.push_back(char(rt.cell(row, c)));
        return s;
    }
    bool screen_has(std::string_view text) {
        for (int r = 1; r <= kScreenRows; ++r)
            if (screen_row(r).find(text) != std::string::npos) return true;
        return false;
    }

    CallbackHost host;
    pc::Machine m;
    Runtime rt;
};

TEST_F(BreakTest, CtrlBreakAnsweredWithEnterGoesOnWithEscEnds) {
    struct Case {
        std::vector<int> answers;  // keys typed at the stop box; -1 a second Ctrl-Break
        bool ends;
    } cases[] = {{{0x1C0D}, false}, {{0x011B}, true}, {{-1}, true}, {{'q', 0x1C0D}, false}};
    for (const auto& c : cases) {
        std::vector<std::string> trace;
        int polls = 0;
        bool box_seen = false;
        std::size_t answer = 0;
        host.on_poll = [&](host::InputSink& sink) {
            ++polls;
            if (polls == 3) sink.ctrl_break();
            if (polls > 3 && screen_has("Ctrl-Break")) {
                box_seen = true;
                if (answer < c.answers.size()) {
                    const int a = c.answers[answer++];
                    if (a < 0)
                        sink.ctrl_break();
                    else
                        push(std::uint16_t(a));
                }
            }
            if (polls == 200) push('k');
        };
        rt.run_program([&] {
            rt.set_restart_proc([&] { trace.push_back("slot"); });
            rt.ask();
            trace.push_back("key " + std::to_string(rt.keycode()));
        });
        EXPECT_TRUE(box_seen);
        if (c.ends)
            EXPECT_EQ(trace, (std::vector<std::string>{"slot"}));
        else
            EXPECT_EQ(trace, (std::vector<std::string>{"key 107", "slot"}));
        EXPECT_EQ(rt.stopped(), c.ends ? "Ctrl-Break pressed" : "");
    }
}

TEST_F(BreakTest, FatalErrorShowsItsBoxUntilAKeyThenEndsThroughTheSlot) {
    bool box_seen = false;
    host.on_poll = [&](host::InputSink&) {
        if (screen_has("ASK/ACCEPT IN IDLE PROCEDURE") && !box_seen) {
            box_seen = true;
            push(' ');
        }
    };
    std::vector<std::string> trace;
    rt.set_idle([&] { rt.ask(); });
    rt.run_program([&] {
        rt.set_restart_proc([&] {
            trace.push_back("slot");
            rt.set_restart_proc([&] { trace.push_back("second"); });
        });
        rt.ask();
        trace.push_back("not reached");
    });
    EXPECT_TRUE(box_seen);
    EXPECT_EQ(trace, (std::vector<std::string>{"slot", "second"}));
    EXPECT_EQ(rt.stopped(), "run-time error: ASK/ACCEPT IN IDLE PROCEDURE");
}

TEST_F(BreakTest, HostCloseRequestIsAProgramEnd) {
    int polls = 0;
    host.on_poll = [&](host::InputSink& sink) {
        if (++polls == 5) sink.close_request();
    };
    std::vector<std::string> trace;
    rt.run_program([&] {
        rt.set_restart_proc([&] {
            trace.push_back("slot");
            rt.ask();  // the close still stands: this wait ends at once too
            trace.push_back("not reached");
        });
        rt.ask();
    });
    EXPECT_EQ(trace, (std::vector<std::string>{"slot"}));
    EXPECT_EQ(rt.stopped(), "") << "a close is no stop";
}

TEST_F(BreakTest, HelpWindowAndCriticalErrorBox) {
    std::string seen;
    bool context_shown = false;
    std::vector<std::uint16_t> answers;
    host.on_poll = [&](host::InputSink&) {
        context_shown = context_shown || screen_has("Help for INDEX");
        for (const char* t : {"No help is installed", "Printer out of paper"})
            if (seen.empty() && screen_has(t)) {
                seen = t;
                push(answers.empty() ? ' ' : answers.front());
            }
    };
    ScreenDef form;
    form.help = "INDEX";
    Window w = rt.open_screen(form);
    rt.help();
    EXPECT_EQ(seen, "No help is installed");
    EXPECT_TRUE(context_shown);
    EXPECT_FALSE(screen_has("INDEX"));  // closed again

    // INT 24h: R retries (AL 1), A aborts: a program end.
    struct Case {
        std::uint16_t key;
        int al;
    } cases[] = {{'r', 1}, {'I', 0}, {'f', 3}};
    for (const auto& c : cases) {
        seen.clear();
        answers = {c.key};
        pc::Regs r;
        r.ax.set_h(0x80);  // not a disk
        r.di = 9;
        m.interrupt(0x24, r);
        EXPECT_EQ(seen, "Printer out of paper");
        EXPECT_EQ(r.ax.l(), c.al) << char(c.key);
    }
    seen.clear();
    answers = {'a'};
    bool slot = false;
    rt.run_program([&] {
        rt.set_restart_proc([&] { slot = true; });
        pc::Regs r;
        r.ax.set_h(0x80);
        r.di = 9;
        m.interrupt(0x24, r);
        ADD_FAILURE() << "abort did not end the program";
    });
    EXPECT_TRUE(slot);
}

TEST(ExitService, DosExitEndsWithoutTheSlot) {
    pc::Machine m(virtual_config());
    bool slot_ran = false;
    m.dos().register_program("EXITER", [&](pc::Machine& mm, std::uint16_t psp) {
        Runtime rt(mm, ProgramContext{psp});
        return rt.run_program([&] {
            rt.set_restart_proc([&] { slot_ran = true; });
            pc::Regs r;
            r.ax.x = 0x4C07;  // what service 91h ends in
            mm.interrupt(0x21, r);
        });
    });
    EXPECT_EQ(m.dos().start("EXITER", ""), 7);
    EXPECT_FALSE(slot_ran);
}

}  // namespace
}  // namespace rt::test
