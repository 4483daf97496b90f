/*
 * Tests setting_line, which builds one equate line with fixed columns, and AISET, which puts that
 * line into a .VTM settings file and keeps the previous contents in a .BAK file beside it. The
 * AISET tests prepare files in the program's directory, call AISET with the bare name APP and
 * compare whole files byte for byte, so line ends and trailing blanks count. The later tests cover
 * a missing settings file, where an existing backup becomes the source, and a backup that cannot
 * be written.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "framework/core/record_helpers.h"
#include "framework/core/vtm.h"
#include "framework/program_fixture.h"

namespace fw::test {
namespace {

const std::string kColor12 = "V_COLOR       equate( '12' )\r\n";

class AisetTest : public ::testing::Test {
protected:
    std::filesystem::path at(const char* name) const { return p.dir() / name; }
    // Binary mode keeps the CR LF pairs as given. The stream is a temporary, closed at the end of
    // the statement, so the bytes are in the file before AISET opens it.
    void write(const char* name, const std::string& bytes) const {
        std::ofstream(at(name), std::ios::binary) << bytes;
    }
    // Returns no value for a missing file or a directory, which keeps "not there" distinct from an
    // empty file.
    std::optional<std::string> read(const char* name) const {
        if (!std::filesystem::is_regular_file(at(name))) return std::nullopt;
        std::ifstream f(at(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }

    Program p;
};

TEST_F(AisetTest, TheSettingLine) {
    EXPECT_EQ(setting_line("COLOR", "12"), "V_COLOR       equate( '12' )");
    EXPECT_EQ(setting_line("PALETT", "abc"), "V_PALETT      equate( 'abc' )");
    EXPECT_EQ(setting_line("PALETTE", "abcd"), "V_PALETT      equate( 'abc' )");  // cut at 6 and 3
    EXPECT_EQ(setting_line("", ""), "V_            equate( '' )");
    // V_ and six letters make 8 characters, blanks fill up to 14, and equate( 'abc' ) adds 15.
    // With label and value cut, no line gets longer than this.
    EXPECT_EQ(setting_line("PALETT", "abc").size(), 29u);
    EXPECT_EQ(setting_line("X", "1").find("equate("), 14u);  // column 15
}

TEST_F(AisetTest, Rewrites) {
    struct Case {
        const char* name;
        std::string before;
        const char* label;
        const char* value;
        std::string after;
    };
    // The label matches anywhere in a line and in either case, so COLOR also replaces V_COLORS and
    // a comment that mentions the color. The cut comes before the search: COLORSET becomes COLORS,
    // which V_COLORSET contains and V_COLOR does not. A last line without a line end gains one.
    const Case cases[] = {
        {"no line with the label: appended", "V_FONT        equate( '5' )\r\n", "COLOR", "12",
         "V_FONT        equate( '5' )\r\n" + kColor12},
        {"a line with another value: replaced", "V_COLOR       equate( '7' )\r\n", "COLOR", "12", kColor12},
        {"lower case matches", "v_color equ 3\r\n", "COLOR", "12", kColor12},
        {"other lines kept in order, without trailing blanks",
         "; settings   \r\nV_FONT  equate( '5' )\r\nV_COLOR equate( '1' )\r\n\r\nlast", "COLOR", "12",
         "; settings\r\nV_FONT  equate( '5' )\r\n" + kColor12 + "\r\nlast\r\n"},
        {"every matching line replaced", "V_COLOR equate( '1' )\r\nX\r\nV_COLOR equate( '2' )\r\n", "COLOR", "12",
         kColor12 + "X\r\n" + kColor12},
        {"a label inside a word, or in a comment", "V_COLORS equate( '1' )\r\n; the color\r\n", "COLOR", "12",
         kColor12 + kColor12},
        {"an all-blank label matches nothing", "V_COLOR equate( '1' )\r\n", "      ", "12",
         "V_COLOR equate( '1' )\r\nV_            equate( '12' )\r\n"},
        {"label and value cut at 6 and 3", "V_COLOR equate( '1' )\r\nV_COLORSET equate( '2' )\r\n", "COLORSET",
         "1234", "V_COLOR equate( '1' )\r\nV_COLORS      equate( '123' )\r\n"},
        {"an empty file", "", "COLOR", "12", kColor12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write("APP.VTM", c.before);
        AISET(*p.vtm, "APP", c.label, c.value);
        EXPECT_EQ(read("APP.VTM"), c.after);
        // The backup is an exact copy, including the trailing blanks that the rewritten file
        // loses.
        EXPECT_EQ(read("APP.BAK"), c.before);
    }
}

TEST_F(AisetTest, TheBackupIsOverwrittenOnEveryCall) {
    write("APP.VTM", "V_FONT equate( '5' )\r\n");
    AISET(*p.vtm, "APP", "COLOR", "12");
    // The second call backs up the result of the first, so the backup goes back one call only and
    // the file from before both calls is gone.
    AISET(*p.vtm, "APP", "COLOR", "3");
    EXPECT_EQ(read("APP.BAK"), "V_FONT equate( '5' )\r\n" + kColor12);
    EXPECT_EQ(read("APP.VTM"), "V_FONT equate( '5' )\r\nV_COLOR       equate( '3' )\r\n");
}

TEST_F(AisetTest, WithoutSettingsOrBackupTheFileHoldsOnlyTheSetting) {
    AISET(*p.vtm, "APP", "COLOR", "12");
    EXPECT_EQ(read("APP.VTM"), kColor12);
    EXPECT_EQ(read("APP.BAK"), std::nullopt);
}

TEST_F(AisetTest, WithoutSettingsAnOlderBackupIsTheSource) {
    write("APP.BAK", "V_FONT equate( '5' )\r\nV_COLOR equate( '1' )\r\n");
    AISET(*p.vtm, "APP", "COLOR", "12");
    EXPECT_EQ(read("APP.VTM"), "V_FONT equate( '5' )\r\n" + kColor12);
    EXPECT_EQ(read("APP.BAK"), "V_FONT equate( '5' )\r\nV_COLOR equate( '1' )\r\n");
}

TEST_F(AisetTest, ABackupThatCannotBeWrittenLeavesBothFilesAsTheyWere) {
    write("APP.VTM", "V_COLOR equate( '1' )\r\n");
    // A directory that occupies the backup's name makes writing the backup fail. AISET then gives
    // up before it touches the settings, and the error code is still set when it returns.
    std::filesystem::create_directory(at("APP.BAK"));
    AISET(*p.vtm, "APP", "COLOR", "12");
    EXPECT_EQ(read("APP.VTM"), "V_COLOR equate( '1' )\r\n");
    EXPECT_TRUE(std::filesystem::is_directory(at("APP.BAK")));
    EXPECT_NE(p.rt->errorcode(), 0);
    EXPECT_NE(p.rt->errorcode(), 2);
}

}  // namespace
}  // namespace fw::test
