// Data files: the record round trip, errors that refuse a file and leave it as it was, sharing
// between programs, writes cut short, and keys.

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include "files_fixture.h"
#include "platform/rt/errors.h"

namespace rt::test {
namespace {

class DataFileTest : public FilesTest {
protected:
    DataFile& color() {
        if (!color_) color_ = std::make_unique<DataFile>(prog->files, color_decl());
        return *color_;
    }
    void touch(const std::string& name) { spill(path(name), {}); }
    std::unique_ptr<DataFile> color_;
};

TEST_F(DataFileTest, AnEmptyFileHasNoRecord1AndAddMakesIt) {
    touch("COLOR.DAT");
    auto& f = color();
    f.open();
    ASSERT_EQ(error(), 0);
    EXPECT_EQ(error_text(error()), "");
    EXPECT_EQ(f.records(), 0);
    EXPECT_EQ(f.pointer(), 0);

    f.field("COL:PALETTE").assign("Sunset");
    const auto before = std::vector<std::uint8_t>(f.record().bytes().begin(), f.record().bytes().end());
    f.get(1);
    EXPECT_NE(error(), 0);
    EXPECT_FALSE(error_text(error()).empty());
    EXPECT_TRUE(std::equal(before.begin(), before.end(), f.record().bytes().begin()));  // buffer kept

    f.add();
    EXPECT_EQ(error(), 0);
    EXPECT_EQ(f.pointer(), 1);
    EXPECT_EQ(f.records(), 1);
    f.close();

    // Read back by a fresh program.
    prog = std::make_unique<Program>(dir);
    color_.reset();
    color().open();
    color().get(1);
    ASSERT_EQ(error(), 0);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), color().record().bytes().begin()));
}

TEST_F(DataFileTest, PutRewritesAndDeleteRemovesButKeepsNumbers) {
    touch("COLOR.DAT");
    auto& f = color();
    f.open();
    for (const char* name : {"ONE", "TWO", "THREE"}) {
        f.field("COL:PALETTE").assign(name);
        f.add();
    }
    f.get(2);
    f.field("COL:TEXT1").assign("changed");
    f.put();
    EXPECT_EQ(error(), 0);
    f.get(2);
    f.erase();
    EXPECT_EQ(error(), 0);
    EXPECT_EQ(f.pointer(), 0);
    EXPECT_EQ(f.records(), 2);
    f.get(2);
    EXPECT_EQ(error(), err::record_not_found);
    f.get(3);
    EXPECT_EQ(f.field("COL:PALETTE").text(), "THREE   ");
    // ADD then DELETE leaves the count as it was.
    f.add();
    f.erase();
    EXPECT_EQ(f.records(), 2);
    // PUT with no current record is refused.
    f.put();
    EXPECT_EQ(error(), err::record_not_available);

    f.set();
    std::vector<std::string> seen;
    for (f.next(); error() == 0; f.next()) seen.push_back(std::string(clip(f.field("COL:PALETTE").text())));
    EXPECT_EQ(seen, (std::vector<std::string>{"ONE", "THREE"}));
}

TEST_F(DataFileTest, OpenReportsMissingAndAlreadyOpenFiles) {
    auto& f = color();
    f.open();
    EXPECT_EQ(error(), err::file_not_found);
    EXPECT_EQ(error_text(error()), "FILE NOT FOUND");
    EXPECT_FALSE(f.is_open());
    EXPECT_FALSE(std::filesystem::exists(path("COLOR.DAT")));

    touch("COLOR.DAT");
    f.open();
    EXPECT_EQ(error(), 0);
    f.open();
    EXPECT_EQ(error(), err::file_already_open);
    EXPECT_EQ(error_text(error()), "FILE ALREADY OPEN");
    EXPECT_TRUE(f.is_open());
    EXPECT_EQ(f.name(), "COLOR.dat");
}

// Files that do not fit the declaration: refused with an error, and left byte for byte as they were,
// whatever is tried on them afterwards.
TEST_F(DataFileTest, ADamagedOrForeignFileIsRefusedAndNeverWritten) {
    // A good file of two records to damage.
    touch("COLOR.DAT");
    color().open();
    color().add();
    color().add();
    color().close();
    const auto good = slurp(path("COLOR.DAT"));
    ASSERT_EQ(good.size(), 32u + 2 * 87);

    auto wrong_length = [&] {
        // The same records declared 83 bytes long elsewhere.
        std::vector<std::uint8_t> b = good;
        b[8] = 83;
        return b;
    };
    auto flipped = [&] {
        std::vector<std::uint8_t> b = good;
        b[32 + 87 + 40] ^= 0x01;  // one bit of the second record
        return b;
    };
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        int error;
    };
    auto tail = [&](std::uint8_t status) {
        // Part of a slot that no ADD writes.
        std::vector<std::uint8_t> b = good;
        b.insert(b.end(), {status, 'x', 'y'});
        return b;
    };
    auto header_prefix = [&] {
        std::vector<std::uint8_t> b = wrong_length();
        b.resize(20);
        return b;
    };
    const std::string foreign = "Name,Colour\r\nSunset,1\r\n";
    const Case cases[] = {
        {"foreign header", {foreign.begin(), foreign.end()}, err::invalid_data_file},
        {"the start of another header", header_prefix(), err::invalid_data_file},
        {"wrong record length", wrong_length(), err::invalid_record_declaration},
        {"damaged record", flipped(), err::invalid_data_file},
        {"a tail that is no record's start", tail(0x00), err::invalid_data_file},
        {"a tail of a deleted record", tail(0x5A), err::invalid_data_file},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        spill(path("COLOR.DAT"), c.bytes);
        color_.reset();
        auto& f = color();
        f.open();
        EXPECT_EQ(error(), c.error);
        EXPECT_FALSE(error_text(error()).empty());
        EXPECT_FALSE(f.is_open());
        f.add();
        EXPECT_EQ(error(), err::file_not_open);
        f.get(1);
        f.put();
        f.erase();
        f.build();
        EXPECT_EQ(error(), c.error);
        f.close();
        EXPECT_EQ(slurp(path("COLOR.DAT")), c.bytes);
    }
}

// The torn tail of an ADD: the file opens with the records before it and is cut back to them (to
// zero bytes when the first record's header was not whole).
TEST_F(DataFileTest, ATornTailOpensWithTheRecordsBeforeItAndIsCutOff) {
    touch("COLOR.DAT");
    color().open();
    color().field("COL:PALETTE").assign("FIRST");
    color().add();
    color().add();
    color().close();
    const auto two = slurp(path("COLOR.DAT"));
    ASSERT_EQ(two.size(), 32u + 2 * 87);
    struct Case {
        std::size_t size;
        std::size_t records, size_after;
    } cases[] = {{1, 0, 0}, {31, 0, 0}, {32, 0, 32}, {33, 0, 32}, {32 + 86, 0, 32}, {32 + 87, 1, 119},
                 {32 + 88, 1, 119}, {32 + 2 * 87 - 1, 1, 119}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        spill(path("COLOR.DAT"), {two.begin(), two.begin() + std::ptrdiff_t(c.size)});
        color_.reset();
        color().open();
        EXPECT_EQ(error(), 0);
        EXPECT_EQ(color().records(), std::int32_t(c.records));
        EXPECT_EQ(std::filesystem::file_size(path("COLOR.DAT")), c.size_after);
        color().add();  // goes where the torn one was
        EXPECT_EQ(color().pointer(), std::int32_t(c.records + 1));
        color().close();
        color().open();
        EXPECT_EQ(color().records(), std::int32_t(c.records + 1));
        color().close();
    }
}

// --- sharing -----------------------------------------------------------------------------------------

TEST_F(DataFileTest, ASecondProgramOnTheDirectoryIsRefusedAfterTheFileWait) {
    touch("COLOR.DAT");
    color().open();
    ASSERT_EQ(error(), 0);

    Program other(dir);
    other.files.set_file_wait(60);
    DataFile theirs(other.files, color_decl());
    const auto start = other.m.clock().now();
    theirs.open();
    EXPECT_EQ(other.error(), err::sharing_violation);
    EXPECT_FALSE(theirs.is_open());
    EXPECT_GE(other.m.clock().now() - start, std::chrono::seconds(60));

    color().close();
    theirs.open();
    EXPECT_EQ(other.error(), 0);
}

TEST_F(DataFileTest, ASecondProcessIsRefused) {
    touch("COLOR.DAT");
    color().open();
    ASSERT_EQ(error(), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Program other(dir);
        DataFile theirs(other.files, color_decl());
        theirs.open();
        _exit(other.error());
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), err::sharing_violation);
}

// --- keys ------------------------------------------------------------------------------------------

class KeyedFileTest : public FilesTest {
protected:
    KeyedFileTest() : f(prog->files, numbered_decl()) {
        f.create();
        for (auto [seq, name] : {std::pair{5, "five"}, {7, "seven"}, {2, "two"}}) {
            f.field("NUM:SEQ").assign(double(seq));
            f.field("NUM:NAME").assign(name);
            f.add();
        }
    }
    std::vector<int> in_order(std::string_view key) {
        std::vector<int> seq;
        f.set(key);
        for (f.next(); error() == 0; f.next()) seq.push_back(int(f.field("NUM:SEQ").number()));
        return seq;
    }
    DataFile f;
};

TEST_F(KeyedFileTest, SetAndNextFollowTheKeysOrder) {
    EXPECT_EQ(in_order("NUM:BYSEQ"), (std::vector<int>{7, 5, 2}));  // descending
    EXPECT_EQ(in_order("NUM:BYNAME"), (std::vector<int>{5, 7, 2}));
    f.get(1);
    f.field("NUM:SEQ").assign(9.0);
    f.put();
    EXPECT_EQ(in_order("NUM:BYSEQ"), (std::vector<int>{9, 7, 2}));
}

TEST_F(KeyedFileTest, ADuplicateOfAUniqueKeyIsRefused) {
    f.field("NUM:NAME").assign("seven");
    f.add();
    EXPECT_EQ(error(), err::duplicate_key);
    EXPECT_EQ(f.records(), 3);
    f.get(1);
    f.field("NUM:NAME").assign("two");
    f.put();
    EXPECT_EQ(error(), err::duplicate_key);
    f.get(1);
    EXPECT_EQ(f.field("NUM:NAME").text(), "five      ");
}

TEST_F(KeyedFileTest, AMissingOrStaleKeyFileIsReportedAndBuildMendsIt) {
    f.close();
    const auto key = path("NUMBERS.K01");
    ASSERT_TRUE(std::filesystem::exists(key));
    const auto good = slurp(key);

    std::filesystem::remove(key);
    f.open();
    EXPECT_EQ(error(), err::key_must_be_rebuilt);
    EXPECT_EQ(error_text(error()), "KEY FILE MUST BE REBUILT");
    f.build();
    EXPECT_EQ(error(), 0);
    f.close();
    EXPECT_EQ(slurp(key), good);

    auto stale = good;
    std::swap(stale[stale.size() - 4], stale[stale.size() - 8]);  // two entries out of order
    spill(key, stale);
    f.open();
    EXPECT_EQ(error(), err::key_file_mismatch);
    EXPECT_EQ(error_text(error()), "KEY AND FILE MISMATCH");
    f.build();
    f.close();
    f.open();
    EXPECT_EQ(error(), 0);
    EXPECT_EQ(in_order("NUM:BYSEQ"), (std::vector<int>{7, 5, 2}));
}

}  // namespace
}  // namespace rt::test
