/*
 * Puts a program into a used state, runs PROGEXIT on it and checks what is left: the screen, the
 * colour, the BIOS and mouse requests made on the way, and which files are still open. The first
 * test counts requests through BiosWatch; the second registers two files through a C_FILMGR
 * callback and opens them with CFM_CHECK under two different names.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/core/progexit.h"
#include "framework/core/start_fixture.h"
#include "framework/files/cfm.h"
#include "framework/program_fixture.h"
#include "platform/rt/files.h"

namespace fw::test {
namespace {

constexpr rt::FieldDef kLayout[] = {{"DAT:TEXT", rt::Kind::text, 0, 4}};

// The end state on every adapter kind, with and without a mouse, after a normal end and a break.
TEST(Progexit, EndState) {
    using K = pc::AdapterKind;
    for (K adapter : {K::vga, K::ega, K::cga, K::mda}) {
        for (bool mouse : {false, true}) {
            for (int brk : {0, 1}) {
                SCOPED_TRACE(std::string(pc::to_string(adapter)) + (mouse ? " mouse" : "") + (brk ? " break" : ""));
                ProgramOptions o;
                o.adapter = adapter;
                o.mouse = mouse;
                Program p(o);
                auto& G = p.vtm->G;
                G.MONO_FLAG = adapter == K::mda ? 1 : 0;
                G.BREAK_EXIT = rt::BYTE(brk);
                p.modules().call("INITMSE");
                G.MOUSE_PRESENT = p.modules().call_number("FFMSEPRESENT") != 0 ? 1 : 0;
                p.modules().call("SHOWMSEPTR");
                p.rt->set_colour(14, 1);
                p.rt->show(3, 3, "left over");
                p.rt->set_colour();
                (void)CFM_INIT(*p.vtm, "KVANTIR");
                // Installed only now, so that it records PROGEXIT's requests and not those of
                // INITMSE or SHOWMSEPTR above. Being declared after p, it is destroyed first and
                // puts the old handlers back while the machine still exists.
                BiosWatch watch(*p.m);

                PROGEXIT(*p.vtm);

                // 0x0720 is a blank (0x20) in attribute 0x07, so neither the text at row 3 nor its
                // colours may remain.
                EXPECT_TRUE(screen_is(*p.m, 0x0720));
                EXPECT_EQ(p.rt->colour(), std::optional<std::uint8_t>(0x07)) << "the colour stays set";
                EXPECT_EQ(watch.dac.size(), adapter == K::mda ? 0u : 16u);
                EXPECT_EQ(watch.rom_font_loads, adapter == K::vga || adapter == K::ega ? 1 : 0);
                // Mouse function 2 hides the pointer; a normal end must not request it, even with
                // a mouse.
                const bool hid = std::find(watch.mouse.begin(), watch.mouse.end(), 2) != watch.mouse.end();
                EXPECT_EQ(hid, mouse && brk == 1);
                EXPECT_EQ(p.vtm->cfm.Q_CFM_Proc.records(), 1) << "the program's own registration stays";
            }
        }
    }
}

// A file recorded under the name "C_FilMgr", instance 1 or above, is closed; others stay open.
TEST(Progexit, ExitsTheFileManagersName) {
    Program p;
    rt::DataFile a(p.rt->files(), {"A.dat", "DAT", "A", 4, kLayout, {}});
    rt::DataFile b(p.rt->files(), {"B.dat", "DAT", "B", 4, kLayout, {}});
    // Action 0 reaches both files whatever the number; with another action, (1, 2) touches just b.
    p.vtm->C_FILMGR = [&](rt::BYTE action, rt::BYTE number) {
        if (number == 0) (void)CFM_INIT(*p.vtm, "KVANTIR");
        if (action == 0 || number == 1) CFM_OPEN(*p.vtm, a, "A", action, 1, -1);
        if (action == 0 || number == 2) CFM_OPEN(*p.vtm, b, "B", action, 2, -1);
        if (action == 0) p.vtm->cfm.Q_CFM_File.sort("QF_LABEL");
    };
    p.vtm->C_FILMGR(0, 0);
    rt::SHORT one = 1;
    CFM_CHECK(*p.vtm, a, "A", rt::VarRef::of(one), "C_FilMgr");
    CFM_CHECK(*p.vtm, b, "B", rt::VarRef::of(one), "MAIN");
    ASSERT_TRUE(a.is_open());
    ASSERT_TRUE(b.is_open());
    PROGEXIT(*p.vtm);
    EXPECT_FALSE(a.is_open());
    EXPECT_TRUE(b.is_open());
}

}  // namespace
}  // namespace fw::test
