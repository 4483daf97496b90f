// DOS text files: the look-ahead EOF, long and unterminated lines, COPY, CREATE and ADD.

#include "files_fixture.h"
#include "platform/rt/errors.h"
#include "platform/rt/textfile.h"

namespace rt::test {
namespace {

class TextFileTest : public FilesTest {
protected:
    // The text goes to disk byte for byte, without passing through TextFile, so a case controls
    // its own line ends and Ctrl-Z.
    void write(const std::string& name, const std::string& text) {
        spill(path(name), std::vector<std::uint8_t>(text.begin(), text.end()));
    }
    std::string read(const std::string& name) {
        const auto b = slurp(path(name));
        return {b.begin(), b.end()};
    }
    // Every line NEXT gives, clipped, until EOF.
    std::vector<std::string> lines(TextFile& t) {
        std::vector<std::string> out;
        // EOF is asked before each NEXT, so an empty file gives an empty list without a single
        // read.
        while (!t.eof()) {
            t.next();
            out.push_back(std::string(t.line().clip()));
        }
        return out;
    }
    using V = std::vector<std::string>;
};

TEST_F(TextFileTest, EofLooksAheadOverEveryShapeOfLine) {
    // 132 characters before the line end: the expected line is the first 128, and "REST" must be
    // dropped rather than come back as a line of its own.
    const std::string long_line = std::string(128, 'x') + "REST";
    struct Case {
        const char* what;
        std::string text;
        V lines;
    };
    const Case cases[] = {
        {"plain", "one\r\ntwo\r\n", {"one", "two"}},
        {"no CR LF on the last line", "one\r\ntwo", {"one", "two"}},
        {"empty lines", "\r\n\r\nthree\r\n", {"", "", "three"}},
        {"empty file", "", {}},
        {"a line of 132 characters", long_line + "\r\nnext\r\n", {std::string(128, 'x'), "next"}},
        {"Ctrl-Z ends the file", "one\r\n\x1Atwo\r\n", {"one"}},
        {"a lone LF", "one\ntwo\r\n", {"one", "two"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write("APP.VTM", c.text);
        TextFile t(prog->files);
        t.name() = "APP.VTM";
        t.open();
        ASSERT_EQ(error(), 0);
        EXPECT_EQ(lines(t), c.lines);
        EXPECT_TRUE(t.eof());
        // SET goes back to the start of the file, so EOF holds again only where there was no line
        // to read at all.
        t.set();
        EXPECT_EQ(t.eof(), c.lines.empty());
        t.close();
    }
}

TEST_F(TextFileTest, AMissingFileFailsToOpenAndIsAtItsEndAtOnce) {
    TextFile t(prog->files);
    t.name() = "NONE.VTM";
    EXPECT_TRUE(t.eof());
    t.open();
    EXPECT_EQ(error(), err::file_not_found);
    EXPECT_TRUE(t.eof());
    // The failed copy must not leave an empty destination behind, which the check on NONE.BAK
    // shows.
    t.copy("NONE.BAK");
    EXPECT_EQ(error(), err::file_not_found);
    EXPECT_FALSE(std::filesystem::exists(path("NONE.BAK")));
}

TEST_F(TextFileTest, CopyOverwritesAndCreateAddWritesClippedLines) {
    write("APP.VTM", "V_COLOR       equate( '12' )\r\n");
    // Longer than the new content, so a copy that overwrote without truncating would leave a
    // visible tail.
    write("APP.BAK", "an older backup that is longer than the copy\r\n");
    TextFile vtm(prog->files), bak(prog->files);
    // The extension is in lower case here but in upper case on disk, so the names must match
    // regardless of case.
    vtm.name() = "APP.vtm";
    bak.name() = "APP.bak";
    vtm.copy("APP.bak");
    EXPECT_EQ(error(), 0);
    EXPECT_EQ(read("APP.BAK"), "V_COLOR       equate( '12' )\r\n");

    // AISET's course: the backup is read while the settings file is written anew.
    bak.open();
    // CREATE empties APP.VTM, so from here the old settings exist only in the backup; the copy has
    // to come first.
    vtm.create();
    while (!bak.eof()) {
        bak.next();
        vtm.line() = bak.line();
        vtm.add();
    }
    // The trailing blanks are missing from the expected file, because ADD writes the line clipped.
    vtm.line() = "V_MODE        equate( '3' )   ";
    vtm.add();
    bak.close();
    vtm.close();
    EXPECT_EQ(read("APP.VTM"), "V_COLOR       equate( '12' )\r\nV_MODE        equate( '3' )\r\n");
}

}  // namespace
}  // namespace rt::test
