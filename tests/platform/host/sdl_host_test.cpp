// The window host on SDL's dummy video driver: events pushed onto SDL's queue reach the sink in the
// host's terms, and the pointer is mapped onto the frame.

#include "platform/host/sdl_host.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/host/sdl_keys.h"
#include "platform/host/testing_fakes.h"

namespace host {
namespace {

using namespace std::chrono_literals;
using host::testing::FakeDisplay;
using host::testing::RecordingSink;

// Sets an environment variable for as long as the object lives, then puts back the old value, or
// removes the variable if it had none. Only the pointer to the name is kept, so the name must
// outlive the object; string literals do.
class EnvVar {
public:
    EnvVar(const char* name, const char* value) : name_(name) {
        // The old value is copied into a string before setenv runs, because the buffer getenv
        // returns may change once the environment does.
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value, 1);
    }
    ~EnvVar() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// A host with its sink and display attached. Member order matters: the drivers are chosen, and
// sink and display built, before the constructor body creates the host. Destruction runs the other
// way, so the host goes first, while the objects it points to still exist.
struct Window {
    explicit Window(SdlOptions o = {}) {
        std::string error;
        host = SdlHost::create("TEST", o, error);
        // A null host is left for the test to find; each test that makes a Window checks it and
        // skips.
        if (!host) return;
        host->attach(&sink, &display);
        host->poll(0us, 0us);  // renders the first frame
    }
    // The modifiers travel inside the event, so a test can claim Caps Lock or right Ctrl without
    // any real keyboard state. The key's symbol stays zero; only the scancode identifies it.
    void push_key(SDL_Scancode sc, Uint16 mod, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = sc;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
    }
    void push_motion(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        SDL_PushEvent(&e);
    }
    // Polls with a time of 1 s and no wait, so it handles what is already queued and returns.
    void pump() { host->poll(1s, 0us); }

    EnvVar video{"SDL_VIDEODRIVER", "dummy"};
    EnvVar audio{"SDL_AUDIODRIVER", "dummy"};
    RecordingSink sink;
    FakeDisplay display;
    std::unique_ptr<SdlHost> host;
};

TEST(SdlHost, KeysArriveWithTheirModifiersAndLocks) {
    Window w;
    if (!w.host) GTEST_SKIP() << "no SDL dummy video driver";
    w.push_key(SDL_SCANCODE_F1, KMOD_LSHIFT | KMOD_NUM, true);
    w.push_key(SDL_SCANCODE_F1, KMOD_LSHIFT | KMOD_NUM, false);
    w.push_key(SDL_SCANCODE_KP_ENTER, KMOD_RCTRL | KMOD_CAPS | KMOD_SCROLL, true);
    w.push_key(SDL_SCANCODE_INTERNATIONAL1, 0, true);  // no PC key: dropped
    w.pump();
    // Four events went in and three come out. The assertion stops the test here on a shorter list,
    // before the indexing below.
    ASSERT_EQ(w.sink.keys.size(), 3u);
    Mods shift_num;
    shift_num.lshift = shift_num.num_lock = true;
    EXPECT_EQ(w.sink.keys[0].scan, Scan::f1);
    EXPECT_TRUE(w.sink.keys[0].down);
    EXPECT_EQ(w.sink.keys[0].mods, shift_num);
    EXPECT_FALSE(w.sink.keys[1].down);
    Mods rctrl_locks;
    rctrl_locks.rctrl = rctrl_locks.caps_lock = rctrl_locks.scroll_lock = true;
    EXPECT_EQ(w.sink.keys[2].scan, Scan::kp_enter);
    EXPECT_EQ(w.sink.keys[2].mods, rctrl_locks);
}

TEST(SdlHost, CtrlPauseAndCtrlScrollLockAreCtrlBreak) {
    Window w;
    if (!w.host) GTEST_SKIP() << "no SDL dummy video driver";
    w.push_key(SDL_SCANCODE_PAUSE, KMOD_LCTRL, true);
    // The release must add nothing. Of the four events, two presses become breaks and the plain
    // Pause becomes the one key; a counted release would make it three breaks or two keys.
    w.push_key(SDL_SCANCODE_PAUSE, KMOD_LCTRL, false);
    w.push_key(SDL_SCANCODE_SCROLLLOCK, KMOD_RCTRL, true);
    w.push_key(SDL_SCANCODE_PAUSE, 0, true);  // Pause alone is a key
    w.pump();
    EXPECT_EQ(w.sink.breaks, 2);
    ASSERT_EQ(w.sink.keys.size(), 1u);
    EXPECT_EQ(w.sink.keys[0].scan, Scan::pause);
}

struct PointerCase {
    int scale;
    int wx, wy;  // window
    int fx, fy;  // frame
};

// With scale 0 each axis is scaled by frame size over window size and rounded down: x 959 gives
// 959 * 720 / 960 = 719.25, so 719, and y 719 gives 719 * 400 / 720 = 399.4, so 399. With scale 2
// both axes are halved.
TEST(SdlHost, ThePointerIsMappedOntoTheFrame) {
    const PointerCase cases[] = {
        {0, 480, 360, 360, 200},  // 960x720 window: the whole of it is the 4:3 picture
        {0, 0, 0, 0, 0},
        {0, 959, 719, 719, 399},
        {2, 720, 400, 360, 200},  // 1440x800 window, two window pixels a frame pixel
        {2, 1439, 799, 719, 399},
        {2, 5000, -20, 719, 0},   // outside: held at the edges
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.scale) + ": " + std::to_string(c.wx) + "," + std::to_string(c.wy));
        // The scale is fixed when the host is created, so each case needs a window of its own.
        Window w(SdlOptions{c.scale, false, true});
        if (!w.host) GTEST_SKIP() << "no SDL dummy video driver";
        w.push_motion(c.wx, c.wy);
        SDL_Event b{};
        b.type = SDL_MOUSEBUTTONDOWN;
        b.button.button = SDL_BUTTON_MIDDLE;
        SDL_PushEvent(&b);
        w.pump();
        // One motion and one press, in the order they were pushed.
        ASSERT_EQ(w.sink.mouse.size(), 2u);
        EXPECT_EQ(w.sink.mouse[0].x, c.fx);
        EXPECT_EQ(w.sink.mouse[0].y, c.fy);
        EXPECT_EQ(w.sink.mouse[1].button, MouseButton::middle);
        EXPECT_TRUE(w.sink.mouse[1].down);
    }
}

TEST(SdlHost, ClosingTheWindowAsksTheProgramToEnd) {
    Window w;
    if (!w.host) GTEST_SKIP() << "no SDL dummy video driver";
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    w.pump();
    EXPECT_EQ(w.sink.closes, 1);
}

TEST(SdlHost, PresentsAtMostAtTheDisplayRefresh) {
    Window w;
    if (!w.host) GTEST_SKIP() << "no SDL dummy video driver";
    // The constructor's poll at time 0 has already drawn the first frame, so renders are counted
    // from here.
    const int before = w.display.renders;
    // A thousand polls within one frame interval ask the display once at most.
    for (int i = 0; i < 1000; ++i) w.host->poll(Micros{i}, 1us);
    EXPECT_LE(w.display.renders - before, 1);
    // Two intervals on, a new render is due. Without this check a host that stopped drawing after
    // its first frame would pass.
    w.host->poll(SdlHost::kFrameInterval * 2, 1us);
    EXPECT_GT(w.display.renders, before);
}

// A wait sleeps on the event queue: it wakes to show what the display changes by itself, and ends
// at once when input comes.
TEST(SdlHost, AWaitShowsWhatChangesByItselfAndEndsOnInput) {
    using std::chrono::steady_clock;
    Window w;
    if (!w.host) GTEST_SKIP() << "no SDL dummy video driver";
    // FakeDisplay reports this moment as its next change for as long as the time asked about is
    // earlier than 20 ms.
    w.display.due = 20ms;
    const int before = w.display.renders;
    auto t0 = steady_clock::now();
    w.host->poll(0us, 80ms);
    // No input is queued, so the full 80 ms must pass; waking at 20 ms to draw must not end the
    // wait. One millisecond is left for clock rounding.
    EXPECT_GE(steady_clock::now() - t0, 79ms);
    EXPECT_GT(w.display.renders, before) << "the change at 20 ms was asked for during the wait";
    EXPECT_TRUE(w.sink.keys.empty());

    w.push_key(SDL_SCANCODE_A, 0, true);
    t0 = steady_clock::now();
    w.host->poll(1s, 10s);
    // The key is queued before the poll, so the 10 s wait should end at once. The 5 s bound is
    // loose to allow for a slow machine, yet still tells an early end from a full wait.
    EXPECT_LT(steady_clock::now() - t0, 5s);
    ASSERT_EQ(w.sink.keys.size(), 1u);
    EXPECT_EQ(w.sink.keys[0].scan, Scan::a);
}

TEST(SdlHost, BeepsWithoutAnAudioDeviceAreSilent) {
    Window w;
    if (!w.host) GTEST_SKIP() << "no SDL dummy video driver";
    w.host->beep(880, 10ms, 0us);
    // Frequency 0 is the edge case: a pause, with no tone to generate. The test asks only that
    // both calls and the poll after them return.
    w.host->beep(0, 10ms, 0us);
    w.pump();
    SUCCEED();
}

// Mods is filled by position, so the table depends on the order of its fields: the fourth value is
// right Ctrl, the sixth right Alt. Reordering them breaks these rows. KMOD_MODE shares right Alt's
// field, and KMOD_GUI sets none.
TEST(SdlKeys, EveryModifierBitHasItsField) {
    const std::pair<unsigned, Mods> cases[] = {
        {KMOD_LSHIFT, Mods{true}},
        {KMOD_RSHIFT, Mods{false, true}},
        {KMOD_LCTRL, Mods{false, false, true}},
        {KMOD_RCTRL, Mods{false, false, false, true}},
        {KMOD_LALT, Mods{false, false, false, false, true}},
        {KMOD_RALT, Mods{false, false, false, false, false, true}},
        {KMOD_MODE, Mods{false, false, false, false, false, true}},  // AltGr on some layouts
        {KMOD_CAPS, Mods{false, false, false, false, false, false, true}},
        {KMOD_NUM, Mods{false, false, false, false, false, false, false, true}},
        {KMOD_SCROLL, Mods{false, false, false, false, false, false, false, false, true}},
        {KMOD_GUI, Mods{}},
    };
    for (const auto& [bits, want] : cases) EXPECT_EQ(mods_from_sdl(bits), want) << bits;
}

}  // namespace
}  // namespace host
