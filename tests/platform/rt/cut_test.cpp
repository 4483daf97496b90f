// Data files cut at any byte: ADD, PUT and DELETE run once under the cut-point harness, and every
// disk that a cut could leave opens without an error and reads back the records exactly as they
// were before the operation or exactly as after it; after a cut that came once the operation had
// returned, as after it. The mended file opens again unchanged, with no rollback file left.

#include <functional>
#include <optional>

#include "files_fixture.h"
#include "platform/pc/dos/disk_cut.h"
#include "platform/rt/errors.h"

namespace rt::test {
namespace {

using Bytes = std::vector<std::uint8_t>;
using pc::test::DiskHistory;
using pc::test::DiskImage;

// What a file reads back: the OPEN's error, then the live records in record order, by number.
struct Contents {
    int error = 0;
    std::vector<std::pair<std::int32_t, Bytes>> records;
    friend bool operator==(const Contents&, const Contents&) = default;
};

std::ostream& operator<<(std::ostream& os, const Contents& c) {
    os << "error " << c.error << ":";
    for (const auto& [n, r] : c.records) os << " " << n << "=[" << std::string(r.begin(), r.end()) << "]";
    return os;
}

Contents contents_of(const std::filesystem::path& dir, const FileDecl& decl) {
    Program p(dir);
    DataFile f(p.files, decl);
    f.open();
    Contents c{p.error(), {}};
    if (!f.is_open()) return c;
    f.set();
    for (f.next(); p.error() == 0; f.next()) {
        const auto b = f.record().bytes();
        c.records.emplace_back(f.pointer(), Bytes(b.begin(), b.end()));
    }
    return c;
}

void fill(DataFile& f, const std::string& name, int seq) {
    f.record().clear();
    if (f.field("COL:PALETTE")) f.field("COL:PALETTE").assign(name);
    if (f.field("COL:TEXT1")) f.field("COL:TEXT1").assign(name + " text");
    if (f.field("NUM:NAME")) f.field("NUM:NAME").assign(name);
    if (f.field("NUM:SEQ")) f.field("NUM:SEQ").assign(double(seq));
}

// The file an operation starts from: made and filled with `n` records, then closed.
void make_file(const std::filesystem::path& dir, const FileDecl& decl, int n) {
    Program p(dir);
    DataFile f(p.files, decl);
    if (decl.keys.empty()) {
        spill(dir / "COLOR.DAT", {});
        f.open();
    } else {
        f.create();
    }
    ASSERT_EQ(p.error(), 0);
    for (int i = 1; i <= n; ++i) {
        fill(f, "record " + std::to_string(i), 10 - i);
        f.add();
        ASSERT_EQ(p.error(), 0);
    }
}

struct Case {
    const char* what;
    FileDecl decl;
    int records;                        // in the file it starts from
    std::function<void(DataFile&)> op;  // on the open file
};

void add(DataFile& f) {
    fill(f, "added", 4);
    f.add();
}
void put_1(DataFile& f) {
    f.get(1);
    fill(f, "changed", 1);
    f.put();
}
void delete_2(DataFile& f) {
    f.get(2);
    f.erase();
}

class CutTest : public FilesTest {
protected:
    std::filesystem::path cut_dir() const { return dir.parent_path() / (dir.filename().string() + "_cut"); }
    ~CutTest() override { std::filesystem::remove_all(cut_dir()); }

    // Every disk that a cut of `op` could leave, with the contents before and after it.
    struct Run {
        Contents before, after;
        std::vector<DiskHistory::Cut> cuts;
    };
    Run run(const Case& c) {
        Run r;
        make_file(dir, c.decl, c.records);
        r.before = contents_of(dir, c.decl);
        {
            Program p(dir);
            DataFile f(p.files, c.decl);
            f.open();
            DiskHistory history(p.m.dos(), dir);
            c.op(f);
            EXPECT_EQ(p.error(), 0);
            r.cuts = history.cuts();
        }
        r.after = contents_of(dir, c.decl);
        return r;
    }

    // The disk of `cut` opens without an error and with `allowed` contents, leaves no rollback
    // file, and opens again unchanged.
    void check(const DiskHistory::Cut& cut, const FileDecl& decl, const std::vector<Contents>& allowed) {
        SCOPED_TRACE(cut.where);
        pc::test::write_image(cut_dir(), cut.image);
        const Contents first = contents_of(cut_dir(), decl);
        EXPECT_EQ(first.error, 0);
        EXPECT_TRUE(std::find(allowed.begin(), allowed.end(), first) != allowed.end()) << first;
        const DiskImage mended = pc::test::read_image(cut_dir());
        EXPECT_FALSE(mended.contains("COLOR.$RB") || mended.contains("NUMBERS.$RB"));
        EXPECT_EQ(contents_of(cut_dir(), decl), first);
        EXPECT_EQ(pc::test::read_image(cut_dir()), mended);
    }
};

TEST_F(CutTest, EveryCutOfAnOperationReadsBackAsBeforeOrAfterIt) {
    const Case cases[] = {
        {"ADD to a file of zero bytes", color_decl(), 0, add},
        {"ADD to a file with records", color_decl(), 2, add},
        {"PUT", color_decl(), 2, put_1},
        {"DELETE", color_decl(), 2, delete_2},
        {"ADD to a keyed file", numbered_decl(), 3, add},
        {"PUT in a keyed file", numbered_decl(), 3, put_1},
        {"DELETE in a keyed file", numbered_decl(), 3, delete_2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        const Run r = run(c);
        ASSERT_EQ(r.before.error, 0);
        ASSERT_NE(r.before, r.after);
        for (const auto& cut : r.cuts) {
            check(cut, c.decl, cut.finished ? std::vector{r.after} : std::vector{r.before, r.after});
            if (HasFailure()) return;
        }
    }
}

// OPEN's mending is itself cut anywhere: the next OPEN finishes it.
TEST_F(CutTest, ACutWhileOpenMendsAFileIsMendedByTheNextOpen) {
    const Run put = run({"PUT", color_decl(), 2, put_1});
    const auto torn = std::find_if(put.cuts.begin(), put.cuts.end(), [](const DiskHistory::Cut& c) {
        return c.where.find("write COLOR.DAT @33 86) after 40 bytes") != std::string::npos &&
               c.image.contains("COLOR.$RB");
    });
    ASSERT_NE(torn, put.cuts.end());
    const auto mend_dir = dir.parent_path() / (dir.filename().string() + "_mend");
    pc::test::write_image(mend_dir, torn->image);
    std::vector<DiskHistory::Cut> cuts;
    {
        Program p(mend_dir);
        DataFile f(p.files, color_decl());
        DiskHistory history(p.m.dos(), mend_dir);
        f.open();
        ASSERT_EQ(p.error(), 0);
        EXPECT_GE(history.commits(), 1u);
        cuts = history.cuts();
    }
    std::filesystem::remove_all(mend_dir);
    for (const auto& cut : cuts) {
        check(cut, color_decl(), {put.before});
        if (HasFailure()) return;
    }
}

// Leftovers that a cut cannot leave: a rollback file that is not this file's, or that does not fit
// what the data file holds, is reported with 36 and nothing is written to either; one that
// cannot be read is reported with the DOS error. A torn one goes, as its write never began.
TEST_F(CutTest, ARollbackFileThatIsNotThisFilesIsReportedAndNeverApplied) {
    const Run put = run({"PUT", color_decl(), 2, put_1});
    const Bytes start = put.cuts.front().image.at("COLOR.DAT");
    const auto ready = std::find_if(put.cuts.begin(), put.cuts.end(), [&](const DiskHistory::Cut& c) {
        return c.image.contains("COLOR.$RB") && c.image.at("COLOR.$RB").size() == 32 + 2 * 87 + 4 &&
               c.image.at("COLOR.DAT") == start;
    });
    ASSERT_NE(ready, put.cuts.end()) << "the rollback file committed, the slot not yet written";
    const Bytes rb = ready->image.at("COLOR.$RB");
    const Bytes data = ready->image.at("COLOR.DAT");
    ASSERT_EQ(rb.size(), 32u + 2 * 87 + 4);

    auto resealed = [](Bytes b) {
        const auto crc = datafile::crc32(std::span<const std::uint8_t>(b).first(b.size() - 4));
        for (int i = 0; i < 4; ++i) b[b.size() - 4 + std::size_t(i)] = std::uint8_t(crc >> (8 * i));
        return b;
    };
    auto changed = [&](std::size_t at, std::string_view bytes) {
        Bytes b = rb;
        std::copy(bytes.begin(), bytes.end(), b.begin() + std::ptrdiff_t(at));
        return resealed(b);
    };
    Bytes other_data = data;  // record 1 is neither what it was nor what the PUT writes
    other_data[33 + 20] = 'Z';
    const auto crc = datafile::crc32(std::span<const std::uint8_t>(other_data).subspan(33, 82));
    for (int i = 0; i < 4; ++i) other_data[33 + 82 + std::size_t(i)] = std::uint8_t(crc >> (8 * i));
    const std::string text = "Name,Colour\r\n";

    struct Leftover {
        const char* what;
        Bytes rb, data;
        int error;
    };
    const Leftover cases[] = {
        {"another file's", changed(8, std::string("COLOR.ABC\0\0\0", 12)), data, err::invalid_data_file},
        {"another record length", changed(20, "\x53"), data, err::invalid_data_file},
        {"a record past the end", changed(24, "\x09"), data, err::invalid_data_file},
        {"a record number below 1", changed(24, std::string("\xFF\xFF\xFF\xFF", 4)), data, err::invalid_data_file},
        {"a record that is neither", rb, other_data, err::invalid_data_file},
        {"not a rollback file", {text.begin(), text.end()}, data, err::invalid_data_file},
        {"longer than its slots", [&] {
             Bytes b = rb;
             b.push_back(0);
             return b;
         }(), data, err::invalid_data_file},
    };
    const auto there = dir.parent_path() / (dir.filename().string() + "_left");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DiskImage image{{"COLOR.DAT", c.data}, {"COLOR.$RB", c.rb}};
        pc::test::write_image(there, image);
        EXPECT_EQ(contents_of(there, color_decl()).error, c.error);
        EXPECT_EQ(pc::test::read_image(there), image);
    }

    // A torn one goes, and the file opens as it was.
    pc::test::write_image(there, {{"COLOR.DAT", data}, {"COLOR.$RB", Bytes(rb.begin(), rb.begin() + 100)}});
    EXPECT_EQ(contents_of(there, color_decl()), put.before);
    EXPECT_EQ(pc::test::read_image(there), (DiskImage{{"COLOR.DAT", data}}));

    // One that cannot be read.
    pc::test::write_image(there, {{"COLOR.DAT", data}});
    std::filesystem::create_directory(there / "COLOR.$RB");
    EXPECT_EQ(contents_of(there, color_decl()).error, err::access_denied);
    EXPECT_EQ(pc::test::read_image(there), (DiskImage{{"COLOR.DAT", data}}));

    // CREATE makes a new file that no rollback file of the old one is ever applied to.
    pc::test::write_image(there, ready->image);
    {
        Program p(there);
        DataFile f(p.files, color_decl());
        f.create();
        EXPECT_EQ(p.error(), 0);
        EXPECT_EQ(f.records(), 0);
    }
    EXPECT_FALSE(pc::test::read_image(there).contains("COLOR.$RB"));
    std::filesystem::remove_all(there);
}

}  // namespace
}  // namespace rt::test
