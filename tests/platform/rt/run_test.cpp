#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/pc/dos/dos.h"
#include "platform/pc/dos/psp.h"
#include "rt_fixture.h"
#include "swap_files.h"

namespace rt::test {
namespace {

namespace fs = std::filesystem;

// A machine whose drive C: is a fresh directory, with a logo stand-in that keeps its command tail
// and a caller that runs commands from inside a program of its own (so that it has a PSP).
class RunTest : public ::testing::Test {
public:
    RunTest() : dir(fs::temp_directory_path() / ("rt_run_" + std::to_string(::getpid()) + "_" + name())) {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~RunTest() override { fs::remove_all(dir); }
    static std::string name() { return ::testing::UnitTest::GetInstance()->current_test_info()->name(); }

    pc::Config config(std::vector<std::pair<std::string, std::string>> env = {}) {
        pc::Config c = virtual_config();
        c.drive_c = dir;
        c.environment = std::move(env);
        return c;
    }
    void register_programs(pc::Machine& m) {
        m.dos().register_program("KSTLOGO", [this](pc::Machine& mm, std::uint16_t psp) {
            const pc::FarPtr t{psp, pc::psp::kTail};
            const int n = mm.mem().read8(t);
            tail.clear();
            for (int i = 0; i < n; ++i) tail.push_back(char(mm.mem().read8(t + std::uint16_t(1 + i))));
            return exit_code;
        });
    }
    // Runs `body` inside a program with its own run time; returns what RUNCODE() gave.
    int run_in_program(pc::Machine& m, const std::function<void(Runtime&)>& body) {
        int code = 999;
        m.dos().register_program("CALLER", [&](pc::Machine& mm, std::uint16_t psp) {
            Runtime rt(mm, ProgramContext{psp});
            body(rt);
            code = rt.runcode();
            return 0;
        });
        m.dos().start("CALLER", "");
        return code;
    }

    fs::path dir;
    std::string tail;
    int exit_code = 0;
};

TEST_F(RunTest, TailKeepsItsLeadingBlanksAndTheExitCodeComesBack) {
    pc::Machine m(config());
    register_programs(m);
    exit_code = 5;
    const std::string token = "ABCDEFGHIJKLMNOPQR";
    for (bool swap : {true, false}) {
        tail.clear();
        EXPECT_EQ(run_in_program(m,
                                 [&](Runtime& rt) {
                                     const std::string cmd = "KSTLOGO  " + token + "0123456789ABCD";
                                     swap ? rt.run(cmd) : rt.run_noswap(cmd);
                                 }),
                  5);
        ASSERT_GE(tail.size(), 20u);
        EXPECT_EQ(tail.substr(0, 2), "  ");
        EXPECT_EQ(tail.substr(2, 18), token);  // tail positions 3-20
    }
    EXPECT_TRUE(swap_files(dir).empty());
}

TEST_F(RunTest, SwappingRestoresTheProgramsMemory) {
    pc::Machine m(config());
    m.dos().register_program("SCRIBBLE", [](pc::Machine&, std::uint16_t) { return 0; });
    run_in_program(m, [&](Runtime& rt) {
        const pc::FarPtr cell{rt.context().psp, 0x5C};  // inside the program's own block
        m.mem().write8(cell, 0xA5);
        m.dos().register_program("SCRIBBLE", [&](pc::Machine& mm, std::uint16_t) {
            mm.mem().write8(cell, 0x00);  // what a program loaded over a swapped-out one would do
            return 0;
        });
        rt.run("SCRIBBLE");
        EXPECT_EQ(m.mem().read8(cell), 0xA5);
        rt.run_noswap("SCRIBBLE");
        EXPECT_EQ(m.mem().read8(cell), 0x00);
    });
}

// A swapping RUN inside a swapping RUN has a swap file of its own, and each program gets its own
// memory back; a swap file that a crash left behind is neither read nor touched.
TEST_F(RunTest, EachSwappingRunHasASwapFileOfItsOwn) {
    std::vector<std::string> names;  // the swap files there while the innermost command runs
    std::vector<pc::FarPtr> cells;   // a cell in each swapped-out program's block
    auto nested = [&](pc::Machine& m) {
        cells.clear();
        m.dos().register_program("SCRIBBLE", [&](pc::Machine& mm, std::uint16_t) {
            names = swap_files(dir);
            for (const auto cell : cells) mm.mem().write8(cell, 0);
            return 0;
        });
        m.dos().register_program("INNER", [&](pc::Machine& mm, std::uint16_t psp) {
            Runtime inner(mm, ProgramContext{psp});
            const pc::FarPtr cell{psp, 0x5C};
            cells.push_back(cell);
            mm.mem().write8(cell, 0x11);
            inner.run("SCRIBBLE");
            EXPECT_EQ(mm.mem().read8(cell), 0x11) << "the inner program's memory back";
            return 0;
        });
        run_in_program(m, [&](Runtime& rt) {
            const pc::FarPtr cell{rt.context().psp, 0x5C};
            cells.push_back(cell);
            m.mem().write8(cell, 0xA5);
            rt.run("INNER");
            EXPECT_EQ(rt.runcode(), 0);
            EXPECT_EQ(m.mem().read8(cell), 0xA5) << "the outer program's memory back";
        });
    };
    {
        pc::Machine m(config());
        nested(m);
    }
    ASSERT_EQ(names.size(), 2u) << "the outer and the inner run's";
    EXPECT_TRUE(swap_files(dir).empty());

    // The same run again, with the file that the first run's outer swap had left by a crash.
    const std::string stale = names[0];
    std::ofstream(dir / stale) << "left by a crash";
    {
        pc::Machine m(config());
        nested(m);
    }
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(swap_files(dir), std::vector<std::string>{stale});
    std::ifstream in(dir / stale);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "left by a crash");
}

TEST_F(RunTest, Runcodes) {
    {
        pc::Machine m(config());
        register_programs(m);
        EXPECT_EQ(run_in_program(m, [](Runtime& rt) { rt.run("NOSUCH  x"); }), -2);
    }
    {
        pc::Machine m(config({{"COMSPEC", "C:\\NOWHERE\\SHELL.COM"}}));
        register_programs(m);
        EXPECT_EQ(run_in_program(m, [](Runtime& rt) { rt.run_noswap("KSTLOGO"); }), -3);
    }
    {
        // A current directory that has gone: the swap fails and the command does not run.
        fs::create_directories(dir / "GONE");
        pc::Machine m(config());
        register_programs(m);
        tail = "untouched";
        auto in_gone = [&](const std::function<void(Runtime&)>& body) {
            return run_in_program(m, [&](Runtime& rt) {
                pc::Regs r;
                r.ax.x = 0x3B00;
                m.mem().write_string(pc::FarPtr{0x0600, 0}, std::string("GONE\0", 5));
                r.ds = 0x0600;
                m.interrupt(0x21, r);
                fs::remove(dir / "GONE");
                body(rt);
            });
        };
        EXPECT_EQ(in_gone([](Runtime& rt) { rt.run("KSTLOGO  y"); }), -4);
        EXPECT_EQ(tail, "untouched");
        EXPECT_EQ(in_gone([](Runtime& rt) { rt.run_noswap("KSTLOGO  y"); }), 0);
        EXPECT_EQ(tail, "  y");
    }
}

}  // namespace
}  // namespace rt::test
