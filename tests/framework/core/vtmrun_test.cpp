/*
 * Checks how VTMRUN starts another program and puts everything back afterwards, on a simulated PC.
 * RunProgram sets up one data file and hooks the machine in two places: a registered PROBE program
 * and a wrapper round the DOS interrupt. Both append to the same log, so the order of its "swap"
 * and "run" entries shows which kinds of run were tried. Each test paints the screen, calls
 * VTMRUN, compares the log and expects the painted screen again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/start_fixture.h"
#include "framework/core/vtmrun.h"
#include "framework/files/cfm.h"
#include "framework/program_fixture.h"
#include "platform/pc/dos/dos.h"
#include "platform/rt/files.h"
#include "platform/rt/swap_files.h"

namespace fw::test {
namespace {

constexpr rt::FieldDef kLayout[] = {{"DAT:TEXT", rt::Kind::text, 0, 4}};

// A program with one data file (file 1, "DATA") registered with the file manager, and a probe
// program that notes how it was run and scribbles over the screen.
class RunProgram {
public:
    explicit RunProgram(ProgramOptions o = {}) : p(std::move(o)) {
        file = std::make_unique<rt::DataFile>(p.rt->files(), rt::FileDecl{"DATA.dat", "DAT", "DATA", 4, kLayout, {}});
        file->create();
        for (const char* t : {"one ", "two ", "thre"}) {
            file->record().text(0) = t;
            file->add();
        }
        file->close();
        p.vtm->C_FILMGR = [this](rt::BYTE action, rt::BYTE number) {
            if (number == 0) (void)CFM_INIT(*p.vtm, "TEST");
            if (action == 0 || number == 1) CFM_OPEN(*p.vtm, *file, "DATA", action, 1);
            if (action == 0) p.vtm->cfm.Q_CFM_File.sort("QF_LABEL");
        };
        p.vtm->C_FILMGR(0, 0);
        p.m->dos().register_program("PROBE", [this](pc::Machine& m, std::uint16_t psp) {
            tails.push_back(command_tail(m, psp));
            log.push_back(std::string("run") + (swap_file() ? " swapped" : "") + (full_run_window() ? " window" : "") +
                          (file->is_open() ? " file open" : ""));
            // All 2000 cells of the text page get the letter A with attribute 1Eh, the last one
            // (row 25, column 80) at offset 3998. Without this a VTMRUN that restored nothing
            // would still pass the screen checks.
            for (int r = 1; r <= 25; ++r)
                for (int c = 1; c <= 80; ++c)
                    m.mem().write16(pc::FarPtr{0xB800, std::uint16_t(((r - 1) * 80 + c - 1) * 2)}, 0x1E41);
            return exit_code;
        });
        // A swapped run writes the swap file first ("swap"), also when the command starts no program.
        prev21_ = p.m->set_handler(0x21, [this](pc::Regs& r) {
            // DOS function 5Ah creates a uniquely named file. The entry is made before the call is
            // passed on, so it shows the window as it stood at that moment.
            if (r.ax.h() == 0x5A)
                log.push_back(std::string("swap") + (full_run_window() ? " window" : ""));
            prev21_(r);
        });
    }
    // The handler captures this object and calls prev21_, which is destroyed before the file and
    // the program are. Putting the old handler back first keeps a late DOS call from reaching it.
    ~RunProgram() { p.m->set_handler(0x21, prev21_); }

    // Opens the file for procedure "MAIN" and reads record `n`.
    void open_on(int n) {
        rt::SHORT instance = 1;
        CFM_CHECK(*p.vtm, *file, "DATA", rt::VarRef::of(instance), "MAIN");
        file->get(n);
    }
    static std::string command_tail(pc::Machine& m, std::uint16_t psp) {
        std::string t;
        // The PSP holds the length of the tail at 80h and its text from 81h; for "PROBE  x" that
        // is 3, then two blanks and the x.
        const std::uint8_t n = m.mem().read8(pc::FarPtr{psp, 0x80});
        for (std::uint16_t i = 0; i < n; ++i) t.push_back(char(m.mem().read8(pc::FarPtr{psp, std::uint16_t(0x81 + i)})));
        return t;
    }
    bool swap_file() const { return !rt::test::swap_files(p.dir()).empty(); }
    // The message is 47 characters long and is looked for at row 13, columns 17 to 63. The low
    // byte of a cell is its character, so the colours do not matter.
    bool full_run_window() {
        std::string row;
        for (int c = 17; c < 17 + 47; ++c) row.push_back(char(cell(*p.m, 13, c) & 0xFF));
        return row == "A full RUN will be attempted, hang on a moment.";
    }
    // A screen to come back to.
    void paint_screen() {
        // The letter changes with row and column and the attribute is the row number, so a screen
        // that comes back one row or column off is noticed. Cell (1, 1) is 'c' with attribute 1.
        for (int r = 1; r <= 25; ++r)
            for (int c = 1; c <= 80; ++c) p.rt->put_cell(r, c, std::uint8_t('a' + (r + c) % 26), std::uint8_t(r));
    }
    bool screen_painted() {
        for (int r = 1; r <= 25; ++r)
            for (int c = 1; c <= 80; ++c)
                if (cell(*p.m, r, c) != std::uint16_t(('a' + (r + c) % 26) | (r << 8))) return false;
        return true;
    }

    Program p;
    std::unique_ptr<rt::DataFile> file;
    std::vector<std::string> log;
    std::vector<std::string> tails;  // the command tail of each run of the probe
    int exit_code = 0;

private:
    pc::Machine::Handler prev21_;
};

// Which runs happen, by mode and result; the message window only shows during a second run.
TEST(Vtmrun, ModesAndResults) {
    struct Case {
        const char* what;
        std::string command;
        std::optional<rt::SHORT> mode;
        bool no_command_processor;
        std::vector<std::string> runs;
    };
    // A program that cannot start leaves "swap" with no "run" after it. Without a mode or with 0
    // only the swapped run is tried. Mode 1 starts with a plain run and falls back to a swapped
    // one behind the window on -2 and -3, mode 2 only on -3.
    const std::vector<Case> cases = {
        {"no mode, result 0", "PROBE  x", std::nullopt, false, {"swap", "run swapped"}},
        {"mode 0, result 0", "PROBE", 0, false, {"swap", "run swapped"}},
        {"mode 1, result 0", "PROBE", 1, false, {"run"}},
        {"mode 2, result 0", "PROBE", 2, false, {"run"}},
        {"no mode, result -2", "NOSUCH", std::nullopt, false, {"swap"}},
        {"mode 1, result -2", "NOSUCH", 1, false, {"swap window"}},
        {"mode 2, result -2", "NOSUCH", 2, false, {}},
        {"no mode, result -3", "PROBE", std::nullopt, true, {"swap"}},
        {"mode 1, result -3", "PROBE", 1, true, {"swap window"}},
        {"mode 2, result -3", "PROBE", 2, true, {"swap window"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramOptions o;
        if (c.no_command_processor) o.env = {{"COMSPEC", "C:\\NOWHERE\\SHELL.COM"}};
        RunProgram rp(o);
        rp.paint_screen();
        // Trailing blanks are not part of the command.
        VTMRUN(*rp.p.vtm, c.command + "      ", c.mode);
        EXPECT_EQ(rp.log, c.runs);
        // Cuts off the five letters of PROBE. For NOSUCH this gives "H", which is never compared,
        // because the probe did not run and tails is empty.
        const std::string tail = c.command.size() > 5 ? c.command.substr(5) : "";
        for (const std::string& t : rp.tails) EXPECT_EQ(t, tail) << "the tail without the trailing blanks";
        EXPECT_TRUE(rp.screen_painted()) << "the screen comes back";
        EXPECT_EQ(rp.p.rt->open_windows(), 0u);
    }
}

// With a file open the run closes it and reopens it on its record; fonts 8 and 5 and the mouse
// cursor come back on an EGA or VGA, neither font without one.
TEST(Vtmrun, RestoresFilesFontsAndCursor) {
    using K = pc::AdapterKind;
    for (K adapter : {K::vga, K::ega, K::cga}) {
        for (bool mouse : {false, true}) {
            SCOPED_TRACE(std::string(pc::to_string(adapter)) + (mouse ? " mouse" : ""));
            ProgramOptions o;
            o.adapter = adapter;
            o.mouse = mouse;
            RunProgram rp(o);
            rp.p.modules().call("INITMSE");
            rp.open_on(2);
            rp.paint_screen();
            BiosWatch watch(*rp.p.m);
            VTMRUN(*rp.p.vtm, "PROBE");
            EXPECT_EQ(rp.log, (std::vector<std::string>{"swap", "run swapped"})) << "the file is closed while it runs";
            EXPECT_TRUE(rp.file->is_open());
            EXPECT_EQ(rp.file->pointer(), 2);
            EXPECT_EQ(rp.file->record().text(0).view(), "two ");
            EXPECT_EQ(rp.p.vtm->cfm.Q_CFM_Open.records(), 1);
            const bool ega_vga = adapter != K::cga;
            EXPECT_EQ(watch.fonts(), ega_vga ? std::vector<int>({8, 5}) : std::vector<int>{});
            // Mouse function 0Ah defines the text cursor; it must be seen exactly when the machine
            // has a mouse.
            const bool cursor = std::find(watch.mouse.begin(), watch.mouse.end(), 0x0A) != watch.mouse.end();
            EXPECT_EQ(cursor, mouse);
            EXPECT_TRUE(watch.dac.empty());
            EXPECT_TRUE(rp.screen_painted());
        }
    }
}

TEST(Vtmrun, NoFileOpenStillBringsTheScreenBack) {
    RunProgram rp;
    rp.paint_screen();
    VTMRUN(*rp.p.vtm, "PROBE", 1);
    EXPECT_EQ(rp.log, std::vector<std::string>{"run"});
    EXPECT_FALSE(rp.file->is_open());
    EXPECT_EQ(rp.p.vtm->cfm.Q_CFM_Saved.records(), 0);
    EXPECT_TRUE(rp.screen_painted());
}

}  // namespace
}  // namespace fw::test
