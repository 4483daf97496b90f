/*
 * Runs small scripts through HeadlessHost and checks what reaches a recording sink, what is read
 * from a fake display, and at what time. Most tests go through a pc::Machine on the virtual clock:
 * its sleep and poll calls drive the host, which carries out the steps that are due and lets a
 * failed step out of the poll as a ScriptFailure. The others call the host's poll themselves and
 * pass in the time, so they decide exactly when a step may run. The end of a script shows up as a
 * close request in the sink.
 */
#include "platform/host/headless.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/host/keys.h"
#include "platform/host/testing_fakes.h"
#include "platform/pc/machine.h"

namespace host {
namespace {

using namespace std::chrono_literals;
using host::testing::FakeDisplay;
using host::testing::RecordingSink;

// A machine on the virtual clock whose host input goes to a recording sink (and closes it) and whose
// screen is a fake one the test writes.
struct Rig {
    // The attach has to come after the machine is built: the machine connects itself to the host
    // it is given, and this call puts the recording sink and the fake display in its place.
    explicit Rig(const std::string& script) : host(parse_script(script)), machine(config(), &host) {
        host.attach(&sink, &display);
    }
    // Static, so that tests which build their own host can have the same virtual clock without a
    // Rig.
    static pc::Config config() {
        pc::Config c;
        c.clock = pc::ClockMode::virtual_;
        return c;
    }
    Micros now() const { return machine.clock().now(); }
    // A program that waits for input the way INT 16h does, until the host asks it to end.
    void idle_until_closed() {
        while (sink.closes == 0) machine.poll(10ms);
    }

    // Declared before the machine, which is built with a pointer to it and destroyed first, so the
    // pointer holds for the machine's whole life.
    HeadlessHost host;
    pc::Machine machine;
    RecordingSink sink;
    FakeDisplay display;
};

// The virtual clock should jump over a long wait in a few large steps. The minute passes without
// real waiting, and the count of polls shows that the machine did not creep through it.
TEST(Headless, SixtyVirtualSecondsTakeAFewPolls) {
    // Counts the polls the machine makes.
    struct Counting final : Host {
        HeadlessHost inner{parse_script("wait 60")};
        int polls = 0;
        void attach(InputSink* s, Display* d) override { inner.attach(s, d); }
        void poll(Micros now, Micros max_wait) override {
            ++polls;
            inner.poll(now, max_wait);
        }
        // Forwarded as well, because the inner host knows when its next step is due and so how far
        // the clock may jump.
        Micros virtual_step(Micros now, Micros max_wait) override { return inner.virtual_step(now, max_wait); }
    } host;
    pc::Machine m(Rig::config(), &host);
    m.sleep(60s);
    EXPECT_EQ(m.clock().now(), 60s);
    m.poll();  // the script is over: the program is asked to end
    EXPECT_TRUE(m.close_requested());
    // The limit includes the explicit poll above, so the whole sleep has very few left for itself.
    EXPECT_LE(host.polls, 3);
}

// The checks are due at 0.5 s and 1.5 s, each inside one of the two sleeps. B replaces A at 1 s,
// so a second check that ran before then would still find A and throw out of the sleep.
TEST(Headless, AStepDueInTheMiddleOfASleepRunsAtItsTime) {
    Rig r("wait 0.5\nexpect-text 1 1 \"A\"\nwait 1\nexpect-text 1 1 \"B\"");
    r.display.write(1, 1, "A");
    r.machine.sleep(1s);
    r.display.write(1, 1, "B");
    EXPECT_NO_THROW(r.machine.sleep(1s));
    EXPECT_TRUE(r.host.script_done());
}

// Polls every millisecond and notes the time whenever the sink has received something new.
TEST(Headless, InputStepsAreOneTickApart) {
    Rig r("type \"ab\"\nkey Enter\nmouse click left\nctrl-break");
    std::vector<Micros> at;
    std::size_t seen = 0;
    while (r.sink.closes == 0) {
        r.machine.poll(1ms);
        // A key or click brings a down and an up event. Both come in the same poll, so the total
        // grows by two but is noted as one arrival.
        const std::size_t n = r.sink.keys.size() + r.sink.mouse.size() + std::size_t(r.sink.breaks);
        if (n != seen) at.push_back(r.now());
        seen = n;
    }
    // a, b, Enter, the click, the break: each at least 55 ms after the one before.
    ASSERT_EQ(at.size(), 5u);
    for (std::size_t i = 1; i < at.size(); ++i) EXPECT_GE(at[i] - at[i - 1], HeadlessHost::kInputGap);
    // Four gaps of 55 ms make 220 ms, so the limit leaves room for polls that overshoot a little
    // but not for two more gaps.
    EXPECT_LT(at.back(), 300ms);
    EXPECT_EQ(r.sink.breaks, 1);
}

// The text appears at 1.5 s, well within the 5 s time-out. The close must follow within 100 ms,
// which shows that the step watches the screen and does not sit out its time.
TEST(Headless, WaitTextGoesOnWhenTheTextAppears) {
    Rig r("wait-text 3 10 \"Main\" 5\nclose");
    r.machine.sleep(1500ms);
    EXPECT_EQ(r.sink.closes, 0);
    r.display.write(3, 10, "Main");
    r.idle_until_closed();
    EXPECT_LT(r.now(), 1600ms);
}

TEST(Headless, WaitTextTimeOutFailsTheRunWithItsLine) {
    Rig r("# wait for a title that never comes\nwait-text 3 10 \"Main\" 2");
    // Differs from the wanted text only in its last two letters, so a comparison that stopped
    // early would pass it. The failure message quotes these four cells.
    r.display.write(3, 10, "Mane");
    try {
        r.idle_until_closed();
        FAIL() << "no failure";
    } catch (const ScriptFailure& e) {
        EXPECT_EQ(e.line(), 2);
        EXPECT_STREQ(e.what(),
                     "line 2: wait-text: \"Main\" did not appear at row 3 column 10 within 2 s; it shows \"Mane\"");
    }
    // With polls of 10 ms the failure must come at the time-out or shortly after it, not before.
    EXPECT_GE(r.now(), 2s);
    EXPECT_LT(r.now(), 2100ms);
}

TEST(Headless, ExpectTextAndTextOffTheScreenFail) {
    // Positions count from 1 and pixels from 0. At column 79 the three letters of "abc" would need
    // columns 79 to 81 of 80, and x 720 is one past the last pixel, 719. The last two cases fail
    // on a directory that does not exist.
    const std::pair<std::string, std::string> cases[] = {
        {"expect-text 1 1 \"\xE2\x95\x94\"", "line 1: expect-text: row 1 column 1 shows \" \", not \"\xE2\x95\x94\""},
        {"wait 1\nexpect-text 1 79 \"abc\"", "line 2: expect-text: the text at row 1 column 79 does not fit"},
        {"wait-text 26 1 \"a\"", "line 1: wait-text: the text at row 26 column 1 does not fit on the 25x80 screen"},
        {"mouse move 26 1", "line 1: mouse move: row 26 column 1 is off the 25x80 screen"},
        {"mouse move px 720 0", "line 1: mouse move px: 720 0 is outside the 720x400 frame"},
        {"dump-screen /nonexistent-dir/s.txt", "line 1: cannot write /nonexistent-dir/s.txt"},
        {"screenshot /nonexistent-dir/s.png", "line 1: cannot write /nonexistent-dir/s.png"},
    };
    for (const auto& [script, message] : cases) {
        SCOPED_TRACE(script);
        Rig r(script);
        try {
            r.idle_until_closed();
            // Reached when the script ends with a close request instead of a failure. ADD_FAILURE
            // lets the remaining cases run, where FAIL would leave the test.
            ADD_FAILURE() << "no failure";
        } catch (const ScriptFailure& e) {
            // Compares only the start of the message, so a case may leave out what follows.
            EXPECT_EQ(std::string(e.what()).rfind(message, 0), 0u) << e.what();
        }
    }
}

TEST(Headless, EndOfScriptAsksTheProgramToEnd) {
    Rig r("wait 2");
    r.idle_until_closed();
    EXPECT_EQ(r.sink.closes, 1);
    EXPECT_GE(r.now(), 2s);
    // A program that ignores the request fails the run, and does not hang it.
    try {
        // The sink only records the request and the loop has no other exit, so the exception is
        // what ends it.
        for (;;) r.machine.poll(1s);
    } catch (const ScriptFailure& e) {
        EXPECT_NE(std::string(e.what()).find("did not end within 60 s"), std::string::npos) << e.what();
    }
    EXPECT_EQ(r.sink.closes, 1);
    // The script ends at 2 s and the grace time follows. The extra second is the length of one
    // poll, by which the clock may overshoot.
    EXPECT_LE(r.now(), 2s + HeadlessHost::kEndGrace + 1s);
}

// Having no script differs from having one that has ended: the host must not ask for a close, even
// after 200 s, well past the grace time. With no step due, virtual_step allows the full wait it is
// offered.
TEST(Headless, WithoutAScriptNothingIsSentAndNothingCloses) {
    HeadlessHost h;
    RecordingSink sink;
    FakeDisplay display;
    h.attach(&sink, &display);
    for (Micros t{0}; t < 200s; t += 1s) h.poll(t, 1s);
    EXPECT_EQ(sink.closes, 0);
    EXPECT_TRUE(sink.keys.empty());
    EXPECT_EQ(h.virtual_step(0s, 5s), 5s);
}

// A screen geometry, a cell counted from 1, and the pixel counted from 0 where the mouse should
// land. A cell size of 0 stands for a graphics mode.
struct CellCase {
    int width, height, cell_w, cell_h;
    int row, col;
    int x, y;
};

TEST(Headless, MouseMovesToTheCentreOfACell) {
    // The centre is the cell's left or top edge plus half its size, rounded down. Row 3, column 10
    // with 9x16 cells gives x = 9 * 9 + 4 = 85 and y = 2 * 16 + 8 = 40. In the graphics case 640 /
    // 80 = 8 and 480 / 25 = 19, whose halves are 4 and 9.
    const CellCase cases[] = {
        {720, 400, 9, 16, 3, 10, 85, 40},    // VGA text
        {720, 400, 9, 16, 25, 80, 715, 392},
        {640, 350, 8, 14, 1, 1, 4, 7},       // EGA text
        {640, 200, 8, 8, 25, 80, 636, 196},  // CGA text
        {640, 480, 0, 0, 1, 1, 4, 9},        // a graphics mode: cells from the screen's 80x25
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        HeadlessHost h(parse_script("mouse move " + std::to_string(c.row) + " " + std::to_string(c.col) +
                                    "\nmouse click right\nmouse move px 7 9"));
        RecordingSink sink;
        FakeDisplay display;
        display.width = c.width;
        display.height = c.height;
        display.cell_width = c.cell_w;
        display.cell_height = c.cell_h;
        h.attach(&sink, &display);
        // No machine is involved, so the loop supplies the time. It has to advance, because the
        // host spaces input steps apart.
        for (Micros t{0}; !h.script_done(); t += 1ms) h.poll(t, 0ms);
        // One motion, the click's press and release, then the motion in pixels, which is passed on
        // without any centring.
        ASSERT_EQ(sink.mouse.size(), 4u);
        EXPECT_EQ(sink.mouse[0].kind, RecordingSink::Mouse::motion);
        EXPECT_EQ(sink.mouse[0].x, c.x);
        EXPECT_EQ(sink.mouse[0].y, c.y);
        EXPECT_EQ(sink.mouse[1].button, MouseButton::right);
        EXPECT_TRUE(sink.mouse[1].down);
        EXPECT_FALSE(sink.mouse[2].down);
        EXPECT_EQ(sink.mouse[3].x, 7);
        EXPECT_EQ(sink.mouse[3].y, 9);
    }
}

// Reads in binary so that the bytes compare unchanged. A file that cannot be opened gives an empty
// string, which then fails the caller's comparison.
std::string read_file(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(Headless, DumpsAndScreenshotsGoToTheirFiles) {
    // The process id keeps test runs that go on at the same time out of each other's files.
    const auto dir = std::filesystem::temp_directory_path() / ("kv_headless_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string d = dir.string() + "/";
    Rig r("screenshot \"" + d + "a.png\"\ndump-screen " + d + "s.txt\ndump-palette " + d + "p.txt\ndump-font " + d +
          "f.txt");
    r.idle_until_closed();
    EXPECT_EQ(read_file(dir / "s.txt"), "screen\n");
    EXPECT_EQ(read_file(dir / "p.txt"), "palette\n");
    EXPECT_EQ(read_file(dir / "f.txt"), "font\n");
    // Only the eight-byte PNG signature is compared here; the encoding of pixels has its own test.
    EXPECT_EQ(read_file(dir / "a.png").substr(0, 8), "\x89PNG\r\n\x1A\n");
    std::filesystem::remove_all(dir);
}

// A program that waits inside an input call (a box shown from the Ctrl-Break hook) still gets the
// steps that follow, in order, from the polls it makes while it waits.
TEST(Headless, StepsGoOnFromPollsMadeInsideAnInputCall) {
    struct NestedSink final : InputSink {
        pc::Machine* m = nullptr;
        std::vector<std::string> log;
        void key(const KeyEvent& e) override {
            if (e.down) log.push_back(std::string(name_of(e.scan)));
        }
        void mouse_motion(int, int) override {}
        void mouse_button(MouseButton, bool) override {}
        // Called by the host from within a poll, and polls again before it returns. The host must
        // therefore have moved past the ctrl-break step before it calls, or the inner poll would
        // send the break again.
        void ctrl_break() override {
            log.push_back("break");
            // Taken after "break" is logged, so only a later entry, here the Esc key, ends the
            // wait.
            const std::size_t before = log.size();
            while (log.size() == before) m->poll(10ms);  // the box waits for a key
            log.push_back("box closed");
        }
        void close_request() override { log.push_back("close"); }
    };
    HeadlessHost h(parse_script("ctrl-break\nkey Esc\nkey Enter"));
    pc::Machine m(Rig::config(), &h);
    NestedSink sink;
    sink.m = &m;
    FakeDisplay display;
    h.attach(&sink, &display);
    while (sink.log.empty() || sink.log.back() != "close") m.poll(10ms);
    // Esc stands between "break" and "box closed" because an inner poll delivered it. Enter comes
    // only after the box has returned.
    EXPECT_EQ(sink.log, (std::vector<std::string>{"break", "Esc", "box closed", "Enter", "close"}));
}

TEST(Headless, AFreshMachineGoesOnWithTheScriptsTimeline) {
    HeadlessHost h(parse_script("wait 1\nkey A\nwait 1\nkey B"));
    RecordingSink first, second;
    FakeDisplay display;
    h.attach(&first, &display);
    // Starts the first wait at 0, so that the next poll, at 1 s, finds it over.
    h.poll(0s, 0s);
    h.poll(1s, 0s);  // A at 1 s
    ASSERT_EQ(first.keys.size(), 2u);
    h.attach(nullptr, nullptr);
    h.attach(&second, &display);  // its clock starts at 0 again
    h.poll(100ms, 0s);  // the second wait starts 1.1 s into the run: B is due at 2.1 s
    // 1 s on the new clock is 2 s into the run, 0.1 s before B is due.
    h.poll(1s, 0s);
    EXPECT_TRUE(second.keys.empty());
    h.poll(1100ms, 0s);
    ASSERT_EQ(second.keys.size(), 2u);
    EXPECT_EQ(second.keys[0].scan, Scan::b);
}

TEST(Headless, RealTimeSleepsWhileTheMachineWaits) {
    // No script, and real time switched on, so the poll itself has to spend the wait it is given.
    HeadlessHost h(std::nullopt, true);
    RecordingSink sink;
    FakeDisplay display;
    h.attach(&sink, &display);
    const auto start = std::chrono::steady_clock::now();
    h.poll(0s, 30ms);
    // Only a lower limit is checked, since a busy computer may sleep longer.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 30ms);
}

}  // namespace
}  // namespace host
