/*
 * Exercises the routines of DOS1.BIN through the module table: environment and command line,
 * directory searches, making and removing directories, spooling, restart and program end. The
 * directory routines leave their result in the run time's error code, which the tests read after
 * the call. BOOT and GODOS do not return: they throw, and the tests expect the exception in place
 * of the end of the program.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "framework/program_fixture.h"
#include "framework/ext/dos1.h"
#include "platform/pc/bda.h"
#include "platform/pc/restart.h"
#include "platform/rt/errors.h"

namespace fw::test {
namespace {

using Env = std::vector<std::pair<std::string, std::string>>;

// The name asked for may be in lower case and may end in blanks or an equals sign, but a name
// stored in lower case is not matched. The value loses its trailing blanks, keeps its leading ones
// and ends after 128 characters. An entry that is too long hides those behind it, yet is found
// when it is itself the one wanted.
TEST(Environment, FindsTheVariableAsStored) {
    struct Case {
        Env env;
        std::string ask;
        std::string want;
    } cases[] = {
        {{{"NOVGA", "1"}}, "NOVGA", "1"},
        {{{"NOVGA", "1"}}, "novga", "1"},
        {{{"NOVGA", "1"}}, "NOVGA=", "1"},
        {{{"NOVGA", "1"}}, "NOVGA   ", "1"},
        {{{"PATH", "C:\\"}}, "NOVGA", ""},
        {{{"NOVGA", "  "}}, "NOVGA", ""},
        {{{"novga", "1"}}, "NOVGA", ""},  // entries compare as stored
        {{{"NOVGAX", "1"}}, "NOVGA", ""},
        {{{"X", std::string(150, 'x')}, {"NOVGA", "1"}}, "NOVGA", ""},  // an entry too long ends the search
        {{{"LONG", std::string(150, 'v')}}, "LONG", std::string(128, 'v')},
        {{{"A", " lead  "}}, "A", " lead"},
    };
    for (const auto& c : cases) {
        Program p(with_env(c.env));
        EXPECT_EQ(p.modules().call_text("ENVIRONMENT", {c.ask}), c.want) << c.ask;
    }
}

TEST(Environment, TwoArgumentsStopTheProgram) {
    Program p(with_env({{"NOVGA", "1"}}));
    try {
        p.modules().call("ENVIRONMENT", {"NOVGA", "X"});
        FAIL() << "no error";
    } catch (const rt::FatalError& e) {
        EXPECT_EQ(e.code(), 22);
    }
}

TEST(CommandLine, GivesTheTailUpToItsLastNonBlank) {
    struct Case {
        std::string tail, want;
    } cases[] = {{" ABC  ", " ABC"}, {"", ""}, {"  KEEP case ", "  KEEP case"}};
    for (const auto& c : cases) {
        Program p(with_tail(c.tail));
        EXPECT_EQ(p.modules().call_text("COMMAND_LINE"), c.want) << '"' << c.tail << '"';
    }
}

class Dir : public ::testing::Test {
protected:
    void touch(const std::string& name) { std::ofstream(p.dir() / name) << "x"; }
    // SETDIR, then NEXTDIR until the error code is not 0; the names handed out.
    std::vector<std::string> walk(const std::string& pattern, int& last_error) {
        rt::Text rec(43);
        std::vector<std::string> names;
        p.modules().call("SETDIR", {pattern, rec});
        // The first NEXTDIR hands out what SETDIR found, later ones search on. The limit of 100
        // ends a search that never reports an error; last_error is then 0, and the caller's check
        // fails.
        for (int i = 0; i < 100; ++i) {
            p.modules().call("NEXTDIR", {rec});
            if ((last_error = p.rt->errorcode()) != 0) break;
            names.emplace_back(rec.view().substr(ext::dos1::kFindName, ext::dos1::kFindNameSize));
        }
        return names;
    }
    Program p;
};

TEST_F(Dir, VisitsEveryEntryOnceWithBlankPaddedNames) {
    touch("A.TXT");
    touch("B.DAT");
    std::filesystem::create_directory(p.dir() / "SUB");
    int err = 0;
    const auto names = walk("*.*", err);
    EXPECT_EQ(err, rt::err::no_more_files);
    const std::set<std::string> got(names.begin(), names.end());
    // No order of the names is assumed, so they are compared as a set; equal sizes show that none
    // came twice.
    EXPECT_EQ(names.size(), got.size());
    EXPECT_EQ(got, (std::set<std::string>{"A.TXT        ", "B.DAT        ", "SUB          "}));
}

TEST_F(Dir, NothingFoundIsReportedAgainByTheFirstNextdir) {
    rt::Text rec(43);
    p.modules().call("SETDIR", {"*.XYZ", rec});
    const int first = p.rt->errorcode();
    EXPECT_NE(first, 0);
    p.modules().call("NEXTDIR", {rec});
    EXPECT_EQ(p.rt->errorcode(), first);
}

TEST_F(Dir, TooLongAPatternIsError3Twice) {
    rt::Text rec(43, "unchanged");
    p.modules().call("SETDIR", {std::string(130, 'A'), rec});
    EXPECT_EQ(p.rt->errorcode(), rt::err::path_not_found);
    p.modules().call("NEXTDIR", {rec});
    EXPECT_EQ(p.rt->errorcode(), rt::err::path_not_found);
    EXPECT_EQ(rec.clip(), "unchanged");
}

TEST_F(Dir, AFindRecordShorterThanTheFindDataIsRefused) {
    touch("A.TXT");
    rt::Text rec(30, "short");
    p.modules().call("SETDIR", {"*.*", rec});
    EXPECT_EQ(p.rt->errorcode(), rt::err::invalid_data);
    p.modules().call("NEXTDIR", {rec});  // reports SETDIR's result
    EXPECT_EQ(p.rt->errorcode(), rt::err::invalid_data);
    p.modules().call("NEXTDIR", {rec});  // and refuses a find next into it
    EXPECT_EQ(p.rt->errorcode(), rt::err::invalid_data);
    EXPECT_EQ(rec.clip(), "short");
}

TEST_F(Dir, MakeAndRemoveDirectory) {
    struct Step {
        const char* routine;
        std::string path;
        int error;
    } steps[] = {
        {"MAKEDIR", "NEW     ", 0},  // trailing blanks removed
        {"MAKEDIR", "NEW", 5},       // exists
        {"REMOVEDIR", "NEW", 0},
        {"REMOVEDIR", "NEW", 3},  // gone
        {"MAKEDIR", std::string(129, 'A'), 3},
        {"REMOVEDIR", std::string(129, 'A'), 3},
        {"MAKEDIR", "..\\OUTSIDE", 3},
    };
    // The steps build on each other: the second needs the directory made by the first, and the
    // fourth needs the third to have removed it.
    for (const auto& s : steps) {
        p.modules().call(s.routine, {s.path});
        EXPECT_EQ(p.rt->errorcode(), s.error) << s.routine << " " << s.path;
    }
    // Looks on the host, since the error code alone would not show that nothing was made outside
    // drive C.
    EXPECT_FALSE(std::filesystem::exists(p.dir().parent_path() / "OUTSIDE"));
}

TEST_F(Dir, SpoolWithoutASpoolerIsAccessDenied) {
    p.modules().call("SPOOL", {"A.TXT"});
    EXPECT_EQ(p.rt->errorcode(), rt::err::access_denied);
}

TEST_F(Dir, BootAsksForAWarmRestart) {
    EXPECT_THROW(p.modules().call("BOOT"), pc::RestartRequest);
    // 1234h in the BIOS reset flag asks for a warm restart, which skips the memory test; BOOT has
    // to store it before it throws.
    EXPECT_EQ(p.m->mem().read16(pc::bda::at(pc::bda::kResetFlag)), 0x1234);
}

// A file the program wrote and left open holds its bytes on the host once BOOT has been called.
TEST_F(Dir, BootLosesNothingWritten) {
    auto& mem = p.m->mem();
    pc::Regs r;
    r.ax.set_h(0x48);
    r.bx.x = 1;
    p.m->interrupt(0x21, r);
    ASSERT_FALSE(r.carry());
    const std::uint16_t seg = r.ax.x;
    // The explicit length keeps the zero byte inside the string: the name with its zero fills
    // offsets 0 to 5 and the data starts at 6, the offset given to the write below.
    mem.write_string(pc::FarPtr{seg, 0}, std::string("B.TXT\0saved", 11));
    r = {};
    r.ax.set_h(0x3C);
    r.ds = seg;
    p.m->interrupt(0x21, r);
    ASSERT_FALSE(r.carry());
    const std::uint16_t handle = r.ax.x;
    r = {};
    r.ax.set_h(0x40);
    r.bx.x = handle;
    r.cx.x = 5;
    r.ds = seg;
    r.dx.x = 6;
    p.m->interrupt(0x21, r);
    ASSERT_EQ(r.ax.x, 5);
    EXPECT_THROW(p.modules().call("BOOT"), pc::RestartRequest);
    // The run time works on the machine, so it has to go first.
    p.vtm.reset();
    p.rt.reset();
    p.m.reset();  // the old machine goes as the restart builds a new one
    std::ifstream in(p.dir() / "B.TXT");
    std::string got;
    in >> got;
    EXPECT_EQ(got, "saved");
}

}  // namespace
}  // namespace fw::test

namespace fw::test {
namespace {

// GODOS ends the program by an exception that carries the exit code; coming back from the call is
// a failure.
TEST(Godos, EndsTheProgramWithTheExitCode) {
    Program p;
    try {
        p.modules().call("GODOS", {7});
        FAIL() << "GODOS returned";
    } catch (const pc::ProgramExit& e) {
        EXPECT_EQ(e.code, 7);
    }
}

}  // namespace
}  // namespace fw::test
