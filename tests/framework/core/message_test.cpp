// MESSAGE over a busy screen: every cell of the window as it shows while it waits, the shadow that
// keeps the characters under it, the pointer while it waits, and what it leaves behind.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "framework/core/message.h"
#include "framework/core/vtm.h"
#include "framework/core/vtm_idle.h"
#include "framework/program_fixture.h"
#include "framework/screen_cells.h"
#include "platform/host/headless.h"
#include "platform/host/script.h"
#include "platform/pc/mouse/mouse.h"

namespace fw::test {
namespace {

class CallbackHost final : public host::Host {
public:
    std::function<void(host::InputSink&)> on_poll;
    void poll(host::Micros, host::Micros) override {
        if (on_poll && sink_) on_poll(*sink_);
    }
};

std::uint16_t cell_of(const Cells& s, int r, int c) { return s[cell_index(r, c)]; }
std::uint16_t make(std::uint8_t ch, std::uint8_t attr) { return make_cell(ch, attr); }

// The window's cell at window row wr, column wc (from 1), over `under`, showing `line` (64 characters).
std::uint16_t expected(const Cells& under, int wr, int wc, const std::string& line) {
    const std::uint16_t old = cell_of(under, wr + 11, wc + 6);
    const auto shadow = [&] { return make(std::uint8_t(old), 0x08); };
    if (wc == 69) return wr == 1 ? old : shadow();
    if (wr == 6) return wc == 1 ? old : shadow();
    const std::string title = " Message ", esc = " ESC to cancel ";
    switch (wr) {
        case 1:
            if (wc == 2 || wc == 3) return make(0xDB, 0x0F);
            if (wc >= 59 && wc <= 67) return make(std::uint8_t(title[std::size_t(wc - 59)]), 0x51);
            return make(0xDB, 0x4F);
        case 5:
            if (wc >= 2 && wc <= 16) return make(std::uint8_t(esc[std::size_t(wc - 2)]), 0x51);
            return make(0xDB, 0x4F);
        default:
            if (wc == 1) return make(0xDD, 0x4F);
            if (wc == 68) return make(0xDE, 0x4F);
            if (wr == 3 && wc >= 3 && wc <= 66) return make(std::uint8_t(line[std::size_t(wc - 3)]), 0x4E);
            return make(' ', 0x4F);
    }
}

struct Shown {
    Cells screen;
    bool pointer_visible = false;
};

// Runs MESSAGE(text) over a busy screen; the host looks at the screen once it waits, then presses Esc.
struct MessageRun {
    explicit MessageRun(bool mouse = false) : p(options(mouse, host)) {
        host.on_poll = [this](host::InputSink& sink) {
            if (seen || !running) return;
            seen = true;
            shown.screen = snapshot(*p.rt);
            shown.pointer_visible = p.m->mouse().pointer_visible();
            if (click) {
                p.m->mouse().host_button(host::MouseButton::left, true);
                p.m->mouse().host_button(host::MouseButton::left, false);
                return;
            }
            sink.key({host::Scan::esc, true, {}});
            sink.key({host::Scan::esc, false, {}});
        };
        if (mouse) p.modules().call("INITMSE");
        busy_screen(*p.rt);
        before = snapshot(*p.rt);
    }
    static ProgramOptions options(bool mouse, CallbackHost& h) {
        ProgramOptions o;
        o.mouse = mouse;
        o.host = &h;
        return o;
    }
    void run(std::string_view text) {
        running = true;  // the mouse driver lets the host in before that too
        MESSAGE(*p.vtm, text);
    }

    CallbackHost host;
    Program p;
    Cells before;
    Shown shown;
    bool running = false;
    bool seen = false;
    bool click = false;  // answer with a left click in place of Esc
};

TEST(Message, DrawsItsWindowOverTheScreenAndPutsItBack) {
    struct Case {
        std::string text;
        std::string line;  // the 64 characters of the message row
    } cases[] = {
        {"Hello", std::string(29, ' ') + "Hello" + std::string(30, ' ')},
        {"  padded  ", std::string(29, ' ') + "padded" + std::string(29, ' ')},
        {"", std::string(64, ' ')},
        {std::string(70, 'x'), std::string(64, 'x')},
    };
    for (const auto& c : cases) {
        MessageRun t;
        t.run(c.text);
        ASSERT_TRUE(t.seen) << c.text;
        for (int r = 1; r <= 25; ++r)
            for (int col = 1; col <= 80; ++col) {
                const bool inside = r >= 12 && r <= 17 && col >= 7 && col <= 75;
                const std::uint16_t want =
                    inside ? expected(t.before, r - 11, col - 6, c.line) : cell_of(t.before, r, col);
                ASSERT_EQ(cell_of(t.shown.screen, r, col), want) << "'" << c.text << "' row " << r << " col " << col;
            }
        EXPECT_EQ(snapshot(*t.p.rt), t.before) << c.text;
        EXPECT_EQ(t.p.rt->open_windows(), 0u);
        EXPECT_EQ(t.p.rt->keycode(), rt::key::esc);
    }
}

TEST(Message, ShowsThePointerWhileItWaitsAndLeavesNoButtonBehind) {
    MessageRun t(true);
    // A left press latched before the message.
    t.p.m->mouse().host_button(host::MouseButton::left, true);
    t.p.m->mouse().host_button(host::MouseButton::left, false);
    ASSERT_EQ(t.p.modules().call_number("FFBTNPRS", {1}), 1);
    t.p.vtm->G.BUTTON_EVENT = t.p.vtm->G.BUTTON_LEFT;
    t.run("Look");
    EXPECT_TRUE(t.shown.pointer_visible);
    EXPECT_FALSE(t.p.m->mouse().pointer_visible());
    EXPECT_EQ(t.p.vtm->G.BUTTON_EVENT, t.p.vtm->G.NO_BUTTON);
    EXPECT_EQ(t.p.modules().call_number("FFBTNPRSIN", {1, 1, 25, 80, 1}), 0);
}

// With the idle procedure running, a click ends the wait like a key, and the form that called
// MESSAGE is not left a click to act on.
TEST(Message, AClickEndsTheWaitAndIsNotLeftPending) {
    MessageRun t(true);
    t.p.vtm->G.MOUSE_PRESENT = 1;
    t.p.rt->set_idle([&t] { VTM_IDLE(*t.p.vtm); }, 0);
    t.click = true;
    t.run("Click me");
    ASSERT_TRUE(t.seen);
    EXPECT_EQ(t.p.rt->keycode(), 1085);
    EXPECT_EQ(t.p.vtm->G.BUTTON_EVENT, t.p.vtm->G.NO_BUTTON);
    EXPECT_EQ(t.p.modules().call_number("FFBTNPRSIN", {1, 1, 25, 80, 1}), 0);
    EXPECT_EQ(snapshot(*t.p.rt), t.before);
}

// The headless host's screenshot and text dump while the message waits.
TEST(Message, HeadlessScreenshotAndDump) {
    const auto out_dir = std::filesystem::temp_directory_path() / ("kv_message_" + std::to_string(::getpid()));
    std::filesystem::create_directories(out_dir);
    const auto png = out_dir / "message.png", dump = out_dir / "message.txt";
    host::HeadlessHost h(host::parse_script("wait 0.2\nscreenshot " + png.string() + "\ndump-screen " + dump.string() +
                                            "\nkey Esc\n"));
    ProgramOptions o;
    o.host = &h;
    Program p(o);
    busy_screen(*p.rt);
    const Cells before = snapshot(*p.rt);
    MESSAGE(*p.vtm, "CFM ERROR: ORDERS had been opened outside of CFM. ");

    std::ifstream f(dump);
    std::vector<std::string> lines;
    for (std::string l; std::getline(f, l);) lines.push_back(l);
    ASSERT_EQ(lines.size(), 51u);
    const auto attr = [&](int r, int c) { return lines[std::size_t(25 + r)].substr(std::size_t(2 * (c - 1)), 2); };
    EXPECT_NE(lines[13].find("CFM ERROR: ORDERS had been opened outside of CFM."), std::string::npos);
    EXPECT_NE(lines[11].find("Message"), std::string::npos);
    EXPECT_NE(lines[15].find("ESC to cancel"), std::string::npos);
    for (int c = 8; c <= 75; ++c) {  // the shadow row keeps its characters (plain ASCII on this screen)
        EXPECT_EQ(attr(17, c), "08") << c;
        EXPECT_EQ(lines[16][std::size_t(c - 1)], char(cell_of(before, 17, c))) << c;
    }
    for (int r = 13; r <= 17; ++r) EXPECT_EQ(attr(r, 75), "08") << r;  // the shadow column
    EXPECT_EQ(attr(14, 20), "4E");
    EXPECT_EQ(attr(13, 30), "4F");
    EXPECT_TRUE(std::filesystem::file_size(png) > 0);
    EXPECT_EQ(snapshot(*p.rt), before);

    // Kept for a person to look at when asked for.
    if (const char* keep = std::getenv("KV_KEEP_SHOTS")) {
        std::filesystem::copy_file(png, std::filesystem::path(keep) / "message.png",
                                   std::filesystem::copy_options::overwrite_existing);
        std::filesystem::copy_file(dump, std::filesystem::path(keep) / "message.txt",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    std::filesystem::remove_all(out_dir);
}

}  // namespace
}  // namespace fw::test
