/*
 * Checks DOS file names and paths, from the bare name functions up to calls that touch host files.
 * The first two tests need no machine; the others share a fixture that lays out drive C with links
 * and a secret file outside it, make DOS calls, then inspect the host directories. Errors come in
 * two shapes: the open and create helpers return 0x8000 combined with the DOS error, while raw
 * calls leave the bare error in AX.
 */
#include "dos_fixture.h"
#include "platform/pc/dos/errors.h"
#include "platform/pc/dos/path.h"

namespace pc::test {
namespace {

namespace fs = std::filesystem;

// A name is one to eight characters, then optionally a dot and up to three more: 12345678.123 just
// fits, 123456789 and A.TEXT do not. A trailing dot is accepted, an empty base name is not. The
// second argument admits * and ?, but A+B stays invalid.
TEST(DosNames, EightDotThree) {
    struct Case {
        std::string name;
        bool valid, valid_as_pattern;
    } cases[] = {
        {"A", true, true},          {"KVANTIR.EXE", true, true}, {"12345678.123", true, true},
        {"NAME.", true, true},      {"123456789", false, false}, {"A.TEXT", false, false},
        {"A.B.C", false, false},    {".EXT", false, false},      {"", false, false},
        {"A B", false, false},      {"A+B", false, false},       {"*.*", false, true},
        {"KSL_1G.PCX", true, true}, {"a?c", false, true},        {"x|y", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(valid_83(c.name), c.valid) << c.name;
        EXPECT_EQ(valid_83(c.name, true), c.valid_as_pattern) << c.name;
    }
}

TEST(DosNames, PatternsMatchAsDirectoryEntries) {
    struct Case {
        std::string pattern, name;
        bool match;
    } cases[] = {
        {"*.*", "COLOR.DAT", true}, {"*.*", "README", true},     {"*", "README", true},
        {"*", "COLOR.DAT", false},  {"*.DAT", "color.dat", true}, {"C*.D?T", "COLOR.DAT", true},
        {"?.*", "AB.C", false},     {"??.*", "A.C", true},        {"COLOR.DAT", "COLOR.DAT", true},
        {"CO*R.DAT", "COB.DAT", true},  // what follows a * in its part is ignored
    };
    for (const auto& c : cases)
        EXPECT_EQ(fcb_match(fcb_name(c.pattern), fcb_name(c.name)), c.match) << c.pattern << " " << c.name;
}

class DosPaths : public DosTest {
protected:
    void SetUp() override {
        DosTest::SetUp();
        outside_ = base_ / "outside";
        fs::create_directory(outside_);
        host_file(outside_ / "SECRET.TXT", "secret");
        fs::create_directory(c_ / "SUB");
        fs::create_directory_symlink(outside_, c_ / "LINK");
        fs::create_symlink(outside_ / "SECRET.TXT", c_ / "FILE.LNK");
        fs::create_symlink(c_ / "SUB", c_ / "INSIDE");
        host_file(c_ / "mixed.Txt", "mixed");
    }
    std::vector<std::string> outside_listing() {
        std::vector<std::string> names;
        // The iteration order of a host directory is unspecified, so the names are sorted to make
        // two listings comparable.
        for (const auto& e : fs::directory_iterator(outside_)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    fs::path outside_;
};

TEST_F(DosPaths, NamesMatchHostEntriesWithoutRegardToCase) {
    for (const std::string name : {"MIXED.TXT", "mixed.txt", "c:/Mixed.TXT", "\\MIXED.TXT", "SUB\\..\\MIXED.TXT",
                                   "C:\\.\\SUB\\..\\MIXED.TXT", "INSIDE\\..\\MIXED.TXT"}) {
        const std::uint16_t h = open(name, openmode::kRead);
        ASSERT_LT(h, 0x8000) << name;
        EXPECT_EQ(read(h, 10), "mixed") << name;
        close(h);
    }
    // A link that stays on the drive is followed.
    close(create("INSIDE\\NEW.TXT"));
    EXPECT_TRUE(fs::exists(c_ / "SUB" / "NEW.TXT"));
}

TEST_F(DosPaths, NothingLeavesDriveC) {
    const auto before = outside_listing();
    const std::string escapes[] = {
        "..\\outside\\SECRET.TXT", "\\..\\OUTSIDE\\SECRET.TXT", "SUB\\..\\..\\OUTSIDE\\SECRET.TXT",
        "LINK\\SECRET.TXT",        "FILE.LNK",                   "D:\\SECRET.TXT",
        (outside_ / "SECRET.TXT").string(), "..",
    };
    for (const auto& p : escapes) {
        EXPECT_EQ(open(p, openmode::kRead), 0x8000 | doserr::kPathNotFound) << p;
        EXPECT_EQ(create(p), 0x8000 | doserr::kPathNotFound) << p;
        EXPECT_EQ(int21(with_name(ah(0x41), p)).ax.x, doserr::kPathNotFound) << p;
        EXPECT_EQ(int21(with_name(ah(0x43, 1), p)).ax.x, doserr::kPathNotFound) << p;
        EXPECT_TRUE(int21(with_name(ah(0x39), p + "\\NEWDIR")).carry()) << p;
        EXPECT_TRUE(int21(with_name(ah(0x3B), p)).carry()) << p;
        EXPECT_TRUE(int21(with_name(ah(0x4E), p)).carry()) << p;
    }
    for (const std::string p : {"LINK\\NEW.TXT", "..\\NEW.TXT", "..\\outside\\NEW.TXT"})
        EXPECT_EQ(create(p), 0x8000 | doserr::kPathNotFound) << p;
    // Function 56h takes the old name in DS:DX and the new one in ES:DI. The old name is valid
    // here and the new one runs through LINK, so the refusal must come from checking the target.
    Regs ren = with_name(ah(0x56), "MIXED.TXT");
    m().mem().write_string(FarPtr{kScratch, 0x100}, std::string("LINK\\MIXED.TXT\0", 15));
    ren.es = kScratch;
    ren.di = 0x100;
    EXPECT_EQ(int21(ren).ax.x, doserr::kPathNotFound);
    // A search does not show the links that lead out, nor anything about what they point at.
    Regs find = with_name(ah(0x4E), "*.*");
    find.cx.x = 0x16;
    std::string names;
    // 4Eh puts the first match in the transfer area and 4Fh continues from there until carry is
    // set. The name starts at offset 30 and takes at most 12 characters and a NUL.
    for (find = int21(find); !find.carry(); find = int21(ah(0x4F)))
        names += m().mem().read_asciiz(FarPtr{dos().dta().seg, std::uint16_t(dos().dta().off + 30)}, 13) + " ";
    EXPECT_EQ(names, "INSIDE MIXED.TXT SUB ");
    EXPECT_EQ(outside_listing(), before);
    EXPECT_EQ(host_read(outside_ / "SECRET.TXT"), "secret");
    EXPECT_EQ(dos().cwd(), "");
}

TEST_F(DosPaths, LongNamesAreInvalid) {
    host_file(c_ / "longfilename.txt", "long");
    // Twelve characters make the name itself invalid, which reports path not found. LONGFILE.TXT
    // is well formed but absent, which reports file not found.
    EXPECT_EQ(open("LONGFILENAME.TXT", openmode::kRead), 0x8000 | doserr::kPathNotFound);
    EXPECT_EQ(open("LONGFILE.TXT", openmode::kRead), 0x8000 | doserr::kFileNotFound) << "no truncated alias";
    EXPECT_EQ(create("A.TEXT"), 0x8000 | doserr::kPathNotFound);
    EXPECT_FALSE(fs::exists(c_ / "A.TEXT"));
}

}  // namespace
}  // namespace pc::test
