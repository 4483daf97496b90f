#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "exe_fixture.h"
#include "platform/rt/swap_files.h"

namespace app::test {
namespace {

namespace fs = std::filesystem;

// The kvantir executable, headless with a script, in a copy of the staged disk directory: it runs
// the logo (a screenshot during it shows the picture), shows the main form, which F7 leaves, ends
// by itself with status 0 and leaves record 1 in the empty COLOR.dat it found.
TEST(Executable, RunsInTheStagedDiskAndEndsWithStatusZero) {
    if (const std::string why = kvantir_missing(); !why.empty()) GTEST_SKIP() << why;
    const fs::path exe = kvantir_exe();
    const fs::path dir = run_directory("kv_exe_");
    // The script outlasts the program: a script that ends first closes the program.
    std::ofstream(dir / "run.script") << "wait 2\nscreenshot " << (dir / "logo.png").string()
                                      << "\nwait-text 1 38 \"K-Vantir\" 10\nkey F7\nwait 10\n";

    const std::string cmd = exe.string() + " --dir " + (dir / "disk").string() + " --script " +
                            (dir / "run.script").string() + " > " + (dir / "out.txt").string() + " 2>&1";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(fs::exists(dir / "logo.png"));
    EXPECT_GT(fs::file_size(dir / "disk" / "COLOR.dat"), 0u);
    EXPECT_TRUE(rt::test::swap_files(dir / "disk").empty());
    fs::remove_all(dir);
}

std::string read_text(const fs::path& p) {
    std::ifstream in(p);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// The main form through a script: F8 shows About at row 8, column 56, Esc brings the main screen
// back, F6 prints the order form's 2426 bytes to the printer file, F7 ends the program.
TEST(Executable, AboutAndTheOrderFormFromTheMainForm) {
    if (const std::string why = kvantir_missing(); !why.empty()) GTEST_SKIP() << why;
    const fs::path exe = kvantir_exe();
    const fs::path dir = run_directory("kv_exe_form_");
    std::ofstream(dir / "run.script") << "wait-text 1 38 \"K-Vantir\" 10\n"
                                         "key F8\n"
                                         "wait-text 8 56 \"About\" 5\n"
                                         "key Esc\n"
                                         "wait-text 8 56 \"ces a\" 5\n"  // the advertising text again
                                         "key F6\n"
                                         "wait 2\n"
                                         "key F7\n"
                                         "wait 5\n";
    const std::string cmd = exe.string() + " --dir " + (dir / "disk").string() + " --printer " +
                            (dir / "LPT1.PRN").string() + " --script " + (dir / "run.script").string() + " > " +
                            (dir / "out.txt").string() + " 2>&1";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << std::ifstream(dir / "out.txt").rdbuf();
    ASSERT_TRUE(fs::exists(dir / "LPT1.PRN"));
    EXPECT_EQ(fs::file_size(dir / "LPT1.PRN"), 2426u);
    fs::remove_all(dir);
}

// Without COLOR.dat the program stops with the file error; Esc or Enter in the stop box ends it,
// and the shell gets status 1 and the box's message on stderr.
TEST(Executable, MissingColorFileStopsWithStatusOneAndTheMessage) {
    if (const std::string why = kvantir_missing(false); !why.empty()) GTEST_SKIP() << why;
    const fs::path exe = kvantir_exe();
    for (const char* key : {"Esc", "Enter"}) {
        SCOPED_TRACE(key);
        const fs::path dir = run_directory("kv_exe_missing_", false);
        std::ofstream(dir / "run.script") << "wait 4\ndump-screen " << (dir / "stop.txt").string() << "\nkey "
                                          << key << "\nwait 1\n";
        const std::string cmd = exe.string() + " --dir " + (dir / "disk").string() + " --script " +
                                (dir / "run.script").string() + " > " + (dir / "out.txt").string() + " 2> " +
                                (dir / "err.txt").string();
        const int status = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1);
        EXPECT_NE(read_text(dir / "stop.txt").find("File Error: COLOR: FILE NOT FOUND"), std::string::npos);
        EXPECT_EQ(read_text(dir / "err.txt"), "kvantir: stopped: File Error: COLOR: FILE NOT FOUND\n");
        EXPECT_EQ(read_text(dir / "out.txt"), "");
        EXPECT_FALSE(fs::exists(dir / "disk" / "COLOR.dat"));
        fs::remove_all(dir);
    }
}

}  // namespace
}  // namespace app::test
