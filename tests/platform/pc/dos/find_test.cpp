/*
 * Tests the file search: 4Eh finds the first match and 4Fh the next, each writing a 43-byte record
 * at the address last set with 1Ah. A search continues from the record in that place, so tests
 * switch between records, copy them and damage them to see which search goes on. SetUp fills C:
 * with a small set of files that all tests share; adding one there changes the expected lists.
 */
#include "dos_fixture.h"
#include "platform/pc/dos/errors.h"
#include "platform/pc/dos/files.h"

namespace pc::test {
namespace {

namespace fs = std::filesystem;

class DosFind : public DosTest {
protected:
    // Lies above the pattern at offset 0 and below the file buffer at 1000h, so neither overwrites
    // a record.
    static constexpr std::uint16_t kDta = 0x0400;

    // The base must run first, since it makes the directory and the machine used here. The
    // lower-case name has to be found as C.TXT, while the long one does not fit 8.3 and has to
    // stay out of the listings.
    void SetUp() override {
        DosTest::SetUp();
        host_file(c_ / "A.TXT", "aaaa");
        host_file(c_ / "B.DAT", "bb");
        host_file(c_ / "c.txt", "");
        host_file(c_ / "longfilename.txt", "");
        fs::create_directory(c_ / "SUB");
        host_file(c_ / "SUB" / "INNER.TXT", "1");
        set_dta(kDta);
    }
    void set_dta(std::uint16_t off) {
        Regs r = ah(0x1A);
        r.ds = kScratch;
        r.dx.x = off;
        int21(r);
    }
    std::string name_at(std::uint16_t off = kDta) {
        // The name field starts at byte 30 and holds 13 bytes: 8 + dot + 3 + NUL.
        return m().mem().read_asciiz(FarPtr{kScratch, std::uint16_t(off + 30)}, 13);
    }
    // Every name a search gives, then the error that ended it.
    std::string all(const std::string& pattern, std::uint8_t attributes) {
        Regs r = with_name(ah(0x4E), pattern);
        r.cx.x = attributes;
        std::string out;
        // 4Fh gets no pattern; it knows the search only by the record. "SUB 18" thus means one
        // match and then error 18.
        for (r = int21(r); !r.carry(); r = int21(ah(0x4F))) out += name_at() + " ";
        return out + std::to_string(r.ax.x);
    }
};

TEST_F(DosFind, FirstAndNextVisitEachMatchOnce) {
    // Attributes add directories to the ordinary files instead of selecting only them. The error
    // depends on the pattern: a plain name that is missing gives 2, a wildcard without a match
    // gives 18, and a missing directory or a name too long for 8.3 gives 3. The dot entries appear
    // in SUB but not in the root.
    struct Case {
        std::string pattern;
        std::uint8_t attributes;
        std::string result;
    } cases[] = {
        {"*.*", 0, "A.TXT B.DAT C.TXT 18"},
        {"*.*", attr::kDirectory, "A.TXT B.DAT C.TXT SUB 18"},
        {"C:\\*.TXT", 0x16, "A.TXT C.TXT 18"},
        {"?.*", 0, "A.TXT B.DAT C.TXT 18"},
        {"SUB\\*.*", 0x16, ". .. INNER.TXT 18"},
        {"sub/*.txt", 0, "INNER.TXT 18"},
        {"B.DAT", 0, "B.DAT 18"},
        {"SUB", attr::kDirectory, "SUB 18"},
        {"SUB", 0, "2"},
        {"NONE.TXT", 0, "2"},
        {"X*.*", 0, "18"},
        {"NODIR\\*.*", 0, "3"},
        {"LONGFILENAME.TXT", 0, "3"},
    };
    for (const auto& c : cases) EXPECT_EQ(all(c.pattern, c.attributes), c.result) << c.pattern;
}

TEST_F(DosFind, TheRecordHoldsAttributeTimeDateSizeAndName) {
    // 10:30:08 on 15 March 1993; the 4 counts two-second units.
    const auto when = host_time(std::uint16_t(10 << 11 | 30 << 5 | 4), std::uint16_t(13 << 9 | 3 << 5 | 15));
    ASSERT_TRUE(when);
    fs::last_write_time(c_ / "A.TXT", *when);
    Memory& mem = m().mem();
    // The filler shows that the name is padded with zeros by the call, and that byte 43, just
    // behind the record, is left alone.
    mem.fill(FarPtr{kScratch, kDta}, 64, 0xEE);
    Regs r = with_name(ah(0x4E), "A.TXT");
    r = int21(r);
    ASSERT_FALSE(r.carry());
    const FarPtr rec{kScratch, kDta};
    EXPECT_EQ(mem.read8(rec + 21), attr::kArchive);
    EXPECT_EQ(mem.read16(rec + 22), 10 << 11 | 30 << 5 | 4);
    EXPECT_EQ(mem.read16(rec + 24), 13 << 9 | 3 << 5 | 15);
    EXPECT_EQ(mem.read32(rec + 26), 4u);
    EXPECT_EQ(mem.bytes(rec + 30, 13), (std::vector<std::uint8_t>{'A', '.', 'T', 'X', 'T', 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(mem.read8(rec + 43), 0xEE) << "43 bytes and no more";
}

TEST_F(DosFind, EachRecordKeepsItsOwnPlace) {
    Regs r = with_name(ah(0x4E), "*.*");
    ASSERT_FALSE(int21(r).carry());
    set_dta(0x0500);
    // This pattern overwrites "*.*" in scratch memory, so the first search can only go on if it
    // does not read its pattern from there again.
    r = with_name(ah(0x4E), "*.TXT");
    ASSERT_FALSE(int21(r).carry());
    EXPECT_EQ(name_at(0x0500), "A.TXT");
    set_dta(kDta);
    EXPECT_FALSE(int21(ah(0x4F)).carry());
    EXPECT_EQ(name_at(), "B.DAT");
    set_dta(0x0500);
    EXPECT_FALSE(int21(ah(0x4F)).carry());
    EXPECT_EQ(name_at(0x0500), "C.TXT");
    EXPECT_EQ(int21(ah(0x4F)).ax.x, doserr::kNoMoreFiles);

    // A record copied away and back resumes where the copy was made.
    set_dta(kDta);
    int21(with_name(ah(0x4E), "*.*"));
    // Saved after A.TXT. Two more calls move on to C.TXT, yet with the old bytes back the next
    // match is B.DAT again.
    const auto saved = m().mem().bytes(FarPtr{kScratch, kDta}, 43);
    int21(ah(0x4F));
    int21(ah(0x4F));
    m().mem().write_block(FarPtr{kScratch, kDta}, saved);
    int21(ah(0x4F));
    EXPECT_EQ(name_at(), "B.DAT");
}

TEST_F(DosFind, ARecordNobodyStartedGivesNoMoreFiles) {
    m().mem().fill(FarPtr{kScratch, kDta}, 43, 0x5A);
    EXPECT_EQ(int21(ah(0x4F)).ax.x, doserr::kNoMoreFiles);
    m().mem().fill(FarPtr{kScratch, kDta}, 43, 0);
    EXPECT_EQ(int21(ah(0x4F)).ax.x, doserr::kNoMoreFiles);
}

TEST_F(DosFind, OnlyTheLatestSearchesAreKept) {
    int21(with_name(ah(0x4E), "*.*"));
    const auto first = m().mem().bytes(FarPtr{kScratch, kDta}, 43);
    // One search more than is kept, counting the first, so the first is pushed out. Its record is
    // restored byte for byte and still finds nothing.
    for (std::size_t i = 0; i < Dos::kSearches; ++i) int21(with_name(ah(0x4E), "*.*"));
    m().mem().write_block(FarPtr{kScratch, kDta}, first);
    EXPECT_EQ(int21(ah(0x4F)).ax.x, doserr::kNoMoreFiles);
}

}  // namespace
}  // namespace pc::test
