// How the main form ends: what leaving puts back, Ctrl-Break while it waits, and COLOR.dat damaged,
// held by another program, or refusing the completing write.

#include <gtest/gtest.h>

#include <fstream>

#include "app/data_files.h"
#include "main_form_fixture.h"
#include "platform/pc/regs.h"

namespace app::test {
namespace {

using host::Scan;
using Log = std::vector<std::string>;

std::string read_all(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The context and the key aliases as they were when the form began, with the pair that the root
// procedure sets after it left out.
struct Before {
    std::vector<std::uint8_t> context;  // from CALLER_PROC_NAME on
    std::vector<std::pair<rt::SHORT, rt::SHORT>> aliases;
};
std::vector<std::uint8_t> context_tail(Kvantir& k) {
    const auto b = k.G.PROC_CONTEXT.group.bytes();
    return {b.begin() + 24, b.end()};
}

TEST(MainFormLeaving, PutsBackWhatItFound) {
    for (bool mouse : {true, false}) {
        SCOPED_TRACE(mouse ? "mouse" : "no mouse");
        Form f({.mouse = mouse});
        Before before;
        auto wrap = f.app.before;
        f.app.before = [&, wrap](Kvantir& k) {
            wrap(k);
            auto filmgr = k.C_FILMGR;
            k.C_FILMGR = [&k, &before, filmgr](rt::BYTE action, rt::BYTE number) {
                filmgr(action, number);
                if (action != 0) return;  // the start-up's list: the last thing before the logo and MAIN
                before.context = context_tail(k);
                before.aliases = k.rt.aliases();
            };
        };
        bool shift_tab = false;
        std::size_t mouse0 = 0;
        f.key(Scan::enter);  // into the confirm field, where Shift-Tab reads as Esc
        f.then([&](Kvantir& k) {
            for (const auto& [from, to] : k.rt.aliases()) shift_tab = shift_tab || (from == 276 && to == 256);
            EXPECT_EQ(k.G.PROC_CONTEXT.CURRENT_PROC_NAME().clip(), "MAIN");
            EXPECT_EQ(k.G.PROC_CONTEXT.CURRENT_TEMPLATE().clip(), "PemraForm");
            mouse0 = f.app.watch->mouse.size();
        });
        f.key(Scan::f7);
        std::vector<std::uint8_t> context;
        std::vector<std::pair<rt::SHORT, rt::SHORT>> aliases;
        bool open = true;
        f.app.after = [&](Kvantir& k) {
            context = context_tail(k);
            aliases = k.rt.aliases();
            open = k.COLOR.is_open();
        };
        EXPECT_EQ(f.run(), 0);
        EXPECT_TRUE(shift_tab);
        EXPECT_EQ(context, before.context);
        EXPECT_EQ(aliases, before.aliases);
        EXPECT_FALSE(open);
        const std::vector<std::uint16_t> tail(f.app.watch->mouse.begin() + std::ptrdiff_t(mouse0), f.app.watch->mouse.end());
        const bool limits = std::find(tail.begin(), tail.end(), 7) != tail.end() &&
                            std::find(tail.begin(), tail.end(), 8) != tail.end();
        EXPECT_EQ(limits, mouse) << "SETPTRLIMIT(1, 1, 25, 80) on leaving, with a mouse only";
    }
}

// Ctrl-Break while the list waits: the run time's stop box. Esc ends the program through CKBREAK
// and PROGEXIT, which hides the pointer; Enter lets the form go on.
TEST(MainFormLeaving, CtrlBreakWhileTheFormWaits) {
    for (bool esc : {true, false}) {
        SCOPED_TRACE(esc ? "Esc" : "Enter");
        Form f;
        f.answers.answer("Ctrl-Break pressed", esc ? Scan::esc : Scan::enter);
        std::size_t mouse0 = 0;
        f.then([&](Kvantir&) { mouse0 = f.app.watch->mouse.size(); });
        f.ctrl_break();
        bool went_on = false;
        f.then([&](Kvantir& k) { went_on = k.rt.field() == 2; });
        f.key(Scan::f7);
        EXPECT_EQ(f.run(), 0);
        EXPECT_EQ(f.answers.seen, std::vector<std::string>{"Ctrl-Break pressed"});
        if (esc) {
            EXPECT_EQ(f.app.log, (Log{"CKBREAK", "PROGEXIT break=1"}));
            EXPECT_FALSE(went_on);
            const auto& calls = f.app.watch->mouse;
            EXPECT_NE(std::find(calls.begin() + std::ptrdiff_t(mouse0), calls.end(), 2), calls.end()) << "pointer hidden";
        } else {
            EXPECT_EQ(f.app.log, Log{"PROGEXIT break=0"});
            EXPECT_TRUE(went_on);
        }
        EXPECT_FALSE(f.host.ended_by_host);
    }
}

// A COLOR.dat that is not a data file stops the program with the file error and is left as it was.
TEST(MainFormFiles, DamagedColorFileStops) {
    Form f;
    const std::string junk = "This is not a data file at all, only some text.\r\n";
    std::ofstream(f.app.dir / "COLOR.dat", std::ios::binary) << junk;
    f.answers.answer("File Error: COLOR: ", Scan::esc);
    EXPECT_EQ(f.run(), 0);
    EXPECT_EQ(f.answers.seen.size(), 1u);
    EXPECT_EQ(f.host.waits, 0) << "the form never waited";
    EXPECT_EQ(read_all(f.app.dir / "COLOR.dat"), junk);
    EXPECT_EQ(f.app.log, (Log{"CKBREAK", "PROGEXIT break=1"}));
}

// Another program holds COLOR.dat: MAIN waits out the file-lock wait, then the file error.
TEST(MainFormFiles, ColorFileHeldByAnotherProgram) {
    Form f;
    OtherProgram other(f.app.dir);
    ASSERT_EQ(other.r.errorcode(), 0);
    f.answers.answer("File Error: COLOR: FILE IS IN USE BY ANOTHER PROGRAM", Scan::esc);
    EXPECT_EQ(f.run(), 0);
    EXPECT_EQ(f.answers.seen.size(), 1u);
    EXPECT_GE(f.m().clock().now(), std::chrono::seconds(60 + 3)) << "the logo's seconds and the file-lock wait";
    EXPECT_EQ(f.host.waits, 0);
}

// The write that completes the form fails: WARNFS with the error's text, and the file still reads
// back whole, as the palette procedures last wrote it.
TEST(MainFormFiles, CompletingWriteFails) {
    Form f;
    bool armed = false, failed = false;
    pc::Machine::Handler dos;
    f.key(Scan::down);  // Marina, written by its palette procedure
    f.key(Scan::enter);
    std::string before;
    f.then([&](Kvantir&) {
        before = read_all(f.app.dir / "COLOR.dat");
        armed = true;
    });
    f.key(Scan::enter);
    f.answers.answer("WRITE FAULT", Scan::esc);
    dos = f.m().set_handler(0x21, [&](pc::Regs& r) {
        if (armed && r.ax.h() == 0x40) {
            armed = false;
            failed = true;
            return r.fail(29);
        }
        dos(r);
    });
    EXPECT_EQ(f.run(), 0);
    f.m().set_handler(0x21, dos);
    EXPECT_TRUE(failed);
    EXPECT_EQ(f.answers.seen, std::vector<std::string>{"WRITE FAULT"});
    EXPECT_EQ(read_all(f.app.dir / "COLOR.dat"), before);
    // Marina's colours log one entry too; then the end through the stop box.
    EXPECT_EQ(f.app.log, (Log{"PROGEXIT break=0", "CKBREAK", "PROGEXIT break=1"}));
    // And it reads back as a data file with its record.
    OtherProgram check(f.app.dir);
    ASSERT_EQ(check.r.errorcode(), 0);
    check.color.get(1);
    EXPECT_EQ(check.r.errorcode(), 0);
    EXPECT_EQ(ColorRecord(check.color.record()).PALETTE().clip(), "Marina");
}

}  // namespace
}  // namespace app::test
