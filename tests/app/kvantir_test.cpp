#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/data_files.h"
#include "app_fixture.h"
#include "framework/core/peer_token.h"
#include "framework/video/palette.h"
#include "platform/host/host.h"
#include "platform/pc/video/adapter.h"
#include "platform/rt/files.h"
#include "platform/rt/swap_files.h"

namespace app::test {
namespace {

using Log = std::vector<std::string>;

// The last sixteen colour requests are the standard palette.
bool ends_standard(const fw::test::BiosWatch& w) {
    if (w.dac.size() < 16) return false;
    for (int c = 0; c < 16; ++c) {
        const auto& d = w.dac[w.dac.size() - 16 + std::size_t(c)];
        const auto& s = fw::STANDARD_PALETTE[std::size_t(c)];
        if (d.red != s.red || d.green != s.green || d.blue != s.blue) return false;
    }
    return true;
}

TEST(Kvantir, LogoCommand) {
    ASSERT_EQ(LOGO_COMMAND.size(), 41u);
    EXPECT_EQ(LOGO_COMMAND.substr(0, 9), "KSTLOGO  ");
    EXPECT_EQ(LOGO_COMMAND.substr(9, 18), fw::PEER_TOKEN);
    EXPECT_NE(LOGO_COMMAND.back(), ' ') << "the whole argument reaches the logo";
}

// The main form's title: F7 there leaves the form, and the program ends.
constexpr const char* kMainTitle = "K-Vantir for Clarion 2.1 by";

// The normal course: start-up, the logo, the main form left with F7, the end with the screen
// restored.
TEST(Kvantir, StartsShowsTheLogoAndEndsRestored) {
    App a;
    a.host.answer(kMainTitle, host::Scan::f7);
    bool radio = false, font = false, edges = false, slot = false;
    long records = -1;
    a.at_exit = [&](Kvantir& k) {
        radio = k.G.RADIO_ON_GLYPHS.view() == fw::chr(213) + fw::chr(214) + " " &&
                k.G.RADIO_OFF_GLYPHS.view() == fw::chr(215) + fw::chr(216) + " ";
        font = k.G.FONT_SELECTOR.view() == "3";
        edges = k.G.EDGE_TOP.view() == fw::chr(220) && k.G.EDGE_BOTTOM.view() == fw::chr(223);
        slot = k.rt.restart_proc_set();
        EXPECT_FALSE(k.COLOR.is_open()) << "the program end closed it";
        k.COLOR.open();
        records = k.COLOR.records();
        k.COLOR.close();
        EXPECT_EQ(k.G.PROC_CONTEXT.CURRENT_PROC_NAME().clip(), "");
        EXPECT_EQ(k.G.PROC_CONTEXT.CURRENT_TEMPLATE().clip(), "Global");
    };
    EXPECT_EQ(a.run(), 0);
    EXPECT_TRUE(a.host.saw_graphics) << "the logo ran";
    // The picture for a second and the fans for two, no refusal box waiting for a key.
    const double seconds = double(a.m->clock().now().count()) / 1e6;
    EXPECT_GE(seconds, 3.0);
    EXPECT_LT(seconds, 6.0);
    EXPECT_EQ(a.host.seen, std::vector<std::string>{kMainTitle}) << "the form showed, and no stop box";
    EXPECT_EQ(a.log, Log{"PROGEXIT break=0"});
    EXPECT_TRUE(radio);
    EXPECT_TRUE(font);
    EXPECT_TRUE(edges);
    EXPECT_FALSE(slot) << "the end took PROGEXIT from the slot";
    EXPECT_FALSE(a.m->adapter().graphics());
    EXPECT_TRUE(fw::test::screen_is(*a.m, 0x0720));
    EXPECT_TRUE(ends_standard(*a.watch));
    // The ROM font after the last glyph load (the mouse driver's text cursor may follow it).
    const auto& bios = a.watch->log;
    const auto rom = std::find(bios.rbegin(), bios.rend(), "rom font");
    ASSERT_NE(rom, bios.rend());
    EXPECT_TRUE(std::none_of(bios.rbegin(), rom, [](const std::string& e) { return e.rfind("glyphs", 0) == 0; }));
    // Font 13 was the last text font before the end, after 8 and 5 from the return of the logo.
    const auto fonts = a.watch->fonts();
    ASSERT_GE(fonts.size(), 3u);
    EXPECT_EQ(std::vector<int>(fonts.end() - 3, fonts.end()), (std::vector<int>{8, 5, 13}));
    // The main form added record 1 to the empty file; XXXFILES was never created.
    EXPECT_FALSE(std::filesystem::exists(a.dir / "XXXFILES.dat"));
    EXPECT_TRUE(rt::test::swap_files(a.dir).empty());
    EXPECT_EQ(records, 1);
}

// Without a logo program, or on any adapter, the program goes on and ends the same way.
TEST(Kvantir, WithoutTheLogoAndOnEachAdapter) {
    using K = pc::AdapterKind;
    struct Case {
        K adapter;
        bool mouse, logo;
    };
    for (const Case& c : {Case{K::vga, true, false}, Case{K::ega, false, true}, Case{K::cga, true, true},
                          Case{K::mda, false, true}}) {
        SCOPED_TRACE(std::string(pc::to_string(c.adapter)) + (c.logo ? "" : " no logo"));
        App a({.adapter = c.adapter, .mouse = c.mouse, .logo = c.logo});
        a.host.answer(kMainTitle, host::Scan::f7);
        EXPECT_EQ(a.run(), 0);
        EXPECT_EQ(a.host.seen.size(), 1u);
        EXPECT_TRUE(fw::test::screen_is(*a.m, 0x0720));
        EXPECT_FALSE(a.m->adapter().graphics());
        if (c.adapter == K::mda) {
            EXPECT_TRUE(a.log.empty()) << "no colour register in monochrome start mode";
            EXPECT_TRUE(a.watch->dac.empty());
        } else {
            EXPECT_EQ(a.log, Log{"PROGEXIT break=0"});
        }
        EXPECT_EQ(a.watch->rom_font_loads, c.adapter == K::vga || c.adapter == K::ega ? 1 : 0);
    }
}

// COLOR.dat missing: the file-error stop, and what each way out of it runs.
TEST(Kvantir, FileErrorStop) {
    struct Case {
        const char* how;
        host::Scan key;
        bool ctrl_break;
        Log runs;
    };
    const Case cases[] = {
        {"Enter", host::Scan::enter, false, {"PROGEXIT break=0", "CKBREAK", "PROGEXIT break=1"}},
        {"Esc", host::Scan::esc, false, {"CKBREAK", "PROGEXIT break=1"}},
        {"Ctrl-Break", host::Scan::esc, true, {"CKBREAK", "PROGEXIT break=1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        App a({.color_file = false});
        if (c.ctrl_break)
            a.host.ctrl_break_at("File Error: COLOR: FILE NOT FOUND");
        else
            a.host.answer("File Error: COLOR: FILE NOT FOUND", c.key);
        EXPECT_EQ(a.run(), 0);
        EXPECT_EQ(a.host.seen.size(), 1u) << "the stop box showed once";
        EXPECT_EQ(a.log, c.runs);
        EXPECT_TRUE(fw::test::screen_is(*a.m, 0x0720));
        EXPECT_TRUE(ends_standard(*a.watch));
        EXPECT_FALSE(std::filesystem::exists(a.dir / "COLOR.dat")) << "a missing COLOR.dat is not created";
    }
}

// A stop left with Esc while CKBREAK holds the slot (here in the start-up's file-list call):
// CKBREAK, then PROGEXIT after a break, which hides the shown pointer when there is a mouse.
TEST(Kvantir, StopDuringStartUpRunsCkbreakThenProgexit) {
    for (bool mouse : {true, false}) {
        SCOPED_TRACE(mouse ? "mouse" : "no mouse");
        App a({.mouse = mouse});
        a.before = [](Kvantir& k) {
            auto filmgr = k.C_FILMGR;
            k.C_FILMGR = [&k, filmgr](rt::BYTE action, rt::BYTE number) {
                filmgr(action, number);
                if (action != 0) return;
                k.modules.call("SHOWMSEPTR");  // as a form shows it while it waits
                k.rt.stop("During start-up");
            };
        };
        a.host.answer("During start-up", host::Scan::esc);
        EXPECT_EQ(a.run(), 0);
        EXPECT_EQ(a.log, (Log{"CKBREAK", "PROGEXIT break=1"}));
        EXPECT_FALSE(a.host.saw_graphics) << "the logo never ran";
        const auto hides = std::count(a.watch->log.begin(), a.watch->log.end(), "mouse 2");
        EXPECT_EQ(hides, mouse ? 1 : 0);
        EXPECT_TRUE(fw::test::screen_is(*a.m, 0x0720));
        EXPECT_TRUE(ends_standard(*a.watch));
    }
}

// The other rows of the program end: a stop left with Esc after the main form returned, and
// one before start-up registered anything.
TEST(Kvantir, ProgramEndBeforeStartUpAndAfterTheForm) {
    {
        App a;
        a.after = [](Kvantir& k) { k.rt.stop("After the form"); };
        a.host.answer(kMainTitle, host::Scan::f7);
        a.host.answer("After the form", host::Scan::esc);
        EXPECT_EQ(a.run(), 0);
        EXPECT_EQ(a.log, Log{"PROGEXIT break=0"});
    }
    {
        App a;
        a.before = [](Kvantir& k) { k.rt.stop("Before start-up"); };
        a.host.answer("Before start-up", host::Scan::esc);
        EXPECT_EQ(a.run(), 0);
        EXPECT_TRUE(a.log.empty());
        EXPECT_TRUE(a.watch->dac.empty());
        EXPECT_EQ(a.watch->rom_font_loads, 0);
    }
    {
        // A stop left with Enter lets the program go on.
        App a;
        a.after = [](Kvantir& k) { k.rt.stop("Go on"); };
        a.host.answer(kMainTitle, host::Scan::f7);
        a.host.answer("Go on", host::Scan::enter);
        EXPECT_EQ(a.run(), 0);
        EXPECT_EQ(a.log, Log{"PROGEXIT break=0"});
    }
}

}  // namespace
}  // namespace app::test
