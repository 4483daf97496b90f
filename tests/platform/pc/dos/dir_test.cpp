/*
 * Checks how DOS makes, changes and removes directories, resolves relative names and numbers its
 * drives. Requests go through interrupt 21h, and the results are compared with the error code, the
 * current directory DOS reports and the host directory behind drive C:. The steps of a test build
 * on one another, because the current directory and the files made persist between calls.
 */
#include "dos_fixture.h"
#include "platform/pc/dos/errors.h"

namespace pc::test {
namespace {

namespace fs = std::filesystem;

class DosDirs : public DosTest {
protected:
    // Gives 0 for success and otherwise the DOS error code, so one comparison covers both
    // outcomes.
    std::uint16_t call(std::uint8_t fn, const std::string& path) {
        const Regs r = int21(with_name(ah(fn), path));
        return r.carry() ? r.ax.x : 0;
    }
    // DOS returns the path without drive or leading backslash, so the root is an empty string; a
    // failure comes back as "error" and its number, which cannot be mistaken for it.
    std::string cwd(std::uint8_t drive = 0) {
        Regs r = ah(0x47);
        r.dx.set_l(drive);
        r.ds = kScratch;
        r.si = 0x0200;
        r = int21(r);
        if (r.carry()) return "error " + std::to_string(r.ax.x);
        return m().mem().read_asciiz(FarPtr{kScratch, 0x0200}, 64);
    }
};

TEST_F(DosDirs, MakeChangeAndRemove) {
    constexpr std::uint8_t kMkdir = 0x39, kRmdir = 0x3A, kChdir = 0x3B;
    // The order of the steps matters: NEW cannot be removed while it is current, and NEW\DEEP can
    // be once the current directory has moved up.
    struct Step {
        std::uint8_t fn;
        std::string path;
        std::uint16_t error;
        std::string cwd_after;
    } steps[] = {
        {kMkdir, "new", 0, ""},
        {kMkdir, "NEW", doserr::kAccessDenied, ""},
        {kMkdir, "NOPE\\DEEP", doserr::kPathNotFound, ""},
        {kMkdir, "NEW\\DEEP", 0, ""},
        {kChdir, "new/deep", 0, "NEW\\DEEP"},
        {kChdir, "..", 0, "NEW"},
        {kRmdir, "\\NEW", doserr::kCurrentDirectory, "NEW"},
        {kRmdir, "\\NEW\\DEEP", 0, "NEW"},
        {kChdir, "\\", 0, ""},
        {kChdir, "MISSING", doserr::kPathNotFound, ""},
        {kRmdir, "MISSING", doserr::kPathNotFound, ""},
        {kRmdir, "\\", doserr::kAccessDenied, ""},
        {kChdir, "C:\\NEW", 0, "NEW"},
        {kChdir, "C:\\", 0, ""},
    };
    for (const auto& s : steps) {
        EXPECT_EQ(call(s.fn, s.path), s.error) << int(s.fn) << " " << s.path;
        // Checked after failed steps too: an error must leave the current directory where it was.
        EXPECT_EQ(cwd(), s.cwd_after) << int(s.fn) << " " << s.path;
    }
    EXPECT_TRUE(fs::is_directory(c_ / "NEW"));
    EXPECT_FALSE(fs::exists(c_ / "NEW" / "DEEP"));
}

TEST_F(DosDirs, RelativeNamesFollowTheCurrentDirectory) {
    call(0x39, "WORK");
    call(0x3B, "WORK");
    close(create("FILE.TXT"));
    EXPECT_TRUE(fs::exists(c_ / "WORK" / "FILE.TXT"));
    // Leaves WORK first; otherwise the removal would fail for being the current directory and not
    // for holding a file.
    call(0x3B, "\\");
    EXPECT_EQ(call(0x3A, "WORK"), doserr::kAccessDenied) << "not empty";
    EXPECT_EQ(call(0x41, "WORK\\FILE.TXT"), 0);
    EXPECT_EQ(call(0x3A, "WORK"), 0);
}

TEST_F(DosDirs, OneDriveOnly) {
    // Functions 19h and 0Eh count drives from 0, so 2 is C:.
    EXPECT_EQ(int21(ah(0x19)).ax.l(), 2) << "C:";
    Regs sel = ah(0x0E);
    sel.dx.set_l(0);  // A:
    int21(sel);
    EXPECT_EQ(int21(ah(0x19)).ax.l(), 2) << "there is no A:";
    EXPECT_EQ(cwd(3), "");
    // Function 47h counts from 1 and keeps 0 for the current drive: 3 is C:, and 4 is D:, which
    // gives error 15, invalid drive.
    EXPECT_EQ(cwd(4), "error 15");
    Regs space = ah(0x36);
    space.dx.set_l(0);
    space = int21(space);
    EXPECT_NE(space.ax.x, 0xFFFF);
    EXPECT_EQ(space.cx.x, 512);
    space = ah(0x36);
    space.dx.set_l(1);
    // Function 36h counts the same way, so 1 is A:. FFFFh in AX reports a drive that does not
    // exist.
    EXPECT_EQ(int21(space).ax.x, 0xFFFF);
}

}  // namespace
}  // namespace pc::test
