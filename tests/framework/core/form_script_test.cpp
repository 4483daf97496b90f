// A headless script on the test form, as a user would drive it: click an option's label, then hold
// a push button down, look at the screen while it is held, and let go. The form's loop is a small
// one of the test's own: a button drawn on every pass, STDALERTS, ACCEPT, CKFIELDS on a left click,
// RADIOB for the option fields.
//
// KV_KEEP_SHOTS=DIR keeps the screenshots and the text dump of the held button in DIR.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/core/form_fixture.h"
#include "framework/core/form_helpers.h"
#include "framework/core/hit_tests.h"
#include "framework/core/vtm_idle.h"
#include "framework/video/font.h"
#include "framework/widgets/k_button.h"
#include "platform/host/headless.h"
#include "platform/host/script.h"

namespace fw::test {
namespace {

// A file that cannot be opened gives an empty list, which the check of the line count then
// reports.
std::vector<std::string> read_lines(const std::filesystem::path& p) {
    std::ifstream f(p);
    std::vector<std::string> lines;
    for (std::string l; std::getline(f, l);) lines.push_back(l);
    return lines;
}

TEST(FormScript, ClickAnOptionThenHoldAButton) {
    struct Case {
        const char* name;
        pc::AdapterKind adapter;
        std::optional<rt::BYTE> font;  // none: the adapter's own
    } cases[] = {
        {"vga-rom", pc::AdapterKind::vga, std::nullopt},
        {"vga-font5", pc::AdapterKind::vga, 5},
        {"ega-font5", pc::AdapterKind::ega, 5},
    };
    for (const auto& c : cases) {
        // The process id and the case name keep runs at the same time, and the cases of one run,
        // out of each other's files.
        const auto dir = std::filesystem::temp_directory_path() /
                         ("kv_form_script_" + std::to_string(::getpid()) + "_" + c.name);
        std::filesystem::create_directories(dir);
        const auto pressed_png = dir / "pressed.png", pressed_txt = dir / "pressed.txt", raised_png = dir / "raised.png";
        // Row 5, column 41 lies on the label of the third option, since the options start at row
        // 3. Row 23, column 40 is on the button's face. The screenshot and the dump stand between
        // press and release, after a wait that gives the form time to draw the button as pressed.
        host::HeadlessHost h(host::parse_script("wait 0.2\n"
                                                "mouse move 5 41\n"
                                                "mouse click left\n"
                                                "wait 0.3\n"
                                                "expect-text 14 50 \"  1       \"\n"
                                                "mouse move 23 40\n"
                                                "mouse press left\n"
                                                "wait 0.3\n"
                                                "screenshot " + pressed_png.string() + "\n"
                                                "dump-screen " + pressed_txt.string() + "\n"
                                                "mouse release left\n"
                                                "wait 0.3\n"
                                                "screenshot " + raised_png.string() + "\n"));
        // The form keeps a pointer to h, so h is declared first and is destroyed after it.
        TestForm t({.adapter = c.adapter, .host = &h});
        auto& vtm = *t.p.vtm;
        auto& rt = *t.p.rt;
        vtm.G.EDGE_TOP = std::string(1, char(220));
        vtm.G.EDGE_BOTTOM = std::string(1, char(223));
        if (c.font) VTM_FONT(vtm, *c.font);
        rt.set_idle([&vtm] { VTM_IDLE(vtm); }, 0);
        // Gives the click on the third option a flag to clear: the first must be blank afterwards.
        t.flag(1) = "1";
        std::vector<int> button_keys;
        rt.run_program([&] {
            t.open();
            vtm.modules.call("SHOWMSEPTR");
            rt::BYTE no_escape = 0;
            // The loop has no exit of its own, so run_program returns only when the runtime ends
            // the program from inside one of the calls.
            for (;;) {
                K_BUTTON(vtm, "Change Font", 23, 33, 1, 3, 7, 0, 2051);
                // Cleared on each pass before ACCEPT, so the test further down sees only what this
                // pass has handled.
                vtm.G.EVENT_HANDLED = 0;
                STDALERTS(vtm, rt::VarRef::of(no_escape));
                rt.accept();
                if (rt.field() == 1 && rt.keycode() == 2051) button_keys.push_back(rt.keycode());  // read there
                if (vtm.G.BUTTON_EVENT == vtm.G.BUTTON_LEFT) {
                    CKFIELDS(vtm);
                    // Without this the next pass would take the same click for a new one and run
                    // CKFIELDS again.
                    vtm.G.BUTTON_EVENT = vtm.G.NO_BUTTON;
                }
                if (vtm.G.EVENT_HANDLED) continue;
                const int f = rt.field();
                // Option fields start at 2, so field f belongs to flag f - 1: the label clicked in
                // row 5 is that of field 4, which sets the third flag.
                if (f >= kFirstOption && f < kFirstOption + kOptions)
                    RADIOB(vtm, t.flags_group(), rt::VarRef::of(t.flag(f - 1)));
            }
        });
        EXPECT_TRUE(h.script_done()) << c.name;
        EXPECT_EQ(t.flags_text(), "  1       ") << c.name;
        EXPECT_EQ(button_keys.size(), 1u) << c.name << ": the button fired once, and F3 reached the form";

        const auto lines = read_lines(pressed_txt);
        // 25 rows of text, one line between, and 25 rows of attributes. This has to end the test
        // on failure, because the checks below index into the lines.
        ASSERT_EQ(lines.size(), 51u) << c.name;
        // Attributes are two hex digits per column and row 1 is at index 26. For row 22, column 40
        // this reads line index 47 from character 78.
        const auto attr = [&](int r, int col) { return lines[std::size_t(25 + r)].substr(std::size_t(2 * (col - 1)), 2); };
        EXPECT_EQ(attr(22, 40), "30") << c.name << ": top edge pressed";
        EXPECT_EQ(attr(24, 40), "3F") << c.name << ": bottom edge pressed";
        EXPECT_EQ(attr(23, 33), "70") << c.name << ": left cap pressed";
        // The caption's 11 characters with a cap on either side take columns 33 to 45, and the
        // edges lie in the rows above and below row 23.
        EXPECT_EQ(attr(23, 45), "7F") << c.name << ": right cap pressed";
        EXPECT_EQ(attr(23, 41), "73") << c.name << ": face pressed";
        EXPECT_NE(lines[22].find("Change Font"), std::string::npos) << c.name;
        EXPECT_GT(std::filesystem::file_size(pressed_png), 0u) << c.name;
        EXPECT_GT(std::filesystem::file_size(raised_png), 0u) << c.name;

        // The copies must be made before the directory is removed. copy_file does not create the
        // target directory, so it has to exist, and files from an earlier run are replaced.
        if (const char* keep = std::getenv("KV_KEEP_SHOTS")) {
            for (const auto& f : {pressed_png, pressed_txt, raised_png})
                std::filesystem::copy_file(f, std::filesystem::path(keep) / (std::string("form-") + c.name + "-" + f.filename().string()),
                                           std::filesystem::copy_options::overwrite_existing);
        }
        std::filesystem::remove_all(dir);
    }
}

}  // namespace
}  // namespace fw::test
