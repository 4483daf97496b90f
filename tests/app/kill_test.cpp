// A real kill of the program: kvantir, headless on a script that walks the palette list with Down
// (every step applies a palette and writes record 1 of COLOR), is killed with SIGKILL at a random
// moment, up to sixty times over on the same disk, the seed fixed. After every kill COLOR opens and
// record 1 is one the program wrote: either the blank record of the first start or exactly one
// flag set with that line's palette name beside it, never a mixture of two writes.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "app/data_files.h"
#include "app_fixture.h"
#include "exe_fixture.h"
#include "platform/pc/machine.h"
#include "platform/rt/files.h"
#include "platform/rt/runtime.h"

namespace app::test {
namespace {

namespace fs = std::filesystem;

constexpr std::array<std::string_view, 10> kNames{"Kestro", "Marina", "Designer", "Western", "Dos",
                                                   "Pastels", "Neon",   "Steel",    "Violet",  "NewMex"};

struct Seen {
    int error = 0;
    long records = 0;
    std::string flags, name;
};

Seen look(const fs::path& disk) {
    OtherProgram other(disk);
    rt::Runtime& rt = other.r;
    rt::DataFile& color = other.color;
    Seen s;
    s.error = rt.errorcode();
    if (s.error != 0) return s;
    s.records = color.records();
    if (s.records == 0) return s;
    color.get(1);
    s.error = rt.errorcode();
    s.flags = std::string(ColorRecord(color.record()).FLAGS().view());
    s.name = std::string(rt::clip(ColorRecord(color.record()).PALETTE().view()));
    color.close();
    return s;
}

// "" when the record is one the program writes, else what is wrong with it.
std::string fault(const Seen& s) {
    if (s.error != 0) return "error " + std::to_string(s.error);
    if (s.records > 1) return std::to_string(s.records) + " records";
    if (s.records == 0) return "";  // killed before the first ADD
    if (s.flags == std::string(10, ' ')) return s.name.empty() ? "" : "blank flags with the name " + s.name;
    const auto one = s.flags.find('1');
    if (one == std::string::npos || s.flags.find_first_not_of(' ', one + 1) != std::string::npos ||
        s.flags.find_first_not_of(' ') != one)
        return "flags \"" + s.flags + "\"";
    if (s.name != kNames[one]) return "flag " + std::to_string(one + 1) + " with the name " + s.name;
    return "";
}

pid_t start(const fs::path& exe, const fs::path& disk, const fs::path& script) {
    const pid_t child = fork();
    if (child != 0) return child;
    const int null = ::open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    const std::string d = disk.string(), s = script.string();
    execl(exe.c_str(), exe.c_str(), "--dir", d.c_str(), "--script", s.c_str(), "--no-mouse", nullptr);
    _exit(127);
}

TEST(Kill, ColorHoldsAWholeRecordAfterKvantirIsKilledWhileItWritesPalettes) {
    if (const std::string why = kvantir_missing(); !why.empty()) GTEST_SKIP() << why;
    const fs::path exe = kvantir_exe();
    const fs::path dir = run_directory("kv_kill_");
    {
        std::ofstream script(dir / "walk.script");
        script << "wait-text 1 38 \"K-Vantir\" 10\n";
        for (int i = 0; i < 200; ++i) script << "key Down\n";
        script << "key F7\nwait 5\n";
    }

    constexpr int kRounds = 60;
    constexpr auto kBudget = std::chrono::seconds(30);  // a slow build does fewer rounds
    std::mt19937 random(18);
    const auto begin = std::chrono::steady_clock::now();

    // How long a whole walk takes here, so that the kills fall inside the writing.
    const pid_t whole = start(exe, dir / "disk", dir / "walk.script");
    int status = 0;
    ASSERT_EQ(waitpid(whole, &status, 0), whole);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a walk that is not killed ends with F7";
    const auto walk = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - begin);
    ASSERT_EQ(fault(look(dir / "disk")), "");
    std::uniform_int_distribution<long> delay_us(0, walk.count());

    int rounds = 0, changed = 0;
    Seen last = look(dir / "disk");
    for (; rounds < kRounds && std::chrono::steady_clock::now() - begin < kBudget; ++rounds) {
        const pid_t child = start(exe, dir / "disk", dir / "walk.script");
        ASSERT_GT(child, 0);
        const long us = delay_us(random);
        const timespec wait{us / 1000000, (us % 1000000) * 1000};
        nanosleep(&wait, nullptr);
        ::kill(child, SIGKILL);
        ASSERT_EQ(waitpid(child, &status, 0), child);
        const Seen now = look(dir / "disk");
        ASSERT_EQ(fault(now), "") << "round " << rounds << ", killed after " << us << " us";
        if (now.flags != last.flags) ++changed;
        last = now;
    }
    EXPECT_GE(rounds, 20) << "the time ran out";
    EXPECT_GT(changed, rounds / 10) << "kills came while the program was writing";
    RecordProperty("walk_us", int(walk.count()));
    RecordProperty("rounds_that_changed_the_record", changed);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace app::test
