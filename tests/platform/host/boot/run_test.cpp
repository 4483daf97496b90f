/*
 * Runs small programs on the emulated machine and checks the exit status, the error text and the
 * files they leave. The programs are Start functions that take the machine and the command tail.
 * run_script goes straight to run_on_host with a script given as text, while run_args goes through
 * run() with a full argument list. The last two tests start the built pcdemo through the shell
 * instead. A program that waits for close_requested lives as long as its script, and one that
 * returns sooner leaves script steps undone, which several tests rely on.
 */
#include "platform/boot/boot.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/host/headless.h"
#include "platform/pc/devices/speaker.h"
#include "platform/pc/dos/dos.h"
#include "platform/pc/restart.h"

namespace boot {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// A missing file reads as an empty string, so tests that compare two files also check that they
// are not empty.
std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Makes a directory of its own for one test and removes it with all its contents when the test
// ends, also after a failed ASSERT.
struct TempDir {
    TempDir() {
        std::string t = (fs::temp_directory_path() / "kv_boot_XXXXXX").string();
        // mkdtemp replaces the six X's in place, so it needs the writable buffer of `t` and not a
        // constant string.
        path = ::mkdtemp(t.data());
    }
    ~TempDir() { fs::remove_all(path); }
    fs::path path;
};

// Writes a known screen into text memory and waits for the end, the way pcdemo does.
int known_screen(pc::Machine& m, std::string_view) {
    // The three escapes are the code page 437 bytes for ╔═╗, which scripts and the screen dump
    // write as UTF-8.
    const std::string_view hello = "Hello, \xC9\xCD\xBB world";
    for (std::uint16_t i = 0; i < 80 * 25; ++i) {
        m.mem().write8({0xB800, std::uint16_t(i * 2)}, std::uint8_t(i % 256));
        // The character is the even byte of a cell and the attribute the odd one. Keeping the
        // attribute below 128 leaves its blink bit clear.
        m.mem().write8({0xB800, std::uint16_t(i * 2 + 1)}, std::uint8_t(i * 7 % 128));
    }
    for (std::size_t i = 0; i < hello.size(); ++i) {
        // Row 2, column 5, counted from 0, which a script calls row 3, column 6. The first letter
        // lands at offset (160 + 5) * 2 = 330.
        m.mem().write8({0xB800, std::uint16_t((80 * 2 + 5 + i) * 2)}, std::uint8_t(hello[i]));
        m.mem().write8({0xB800, std::uint16_t((80 * 2 + 5 + i) * 2 + 1)}, 0x1E);
    }
    while (!m.close_requested()) m.poll(20ms);
    return 0;
}

int run_script(const std::string& script, const fs::path& dir, const Start& start, std::string* err_out = nullptr,
               Options o = {}) {
    // No such file is written: the steps come from `script`, and the path serves only to name the
    // script in error messages.
    o.script = dir / "script.txt";
    host::HeadlessHost host(host::parse_script(script));
    std::ostringstream err;
    // "TEST" becomes the "test: " in front of each message.
    const int status = run_on_host(o, host, "TEST", start, err);
    if (err_out) *err_out = err.str();
    return status;
}

TEST(Run, AKnownScreenGivesTheSameFilesOnEveryRun) {
    TempDir a, b;
    // The two scripts differ only in the directory they write to. The wait at the start gives the
    // program time to fill the screen before expect-text looks at it.
    auto script = [](const fs::path& d) {
        return "wait 0.5\nexpect-text 3 6 \"Hello, ╔═╗ world\"\nscreenshot " + (d / "s.png").string() +
               "\ndump-screen " + (d / "s.txt").string() + "\ndump-palette " + (d / "p.txt").string() +
               "\ndump-font " + (d / "f.txt").string() + "\n";
    };
    ASSERT_EQ(run_script(script(a.path), a.path, known_screen), 0);
    ASSERT_EQ(run_script(script(b.path), b.path, known_screen), 0);
    for (const char* f : {"s.png", "s.txt", "p.txt", "f.txt"}) {
        SCOPED_TRACE(f);
        const std::string first = read_file(a.path / f);
        // Two missing files would compare equal, so an empty one has to fail first.
        EXPECT_FALSE(first.empty());
        EXPECT_EQ(first, read_file(b.path / f));
    }
    // A 720x400 VGA text frame, and the text as UTF-8 in the screen dump.
    const std::string png = read_file(a.path / "s.png");
    ASSERT_GE(png.size(), 24u);
    // PNG stores its numbers with the high byte first. The width is at byte 16, after the 8-byte
    // signature and the length and type of the first chunk, and the height is at 20. The casts
    // matter because char may be signed: 720 is 0x02D0, and 0xD0 would otherwise be extended to a
    // negative number.
    auto be32 = [&](std::size_t at) {
        return (unsigned(std::uint8_t(png[at])) << 24) | (unsigned(std::uint8_t(png[at + 1])) << 16) |
               (unsigned(std::uint8_t(png[at + 2])) << 8) | unsigned(std::uint8_t(png[at + 3]));
    };
    EXPECT_EQ(be32(16), 720u);
    EXPECT_EQ(be32(20), 400u);
    EXPECT_NE(read_file(a.path / "s.txt").find("Hello, ╔═╗ world"), std::string::npos);
}

TEST(Run, AFailedStepEndsTheRunWithStatusThree) {
    TempDir d;
    std::string err;
    // The program itself returns 0, so the status can come only from the failed step.
    EXPECT_EQ(run_script("wait-text 1 1 \"never\" 1", d.path, known_screen, &err), kExitScriptFailed);
    EXPECT_NE(err.find("test: script "), std::string::npos) << err;
    EXPECT_NE(err.find("line 1: wait-text: \"never\" did not appear"), std::string::npos) << err;
}

TEST(Run, AProgramThatEndsBeforeItsScriptFailsNamingTheFirstStepLeft) {
    TempDir d;
    // Ends at 0.5 s on the machine's clock, in the middle of most of the scripts below.
    auto quick = [](pc::Machine& m, std::string_view) {
        m.sleep(500ms);
        return 0;
    };
    struct Case {
        std::string script;
        int status;
        std::string err;
    } cases[] = {
        {"wait 1\nexpect-text 1 1 \"x\"\nwait 1\n", kExitScriptFailed,
         "test: script " + (d.path / "script.txt").string() + ": line 2: the program ended before this step\n"},
        {"wait 1\n\n# a screenshot once it has gone\nwait 3\nscreenshot " + (d.path / "late.png").string() + "\n",
         kExitScriptFailed, "line 5: the program ended before this step"},
        // Half typed when the program ends.
        {"wait 0.4\ntype \"abcdef\"\nwait 1\n", kExitScriptFailed, "line 2: the program ended before this step"},
        {"wait 0.5\nwait-text 1 1 \"x\" 5\n", kExitScriptFailed, "line 2: the program ended before this step"},
        {"wait 1\nwait 10\nclose\nwait 5\n", 0, ""},  // trailing waits and a close ask nothing of it
        {"", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        std::string err;
        EXPECT_EQ(run_script(c.script, d.path, quick, &err), c.status);
        if (c.err.empty())
            EXPECT_EQ(err, "");
        else
            EXPECT_NE(err.find(c.err), std::string::npos) << err;
    }
    // The steps left over are reported and not carried out after the program has gone.
    EXPECT_FALSE(fs::exists(d.path / "late.png"));
}

TEST(Run, AStopIsReportedWithStatusOneUnlessTheProgramSetsItsOwnCode) {
    TempDir d;
    for (int code : {0, 4}) {
        SCOPED_TRACE(code);
        auto stopped = [code](pc::Machine& m, std::string_view) {
            m.dos().set_stop_message("File Error: COLOR: FILE NOT FOUND");
            return code;
        };
        std::string err;
        // A stop turns the program's 0 into kExitFailure, while its own 4 is passed on. The
        // message is printed either way.
        EXPECT_EQ(run_script("", d.path, stopped, &err), code ? code : kExitFailure);
        EXPECT_EQ(err, "test: stopped: File Error: COLOR: FILE NOT FOUND\n");
    }
}

TEST(Run, DumpsAtTheEndAndABeepLog) {
    TempDir d;
    Options o;
    // A prefix, not a file name: the run adds .png, -screen.txt, -palette.txt and -font.txt to it.
    o.dump_at_exit = d.path / "end";
    o.beep_log = d.path / "beeps.txt";
    auto start = [](pc::Machine& m, std::string_view) {
        m.mem().write8({0xB800, 0}, 'Z');
        m.speaker().beep(800, pc::Micros{109'850});  // two ticks
        m.speaker().beep(0, pc::Micros{54'925});     // a pause of one
        m.speaker().beep(440, 60ms);                 // part of a tick
        m.mem().write8({0xB800, 2}, 'Y');            // the last change shows
        return 0;
    };
    std::string err;
    // The beeps last about 0.22 s, so the wait of 5 is still going on when the program ends; a
    // wait left over is no failure.
    EXPECT_EQ(run_script("wait 5", d.path, start, &err, o), 0);
    EXPECT_EQ(err, "");
    // Each line has the start in seconds, the frequency and the length in ticks of 54.925 ms. The
    // second beep starts at 0.10985 s and is logged as 0.109, so times are cut and not rounded.
    // The last one is 60 / 54.925 = 1.09 ticks long.
    EXPECT_EQ(read_file(d.path / "beeps.txt"), "0.000 800 2\n0.109 0 1\n0.164 440 1.09\n");
    EXPECT_EQ(read_file(d.path / "end-screen.txt").substr(0, 2), "ZY");
    EXPECT_FALSE(read_file(d.path / "end-palette.txt").empty());
    EXPECT_FALSE(read_file(d.path / "end-font.txt").empty());
    // The first byte of a PNG file is not a letter; the name follows it.
    EXPECT_EQ(read_file(d.path / "end.png").substr(1, 3), "PNG");
}

TEST(Run, ARestartBuildsAFreshMachineThatGoesOnInTime) {
    TempDir d;
    int starts = 0;
    std::vector<int> seconds_at_start;
    auto start = [&](pc::Machine& m, std::string_view) {
        ++starts;
        seconds_at_start.push_back(m.clock().wall().hour * 3600 + m.clock().wall().minute * 60 + m.clock().wall().second);
        // The BIOS reset flag, with the value that asks for a warm start. It is read back after
        // the sleep, just before the restart.
        m.mem().write16({0x0040, 0x0072}, 0x1234);
        if (starts == 1) {
            m.sleep(5s);
            EXPECT_EQ(m.mem().read16({0x0040, 0x0072}), 0x1234);
            // Leaves the program by exception; the run then builds a new machine and calls `start`
            // again, so `starts` tells the two passes apart.
            throw pc::RestartRequest{};
        }
        EXPECT_EQ(m.clock().now(), 0s);  // a fresh machine
        return 7;
    };
    EXPECT_EQ(run_script("wait 100", d.path, start), 7);
    ASSERT_EQ(starts, 2);
    // The new machine's own clock starts at 0, but its time of day goes on from the old one, which
    // had slept 5 s.
    EXPECT_EQ(seconds_at_start[1] - seconds_at_start[0], 5);
}

TEST(Run, AnErrorInTheProgramIsReportedNotThrown) {
    TempDir d;
    std::string err;
    // The return type has to be written out: a body that only throws would be taken as returning
    // void and would not fit Start.
    auto start = [](pc::Machine&, std::string_view) -> int { throw std::runtime_error("disk on fire"); };
    EXPECT_EQ(run_script("", d.path, start, &err), kExitFailure);
    EXPECT_EQ(err, "test: disk on fire\n");
}

// The whole command line, as a program's main gets it.
int run_args(std::vector<std::string> args, std::string& out, std::string& err, const Start& start) {
    // Holds pointers into `name` and `args`, so both must outlive the call to run().
    std::vector<char*> argv;
    std::string name = "test";
    argv.push_back(name.data());
    for (auto& a : args) argv.push_back(a.data());
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    const int status = run(int(argv.size()), argv.data(), "TEST", start);
    // Fetching the text also ends the capture; the next call could not start a new one otherwise.
    out = ::testing::internal::GetCapturedStdout();
    err = ::testing::internal::GetCapturedStderr();
    return status;
}

TEST(Run, CommandLineErrorsHelpAndVersion) {
    TempDir d;
    const fs::path bad = d.path / "bad.txt";
    std::ofstream(bad) << "wait 1\n\nkey Hyper\n";
    int started = 0;
    auto start = [&](pc::Machine&, std::string_view) {
        ++started;
        return 0;
    };
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out_has, err_has;
    };
    const Case cases[] = {
        {{"--bogus"}, kExitUsage, "", "test: unknown option '--bogus'\nusage: test [options]"},
        {{"--scale", "0"}, kExitUsage, "", "test: --scale: expected a whole number"},
        {{"--script", bad.string()}, kExitUsage, "", "test: " + bad.string() + ": line 3: unknown key 'Hyper'\n"},
        {{"--script", (d.path / "missing.txt").string()}, kExitUsage, "",
         "test: cannot read script " + (d.path / "missing.txt").string() + ": No such file or directory\n"},
        {{"--script", d.path.string()}, kExitUsage, "", ": Is a directory\n"},
        {{"--printer", (d.path / "no" / "LPT1.PRN").string()}, kExitUsage, "",
         "test: --printer: cannot write '" + (d.path / "no" / "LPT1.PRN").string() + "': No such file or directory\n"},
        {{"--help"}, 0, "usage: test [options] [-- command tail]\n", ""},
        {{"--version"}, 0, "test 1.0.0\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        std::string out, err;
        EXPECT_EQ(run_args(c.args, out, err, start), c.status);
        EXPECT_NE(out.find(c.out_has), std::string::npos) << out;
        EXPECT_NE(err.find(c.err_has), std::string::npos) << err;
        // An empty text is found in any string, so the search above proves nothing for these rows
        // and stderr is checked by itself.
        if (c.err_has.empty()) {
            EXPECT_EQ(err, "");
        }
    }
    // Bad options, unreadable scripts and unwritable output paths are all found before the program
    // is started, as --help and --version are dealt with.
    EXPECT_EQ(started, 0);  // nothing ran
}

TEST(Run, AScriptRunsHeadlessOnTheVirtualClock) {
    TempDir d;
    const fs::path script = d.path / "s.txt";
    std::ofstream(script) << "wait 30\n";
    std::string out, err, tail;
    bool virtual_clock = false;
    pc::Micros ended{0};
    auto start = [&](pc::Machine& m, std::string_view t) {
        tail = std::string(t);
        virtual_clock = m.clock().is_virtual();
        while (!m.close_requested()) m.poll(10ms);
        ended = m.clock().now();
        return 5;
    };
    // --script alone is enough to get the virtual clock; --headless is not given. The script
    // succeeds, so the program's own 5 is the exit status.
    EXPECT_EQ(run_args({"--script", script.string(), "--", "A", "B"}, out, err, start), 5);
    EXPECT_TRUE(virtual_clock);
    EXPECT_EQ(tail, " A B");
    // The program looks for the close only every 10 ms and may end a little after 30 s, hence no
    // exact time.
    EXPECT_GE(ended, 30s);
    EXPECT_EQ(err, "");
}

TEST(Run, OnlyARealVideoDriverIsAWindow) {
    for (const char* name : {"x11", "wayland", "KMSDRM", "windows", "cocoa"}) EXPECT_TRUE(is_real_video_driver(name)) << name;
    // An empty name and a capitalised spelling count as no window either.
    for (const char* name : {"offscreen", "dummy", "evdev", "Offscreen", ""}) EXPECT_FALSE(is_real_video_driver(name)) << name;
}

// pcdemo run from a directory of the user's: every path given is taken from there.
TEST(Run, PathsAreTakenFromTheDirectoryTheCommandRunsIn) {
    const fs::path exe = fs::path(KV_BINARY_DIR) / "pcdemo";
    if (!fs::exists(exe)) GTEST_SKIP() << "pcdemo is not built";
    TempDir d;
    // Both directories must exist before the start: --dir takes only an existing one, and an
    // output path that can't be written is refused.
    fs::create_directories(d.path / "shots");
    fs::create_directories(d.path / "disk");
    std::ofstream(d.path / "demo.txt") << "wait-text 1 3 \"PCDEMO\"\nscreenshot shots/s.png\ndump-screen s.txt\nkey Enter\n";
    // The cd takes effect only in the shell that std::system starts, so the test's own working
    // directory stays as it was. The paths inside the script are relative too.
    const std::string cmd = "cd " + d.path.string() + " && " + exe.string() +
                            " --script demo.txt --dir disk --printer out.prn --dump-at-exit shots/end 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    for (const char* f : {"shots/s.png", "s.txt", "shots/end.png", "shots/end-screen.txt"})
        EXPECT_TRUE(fs::exists(d.path / f)) << f;
}

// pcdemo through its command line, twice: the same screenshot and dump.
TEST(Run, PcdemoGivesTheSameFilesOnEveryRun) {
    const fs::path exe = fs::path(KV_BINARY_DIR) / "pcdemo";
    if (!fs::exists(exe)) GTEST_SKIP() << "pcdemo is not built";
    TempDir d;
    std::vector<std::string> pngs, dumps;
    for (int run = 0; run < 2; ++run) {
        const fs::path script = d.path / "demo.txt";
        std::ofstream(script) << "wait-text 1 3 \"PCDEMO\"\nwait 1\nscreenshot " << (d.path / "s.png").string()
                              << "\ndump-screen " << (d.path / "s.txt").string() << "\nkey Enter\n";
        const std::string cmd = exe.string() + " --script " + script.string() + " 2>&1";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        // Both runs write to the same names, so the contents are kept in memory before the next
        // run replaces them.
        pngs.push_back(read_file(d.path / "s.png"));
        dumps.push_back(read_file(d.path / "s.txt"));
    }
    EXPECT_FALSE(pngs[0].empty());
    EXPECT_EQ(pngs[0], pngs[1]);
    // Equal dumps alone could both be empty; the name shows that the program's screen was really
    // there.
    EXPECT_NE(dumps[0].find("PCDEMO"), std::string::npos);
    EXPECT_EQ(dumps[0], dumps[1]);
}

}  // namespace
}  // namespace boot
