/*
 * Runs INIT_VTM on emulated machines and checks the state it leaves behind: glyphs, globals,
 * screen, mouse, key aliases and status texts. The start-up test builds a new program for each
 * combination of adapter, mouse and NOVGA, puts its watchers and hooks in place and dirties the
 * screen, and calls INIT_VTM only then, so that what the start-up does can be seen. The other
 * tests start a program and look at one result through the runtime, by painting, reading keys or
 * comparing texts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/init_vtm.h"
#include "framework/core/start_fixture.h"
#include "framework/program_fixture.h"
#include "platform/pc/bda.h"
#include "platform/pc/keyboard/keyboard.h"
#include "platform/rt/files.h"
#include "platform/rt/functions.h"

namespace fw::test {
namespace {

// One machine to start on. A null `novga` leaves the variable out of the environment, which
// differs from setting it to blanks.
struct Start {
    pc::AdapterKind adapter;
    bool mouse;
    const char* novga;  // nullptr: not set
};

// The label for SCOPED_TRACE, so that a failure inside the loop tells which machine it came from,
// for example one ending in " mouse NOVGA=1".
std::string name(const Start& s) {
    return std::string(pc::to_string(s.adapter)) + (s.mouse ? " mouse" : " no mouse") +
           (s.novga ? std::string(" NOVGA=") + s.novga : "");
}

ProgramOptions options(const Start& s) {
    ProgramOptions o;
    o.adapter = s.adapter;
    o.mouse = s.mouse;
    if (s.novga) o.env = {{"NOVGA", s.novga}};
    return o;
}

// The start-up on every adapter kind, with and without a mouse and NOVGA.
TEST(InitVtm, StartUpOnEachAdapter) {
    using K = pc::AdapterKind;
    // The value "   " is there for the blank test: NOVGA set to blanks must give the same glyphs
    // as NOVGA not set. CGA and MDA get the plain characters whatever NOVGA says.
    const std::vector<Start> starts = {
        {K::vga, false, nullptr}, {K::vga, true, nullptr}, {K::vga, true, "1"}, {K::vga, false, "   "},
        {K::ega, true, nullptr},  {K::ega, false, "yes"},  {K::cga, true, nullptr}, {K::mda, false, nullptr},
        {K::mda, true, "1"},
    };
    for (const Start& s : starts) {
        SCOPED_TRACE(name(s));
        Program p(options(s));
        // Has to exist before INIT_VTM runs, since it records the BIOS and driver calls made
        // during the start-up.
        BiosWatch watch(*p.m);
        std::vector<std::pair<int, int>> filmgr;
        int ckbreak = 0;
        // Both hooks are replaced by recorders before the start-up. C_FILMGR is expected exactly
        // once, with 0 and 0, and CKBREAK not at all.
        p.vtm->C_FILMGR = [&](rt::BYTE a, rt::BYTE n) { filmgr.push_back({a, n}); };
        p.vtm->CKBREAK = [&] { ++ckbreak; };
        // A colour and a text that the start-up must remove; without them the checks for a clean
        // screen and for colour off could pass on a program that did nothing.
        p.rt->set_colour(14, 1);
        p.rt->show(5, 5, "left over");

        INIT_VTM(*p.vtm);
        Globals& G = p.vtm->G;

        const bool ega_vga = s.adapter == K::vga || s.adapter == K::ega;
        // Clipping turns a blank value into an empty one, so just a value with some text in it
        // switches the glyphs off. The font calls checked next depend on the adapter alone and are
        // expected even with NOVGA set.
        const bool glyphs = ega_vga && rt::clip(s.novga ? s.novga : "").empty();
        EXPECT_EQ(watch.fonts(), ega_vga ? std::vector<int>({8, 5, 12, 13, 14}) : std::vector<int>{});
        EXPECT_EQ(G.CHECK_ON_GLYPHS.view(), glyphs ? chr(209) + chr(211) + chr(212) : "[X]");
        EXPECT_EQ(G.CHECK_OFF_GLYPHS.view(), glyphs ? chr(209) + chr(210) + chr(212) : "[ ]");
        EXPECT_EQ(G.RADIO_ON_GLYPHS.view(), glyphs ? chr(213) + chr(215) + chr(216) : "(" + chr(4) + ")");
        EXPECT_EQ(G.RADIO_OFF_GLYPHS.view(), glyphs ? chr(213) + chr(214) + chr(216) : "( )");
        EXPECT_EQ(G.CAP_GLYPH_LEFT.view(), glyphs ? chr(181) : chr(221));
        EXPECT_EQ(G.CAP_GLYPH_RIGHT.view(), glyphs ? chr(198) : chr(222));
        // The half blocks are 221 and 222 on each adapter. The cap glyphs fall back to the same
        // two characters when the special glyphs are off.
        EXPECT_EQ(G.HALF_BLOCK_LEFT.view(), chr(221));
        EXPECT_EQ(G.HALF_BLOCK_RIGHT.view(), chr(222));
        EXPECT_TRUE(watch.dac.empty()) << "no colour register is set at start-up";

        EXPECT_EQ(G.MONO_FLAG, s.adapter == K::mda ? 1 : 0);
        // These match the codes in bits 4 and 5 of the BIOS equipment word: 3 for monochrome, 2
        // for 80-column colour.
        EXPECT_EQ(G.VIDEO_MODE_BITS, s.adapter == K::mda ? 3 : 2);
        EXPECT_EQ(G.EQUIPMENT_WORD, p.m->mem().read16(pc::bda::at(pc::bda::kEquipment)));

        EXPECT_EQ(G.MOUSE_PRESENT, s.mouse ? 1 : 0);
        if (s.mouse) {
            EXPECT_EQ(p.modules().call_number("FLMSEPTRROW"), 11);
            EXPECT_EQ(p.modules().call_number("FLMSEPTRCOL"), 40);
        } else {
            // Only the reset and the presence test reach the driver.
            EXPECT_EQ(watch.mouse, std::vector<std::uint16_t>({0}));
        }

        // 0x0720 is a blank (20h) with attribute 07h, so the text shown at 5, 5 must be gone and
        // its colours with it.
        EXPECT_TRUE(screen_is(*p.m, 0x0720)) << "a clean light-grey-on-black screen";
        EXPECT_FALSE(p.rt->colour().has_value()) << "colour off at the end";
        EXPECT_EQ(p.rt->files().file_wait(), 60);
        EXPECT_EQ(filmgr, (std::vector<std::pair<int, int>>{{0, 0}}));
        EXPECT_TRUE(p.rt->restart_proc_set());
        EXPECT_EQ(ckbreak, 0);
        EXPECT_EQ(G.PROC_CONTEXT.group.text(proc_context::CURRENT_PROC_NAME).clip(), "(Global)");
        EXPECT_EQ(G.PROC_CONTEXT.group.text(proc_context::CURRENT_TEMPLATE).clip(), "(Global)");
    }
}

// On a monochrome start 1 paints as 2, 9 as 10 and 10 as 2; everything else as itself.
TEST(InitVtm, MonochromeColourMap) {
    for (bool mono : {true, false}) {
        Program p([&] {
            ProgramOptions o;
            o.adapter = mono ? pc::AdapterKind::mda : pc::AdapterKind::vga;
            return o;
        }());
        INIT_VTM(*p.vtm);
        for (int fg = 0; fg < 16; ++fg) {
            p.rt->set_colour(fg, 0);
            p.rt->show(1, 1, "x");
            // The map applies once and does not chain: on a monochrome start 9 comes out as 10 and
            // is not carried on to 2, although 10 itself paints as 2.
            int want = fg;
            if (mono && fg == 1) want = 2;
            if (mono && fg == 9) want = 10;
            if (mono && fg == 10) want = 2;
            EXPECT_EQ(p.rt->fg_at(1, 1), want) << "colour " << fg << (mono ? " mono" : "");
        }
    }
}

// The seven aliases, read as a form reads keys.
TEST(InitVtm, KeyAliases) {
    Program p;
    INIT_VTM(*p.vtm);
    struct Case {
        const char* key;
        std::uint16_t keystroke;
        std::uint8_t shift;
        int reads;
    };
    namespace shift = pc::bda::shift;
    const Case cases[] = {
        {"F1", 0x3B00, 0, 9999},       {"F7", 0x4100, 0, 279},  {"F2", 0x3C00, 0, 280},
        {"F9", 0x4300, 0, 283},        {"F10", 0x4400, 0, 287}, {"Shift-Enter", 0x1C0D, shift::left_shift, 257},
        {"Ctrl-Space", 0x3920, shift::ctrl, 255}, {"F3 stays", 0x3D00, 0, 2051},
    };
    for (const Case& c : cases) {
        // The flags are written for every case, zero included, because the cases share one program
        // and an earlier Shift or Ctrl would otherwise stay down. Shift-Enter depends on them: its
        // word 0x1C0D is the same as that of plain Enter.
        p.m->mem().write8(pc::bda::at(pc::bda::kShiftFlags), c.shift);
        // Stops the test if the key was not taken, since ask() would then have nothing to read.
        ASSERT_TRUE(p.m->keyboard().push(c.keystroke));
        p.rt->ask();
        EXPECT_EQ(p.rt->keycode(), c.reads) << c.key;
    }
}

TEST(InitVtm, StatusTextsCentredIn30) {
    Program p;
    INIT_VTM(*p.vtm);
    const Globals& G = p.vtm->G;
    // The text has 19 characters, so centring in 30 leaves 5 blanks before it and 6 after. The
    // 28-character field drops the last two: 5 + 19 + 4 = 28.
    EXPECT_EQ(G.MSG_PRESS_Y_DELETE.view(), "     Press 'Y' to DELETE    ");  // 30 centred, cut to 28
    EXPECT_EQ(G.MSG_PRESS_Y_DELETE.size(), 28u);
    EXPECT_EQ(G.MSG_ADDING.view(), "     ADDING a new record      ");
    EXPECT_EQ(G.MSG_EDITING.view(), rt::center("EDITING an existing record", 30));
    EXPECT_EQ(G.MSG_PRESS_ENTER_DELETE.view(), rt::center("Press ENTER to DELETE", 30));
    EXPECT_EQ(G.MSG_VIEW_ONLY.view(), rt::center("View Only, press any key", 30));
    EXPECT_EQ(G.MSG_CHANGED.view(), rt::center("Changed by another station", 30));
    EXPECT_EQ(G.MSG_DUPLICATE.view(), rt::center("This is a DUPLICATE record", 30));
    EXPECT_EQ(G.MSG_NO_ACTION.view(), rt::center("No action specified", 30));
    // Not centred.
    EXPECT_EQ(G.MSG_PRESS_ENTER.clip(), "Press ENTER to select");
    // clip() takes off trailing blanks only, so the leading blanks of a centred text would make
    // this comparison fail.
    EXPECT_EQ(G.MSG_NOT_FOUND.clip(), "Record was not found");
}

}  // namespace
}  // namespace fw::test
