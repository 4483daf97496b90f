// The demonstration screen under a headless script: a click on each widget element and a key for
// each menu option show the key code or value they give, and the screenshots come out.
// With KV_DEMO_SHOTS naming a directory, the screenshots go there, and the screen is also shot in
// each font on VGA and EGA for review:
//   KV_DEMO_SHOTS=/tmp/shots ./tests/test_framework --gtest_filter='DemoScreen*'

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "demo_screen.h"
#include "framework/core/vtm.h"
#include "framework/program_fixture.h"
#include "framework/video/font.h"
#include "platform/host/headless.h"
#include "platform/host/script.h"

namespace fw::test {
namespace {

using namespace demo;

std::filesystem::path shots_dir(const char* tag) {
    if (const char* d = std::getenv("KV_DEMO_SHOTS"); d && *d) return d;
    return std::filesystem::temp_directory_path() / ("kv_demo_" + std::to_string(::getpid()) + "_" + tag);
}

std::string at(int row, int col) { return std::to_string(row) + " " + std::to_string(col); }
std::string click(int row, int col) { return "mouse move " + at(row, col) + "\nmouse click left\nwait 0.3\n"; }
std::string shows_key(int code) {
    std::string n = std::to_string(code);
    return "expect-text " + at(kKeyRow, kKeyCol) + " \"" + std::string(5 - n.size(), ' ') + n + "\"\n";
}
std::string shows_choice(int n) { return "expect-text " + at(kKeyRow, kChoiceCol) + " \"  " + std::to_string(n) + "\"\n"; }
std::string shows_count(const char* text) { return "expect-text " + at(kCountRow, kCountCol) + " \"" + text + "\"\n"; }

// Runs the demonstration under `script` on a program with a mouse, in `font` (0: the adapter's own).
void run_demo(const std::string& script, pc::AdapterKind adapter = pc::AdapterKind::vga, int font = 0) {
    host::HeadlessHost h(host::parse_script(script));
    ProgramOptions o;
    o.mouse = true;
    o.adapter = adapter;
    o.host = &h;
    Program p(o);
    p.modules().call("INITMSE");
    p.vtm->G.MOUSE_PRESENT = 1;
    p.vtm->G.EDGE_TOP = std::string(1, char(220));
    p.vtm->G.EDGE_BOTTOM = std::string(1, char(223));
    if (font) VTM_FONT(*p.vtm, rt::BYTE(font));
    p.modules().call("VTMCURSOR");
    p.modules().call("SHOWMSEPTR");
    Demo demo(*p.vtm);
    p.rt->run_program([&] { demo.run(); });
    EXPECT_TRUE(h.script_done());
}

TEST(DemoScreen, EveryWidgetAndMenuOptionUnderAScript) {
    const auto dir = shots_dir("script");
    std::filesystem::create_directories(dir);
    const auto shot = [&](const char* name) { return "screenshot " + (dir / name).string() + "\n"; };
    std::string s = "wait 0.5\n" + shows_key(1069) + shows_choice(1) + shot("demo_start.png");
    // The menu waits first: each option's hot character completes it with that option; Shift-Tab
    // from the count's field goes back into the menu.
    const char* hot[] = {"O", "S", "P", "Q"};
    for (int k = 0; k < 4; ++k) {
        if (k > 0) s += "key Shift+Tab\n";
        s += std::string("key ") + hot[k] + "\nwait 0.2\n" + shows_key("ospq"[k]) + shows_choice(k + 1);
    }
    // K_SPIN's two buttons and K_SPIN2's on the count.
    s += click(kCountRow, kSpinCol + 1) + shows_count("40");
    s += click(kCountRow, kSpinCol + kSpinLength + 4) + shows_count("50");
    s += click(kCountRow, kSpin2Col + 1) + shows_count("49");
    s += click(kCountRow, kSpin2Col + 4) + shows_count("50");
    // K_LOOKUP's key, K_VCR's five buttons.
    s += click(kNameRow, kLookupCol + 1) + shows_key(kLookupKey);
    const int vcr_cols[] = {1, 5, 9, 12, 16};
    const int vcr_keys[] = {284, 263, 257, 269, 288};
    for (int b = 0; b < 5; ++b) s += click(kVcrRow, kVcrCol + vcr_cols[b]) + shows_key(vcr_keys[b]);
    // DRAWBAR's bar through POLLBAR: the ends, the track above and below the thumb, the thumb.
    s += click(kBarTop + kBarLength - 1, kBarCol) + shows_key(269);
    s += click(kBarTop, kBarCol) + shows_key(262);
    s += click(kBarTop + 1, kBarCol) + shows_key(263);
    s += click(kBarTop + 6, kBarCol) + shows_key(270);
    s += click(kBarTop + 4, kBarCol) + shows_key(1085);  // the thumb answers nothing
    // K_SCROLL: arrows, tracks, the middle row.
    s += click(kScrollRow, kScrollCol + 1) + shows_key(262);
    s += click(kScrollRow + 2, kScrollCol + 1) + shows_key(263);
    s += click(kScrollRow + kScrollHeight / 2, kScrollCol + 1) + shows_key(1085);
    s += click(kScrollRow + 7, kScrollCol + 1) + shows_key(270);
    s += click(kScrollRow + kScrollHeight - 1, kScrollCol + 1) + shows_key(269);
    // Pressed looks while a button is held.
    s += "mouse move " + at(kVcrRow, kVcrCol + 9) + "\nmouse press left\nwait 0.3\n" + shot("demo_vcr_pressed.png") +
         "mouse release left\nwait 0.3\n" + shows_key(257);
    s += "mouse move " + at(kCountRow, kSpinCol + kSpinLength + 4) + "\nmouse press left\nwait 0.3\n" +
         shot("demo_spin_pressed.png") + "mouse release left\nwait 0.3\n" + shows_count("60");
    s += shot("demo_end.png") + "key Esc\n";
    run_demo(s);
    for (const char* f : {"demo_start.png", "demo_vcr_pressed.png", "demo_spin_pressed.png", "demo_end.png"})
        EXPECT_GT(std::filesystem::file_size(dir / f), 0u) << f;
    if (!std::getenv("KV_DEMO_SHOTS")) std::filesystem::remove_all(dir);
}

// For review: the screen in each font and the adapter's own, on VGA and EGA, with a button held.
TEST(DemoScreen, InEachFont) {
    const char* dir = std::getenv("KV_DEMO_SHOTS");
    if (dir == nullptr || *dir == '\0') GTEST_SKIP() << "KV_DEMO_SHOTS names no directory";
    std::filesystem::create_directories(dir);
    for (auto kind : {pc::AdapterKind::vga, pc::AdapterKind::ega}) {
        for (int font : {0, 5, 12, 13, 14}) {
            const std::string name = "demo_" + (font ? "font" + std::to_string(font) : std::string("rom")) + "_" +
                                     std::string(pc::to_string(kind));
            const auto file = (std::filesystem::path(dir) / name).string();
            const std::string script = "wait 0.5\nmouse move " + at(kScrollRow, kScrollCol + 1) +
                                       "\nmouse press left\nwait 0.3\nscreenshot " + file +
                                       ".png\nmouse release left\nwait 0.3\nkey Esc\n";
            run_demo(script, kind, font);
        }
    }
}

}  // namespace
}  // namespace fw::test
