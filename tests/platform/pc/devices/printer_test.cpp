/*
 * Checks the printer both through its own open, write and close calls and through interrupt 17h,
 * by comparing the host file with the bytes sent. Each test builds a Machine whose printer writes
 * to LPT1.PRN in a directory made for that test. Openings are counted, and a close makes the bytes
 * written so far visible in the file, which is why the tests close before they read.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/pc/devices/printer.h"
#include "platform/pc/machine.h"

namespace pc {
namespace {

namespace fs = std::filesystem;

class PrinterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The directory carries the test's name, so tests running side by side do not share a
        // file. Clearing it first removes what an interrupted run left, which would otherwise be
        // appended to.
        dir_ = fs::temp_directory_path() /
               ("kv_printer_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    Config config() const {
        Config c;
        c.clock = ClockMode::virtual_;
        c.printer = dir_ / "LPT1.PRN";
        return c;
    }
    std::string printed() const {
        // Binary mode, so that carriage returns and line feeds are compared as they were written.
        std::ifstream in(dir_ / "LPT1.PRN", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    fs::path dir_;
};

TEST_F(PrinterTest, BytesGoOutUnchangedAndAreAppendedAcrossOpenings) {
    std::string all;
    // Each byte value once, so a translated line end or a stop at a control character would show.
    for (int i = 0; i < 256; ++i) all.push_back(char(i));
    {
        Machine m(config());
        Printer& p = m.printer();
        ASSERT_TRUE(p.open());
        ASSERT_TRUE(p.write(all));
        p.close();
        EXPECT_EQ(printed(), all) << "flushed on close";
        ASSERT_TRUE(p.open());
        ASSERT_TRUE(p.write("\r\n\x0C"));
        p.close();
    }
    // The first machine is gone by now; a second one on the same file must append to it and not
    // start it afresh.
    Machine again(config());
    ASSERT_TRUE(again.printer().open());
    ASSERT_TRUE(again.printer().write("next"));
    again.printer().close();
    EXPECT_EQ(printed(), all + "\r\n\x0C" + "next");
}

TEST_F(PrinterTest, TwoOpeningsShareTheFileUntilTheLastCloses) {
    Machine m(config());
    Printer& p = m.printer();
    ASSERT_TRUE(p.open());
    ASSERT_TRUE(p.open());
    p.write("ab");
    // The count falls from 2 to 1: the bytes reach the file, but the printer stays open for the
    // other user.
    p.close();
    EXPECT_EQ(printed(), "ab");
    EXPECT_TRUE(p.is_open());
    p.write("c");
    p.close();
    EXPECT_FALSE(p.is_open());
    EXPECT_EQ(printed(), "abc");
    p.close();  // one close too many does nothing
    EXPECT_EQ(p.openings(), 0);
}

TEST_F(PrinterTest, AFileThatCannotBeOpenedIsReported) {
    Config c = config();
    // The parent directory does not exist, so the host file cannot be created.
    c.printer = dir_ / "no such dir" / "LPT1.PRN";
    Machine m(c);
    EXPECT_FALSE(m.printer().open());
    EXPECT_NE(m.printer().error().find("LPT1.PRN"), std::string::npos);
    EXPECT_EQ(m.printer().openings(), 0);
    Regs r;
    // AH = 0 prints the character in AL, here 'A'. The failure then has to show in the status
    // returned in AH.
    r.ax.x = 0x0041;
    m.interrupt(0x17, r);
    EXPECT_EQ(r.ax.h() & Printer::kStatusIoError, Printer::kStatusIoError);
}

TEST_F(PrinterTest, Int17PrintsAndReportsSelectedNotBusy) {
    Machine m(config());
    for (char ch : std::string("OK\r\n")) {
        Regs r;
        // The cast to an unsigned byte keeps a character above 7Fh from sign-extending into AH and
        // changing the function number.
        r.ax.x = std::uint16_t(0x0000 | std::uint8_t(ch));
        m.interrupt(0x17, r);
        // 90h is 80h, not busy, plus 10h, selected.
        EXPECT_EQ(r.ax.h(), 0x90);
    }
    EXPECT_EQ(printed(), "OK\r\n") << "each character reaches the file at once";
    Regs r;
    r.ax.x = 0x0200;
    m.interrupt(0x17, r);
    EXPECT_EQ(r.ax.h(), 0x90);
    r.ax.x = 0x0041;
    r.dx.x = 1;  // LPT2: not fitted
    m.interrupt(0x17, r);
    // For a printer that is not fitted, AX comes back as it went in and nothing is printed.
    EXPECT_EQ(r.ax.x, 0x0041);
    EXPECT_EQ(printed(), "OK\r\n");
}

}  // namespace
}  // namespace pc
