/*
 * Tests the handle calls of INT 21h: create, open, read, write, seek, duplicate and close, along
 * with delete, rename, attributes, time stamps, sharing modes and record locks. Most tests act
 * through DOS and then look at the host directory, or prepare it first, so both sides of the
 * mapping are checked. Expected handle numbers depend on which handles are still open: the lowest
 * free one is given out, starting at 5. Sharing is tried within one machine, between two machines
 * and between two processes.
 */
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "dos_fixture.h"
#include "platform/pc/dos/errors.h"
#include "platform/pc/dos/files.h"

namespace pc::test {
namespace {

using namespace openmode;

class DosFiles : public DosTest {};

TEST_F(DosFiles, RoundTripCreatesUpperCaseAndReadsBack) {
    const std::uint16_t h = create("test.txt");
    ASSERT_LT(h, 0x8000);
    EXPECT_EQ(h, 5) << "the first handle after the five standard ones";
    EXPECT_EQ(write(h, "hello, world").ax.x, 12);
    EXPECT_FALSE(close(h).carry());
    EXPECT_TRUE(std::filesystem::exists(c_ / "TEST.TXT"));
    // Tells the two spellings apart only where the host file system is case-sensitive.
    EXPECT_FALSE(std::filesystem::exists(c_ / "test.txt"));
    EXPECT_EQ(host_read(c_ / "TEST.TXT"), "hello, world");

    const std::uint16_t r = open("c:\\Test.Txt", kRead);
    ASSERT_LT(r, 0x8000);
    EXPECT_EQ(read(r, 5), "hello");
    // Origin 0 counts from the start, 1 from the current position, 2 from the end. The rows build
    // on each other: reading "world" from 7 leaves the position at 12, so -5 from there is 7
    // again. From the end, 12 - 3 = 9, and asking for 9 bytes gives the 3 that are left. A seek
    // past the end succeeds, and the read there gives nothing.
    struct Seek {
        std::uint8_t origin;
        std::int32_t distance;
        std::uint32_t position;
        std::uint16_t n;
        std::string then_read;
    } seeks[] = {{0, 7, 7, 5, "world"}, {1, -5, 7, 2, "wo"}, {2, -3, 9, 9, "rld"}, {2, 0, 12, 1, ""}, {0, 20, 20, 1, ""}};
    for (const auto& s : seeks) {
        Regs q = ah(0x42, s.origin);
        q.bx.x = r;
        // CX holds the high half of the distance and DX the low half; -5 goes in as FFFFh and
        // FFFBh.
        q.cx.x = std::uint16_t(std::uint32_t(s.distance) >> 16);
        q.dx.x = std::uint16_t(s.distance);
        q = int21(q);
        EXPECT_FALSE(q.carry()) << int(s.origin) << " " << s.distance;
        EXPECT_EQ(std::uint32_t(q.dx.x) << 16 | q.ax.x, s.position) << int(s.origin) << " " << s.distance;
        EXPECT_EQ(read(r, s.n), s.then_read) << int(s.origin) << " " << s.distance;
    }
    // The last seek left the position at 20, and FFFFFF00h is -256, so the target would be -236.
    Regs before_start = ah(0x42, 1);
    before_start.bx.x = r;
    before_start.cx.x = 0xFFFF;
    before_start.dx.x = 0xFF00;
    EXPECT_TRUE(int21(before_start).carry()) << "before the start of the file";
    EXPECT_EQ(write(r, "x").ax.x, doserr::kAccessDenied) << "opened for reading only";
    close(r);

    // Writing no bytes cuts the file at the position.
    const std::uint16_t w = open("TEST.TXT", kReadWrite);
    EXPECT_EQ(read(w, 5), "hello");
    // The read left the position at 5, so only "hello" remains of the 12 bytes.
    EXPECT_FALSE(write(w, "").carry());
    close(w);
    EXPECT_EQ(host_read(c_ / "TEST.TXT"), "hello");

    // Creating an existing file empties it.
    close(create("TEST.TXT"));
    EXPECT_EQ(host_read(c_ / "TEST.TXT"), "");
}

TEST_F(DosFiles, ErrorsAsDosGivesThem) {
    host_file(c_ / "RO.TXT", "keep");
    std::filesystem::permissions(c_ / "RO.TXT", std::filesystem::perms::owner_read);
    std::filesystem::create_directory(c_ / "DIR");
    // The cases separate a missing file from a missing directory, and a refused access from a mode
    // byte that is itself invalid. 0x03 has an access code beyond read, write and read-write; 0x50
    // has sharing code 5, one above deny-none. A wildcard in a name to be opened counts as a bad
    // path.
    struct Case {
        std::string name;
        std::uint8_t mode;
        std::uint16_t error;
    } cases[] = {
        {"MISSING.TXT", kRead, doserr::kFileNotFound},
        {"NODIR\\A.TXT", kRead, doserr::kPathNotFound},
        {"RO.TXT", kWrite, doserr::kAccessDenied},
        {"RO.TXT", kReadWrite, doserr::kAccessDenied},
        {"DIR", kRead, doserr::kAccessDenied},
        {"RO.TXT", 0x03, doserr::kInvalidAccess},
        {"RO.TXT", 0x50, doserr::kInvalidAccess},
        {"A*.TXT", kRead, doserr::kPathNotFound},
    };
    // A plain host open of a FIFO for reading blocks until a writer comes, so a wrong order of
    // checks would hang the test here.
    ASSERT_EQ(::mkfifo((c_ / "PIPE").c_str(), 0666), 0);
    for (const auto& c : cases) EXPECT_EQ(open(c.name, c.mode), 0x8000 | c.error) << c.name << " mode " << int(c.mode);
    EXPECT_EQ(open("PIPE", kRead), 0x8000 | doserr::kAccessDenied) << "a host FIFO is no file, and no wait";
    EXPECT_EQ(create("RO.TXT"), 0x8000 | doserr::kAccessDenied);
    EXPECT_EQ(host_read(c_ / "RO.TXT"), "keep");

    EXPECT_EQ(close(99).ax.x, doserr::kInvalidHandle);
    EXPECT_EQ(close(7).ax.x, doserr::kInvalidHandle) << "never opened";
    // The path leads through an existing directory and back to the root, so only the file is
    // missing: the error is file not found, not path not found.
    const std::uint16_t w = open("DIR\\..\\NEW.TXT", kRead);
    EXPECT_EQ(w, 0x8000 | doserr::kFileNotFound);
    const std::uint16_t wo = create("WO.TXT");
    close(wo);
    const std::uint16_t h = open("WO.TXT", kWrite);
    EXPECT_EQ(read(h, 4), "error 5") << "opened for writing only";

    // The handle table has 20 entries; 5 are the standard devices.
    std::vector<std::uint16_t> handles;
    // Handle 5 is still held by h, opened for writing above. The loop therefore gets 6 to 19,
    // which are 14 handles at indexes 0 to 13, and index 14 is the first to fail.
    for (int i = 0; i < 20; ++i) handles.push_back(open("WO.TXT", kRead));
    EXPECT_EQ(handles[13], 19);
    EXPECT_EQ(handles[14], 0x8000 | doserr::kTooManyOpenFiles);
}

TEST_F(DosFiles, SharingModesRefuseTheSecondOpenerAsShareDoes) {
    host_file(c_ / "DATA.DAT", "record");
    // The check runs both ways: the second open's access against what the first denies, and the
    // first's access against what the second denies. In the fifth row the first opener can already
    // write, so a second one that denies writing is refused although it only reads. Compatibility
    // mode goes with itself but with no other sharing mode.
    struct Case {
        std::uint8_t first, second;
        bool refused;
    } cases[] = {
        {kRead | kDenyWrite, kWrite | kDenyNone, true},
        {kRead | kDenyWrite, kReadWrite | kDenyNone, true},
        {kRead | kDenyWrite, kRead | kDenyNone, false},
        {kRead | kDenyWrite, kRead | kDenyWrite, false},
        {kReadWrite | kDenyNone, kRead | kDenyWrite, true},
        {kReadWrite | kDenyNone, kReadWrite | kDenyNone, false},
        {kRead | kDenyAll, kRead | kDenyNone, true},
        {kRead | kDenyRead, kRead | kDenyNone, true},
        {kRead | kDenyRead, kWrite | kDenyNone, false},
        {kReadWrite | kCompat, kReadWrite | kCompat, false},
        {kReadWrite | kCompat, kRead | kDenyNone, true},
        {kRead | kDenyNone, kRead | kCompat, true},
    };
    for (const auto& c : cases) {
        const std::uint16_t a = open("DATA.DAT", c.first);
        ASSERT_LT(a, 0x8000);
        const std::uint16_t b = open("DATA.DAT", c.second);
        // The first open holds handle 5, so an accepted second one gets 6. Both must be closed at
        // the end of each round, or later rows would see other numbers and stale sharing modes.
        EXPECT_EQ(b, c.refused ? 0x8000 | doserr::kSharingViolation : 6)
            << std::hex << int(c.first) << " then " << int(c.second);
        if (b < 0x8000) close(b);
        close(a);
        // With the first closed, the second is welcome.
        const std::uint16_t again = open("DATA.DAT", c.second);
        EXPECT_LT(again, 0x8000);
        close(again);
    }
}

TEST_F(DosFiles, ARefusedCreateOrDeleteLosesNothing) {
    host_file(c_ / "DATA.DAT", "record");
    const std::uint16_t a = open("DATA.DAT", kRead | kDenyWrite);
    // Create empties an existing file, so the refusal has to come before the file is cut; the
    // contents are checked below.
    EXPECT_EQ(create("DATA.DAT"), 0x8000 | doserr::kSharingViolation);
    EXPECT_EQ(int21(with_name(ah(0x41), "DATA.DAT")).ax.x, doserr::kSharingViolation);
    Regs ren = with_name(ah(0x56), "DATA.DAT");
    // Rename takes the new name at ES:DI. The explicit length of 10 keeps the closing NUL, which a
    // plain literal would lose. Offset 100h stays clear of the old name at offset 0.
    m().mem().write_string(FarPtr{kScratch, 0x100}, std::string("OTHER.DAT\0", 10));
    ren.es = kScratch;
    ren.di = 0x100;
    EXPECT_EQ(int21(ren).ax.x, doserr::kSharingViolation);
    EXPECT_EQ(host_read(c_ / "DATA.DAT"), "record");
    close(a);
    // The same registers work again because int21 changed only its copy, and both names still lie
    // in scratch memory.
    EXPECT_FALSE(int21(ren).carry());
    EXPECT_EQ(host_read(c_ / "OTHER.DAT"), "record");
    EXPECT_FALSE(int21(with_name(ah(0x41), "other.dat")).carry());
    EXPECT_FALSE(std::filesystem::exists(c_ / "OTHER.DAT"));
    EXPECT_EQ(int21(with_name(ah(0x41), "other.dat")).ax.x, doserr::kFileNotFound);
}

TEST_F(DosFiles, SharingHoldsBetweenTwoMachines) {
    host_file(c_ / "DATA.DAT", "record");
    // Has its own memory and its own DOS but the same host directory, so a sharing table kept
    // inside one machine would not pass this test.
    Machine other(dos_config(c_));
    const std::uint16_t a = open("DATA.DAT", kRead | kDenyWrite);
    ASSERT_LT(a, 0x8000);
    // with_name writes into the fixture's machine, so the name has to be written again into the
    // other one at the same address. Gives 0 for success in place of the handle.
    auto open_there = [&](std::uint8_t mode) {
        Regs r = with_name(ah(0x3D, mode), "DATA.DAT");
        other.mem().write_string(FarPtr{r.ds, r.dx.x}, std::string("DATA.DAT\0", 9));
        other.interrupt(0x21, r);
        return r.carry() ? 0x8000 | r.ax.x : 0;
    };
    EXPECT_EQ(open_there(kWrite | kDenyNone), 0x8000 | doserr::kSharingViolation);
    EXPECT_EQ(open_there(kRead), 0x8000 | doserr::kSharingViolation) << "compatibility mode does not go with a sharing mode";
    EXPECT_EQ(open_there(kRead | kDenyNone), 0);
}

TEST_F(DosFiles, SharingHoldsAgainstAnotherProcess) {
    host_file(c_ / "DATA.DAT", "record");
    const std::uint16_t a = open("DATA.DAT", kRead | kDenyWrite);
    ASSERT_LT(a, 0x8000);
    // fork copies the whole running test. The child has to leave through _exit, since returning
    // would run TearDown there and delete the directory under the parent. Its findings travel in
    // the exit status: 0 only if the write open met a sharing violation and the read open
    // succeeded.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A second KVANTIR on the same directory: its write open is refused, a read open is not.
        Machine other(dos_config(c_));
        auto open_there = [&](std::uint8_t mode) {
            Regs r = with_name(ah(0x3D, mode), "DATA.DAT");
            other.mem().write_string(FarPtr{r.ds, r.dx.x}, std::string("DATA.DAT\0", 9));
            other.interrupt(0x21, r);
            return r;
        };
        const Regs w = open_there(kWrite);
        const Regs rd = open_there(kRead | kDenyNone);
        ::_exit(w.carry() && w.ax.x == doserr::kSharingViolation && !rd.carry() ? 0 : 1);
    }
    int status = 0;
    // Waiting before the test ends keeps the directory in place while the child still uses it.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(DosFiles, AProgramsFilesAreClosedWhenItEnds) {
    host_file(c_ / "DATA.DAT", "record");
    // The lambda runs as a program inside start(), so the file it opens and never closes belongs
    // to that program. Deny-all makes a leftover visible: the second open below would be refused.
    dos().register_program("KEEPS", [this](Machine&, std::uint16_t) {
        EXPECT_LT(open("DATA.DAT", kReadWrite | kDenyAll), 0x8000);
        return 0;
    });
    dos().start("KEEPS", "");
    const std::uint16_t h = open("DATA.DAT", kReadWrite | kDenyAll);
    EXPECT_LT(h, 0x8000);
    close(h);
}

TEST_F(DosFiles, InheritedAndDuplicatedHandlesShareOneFile) {
    const std::uint16_t h = create("LOG.TXT");
    Regs d = ah(0x45);
    d.bx.x = h;
    d = int21(d);
    ASSERT_FALSE(d.carry());
    close(h);
    EXPECT_EQ(write(d.ax.x, "still open").ax.x, 10) << "the duplicate outlives the original";
    dos().register_program("CHILD", [&](Machine&, std::uint16_t) {
        // The child uses the parent's handle number, and all holders share one position. "still
        // open" ends at 10, the child's 14 bytes reach 24, and the parent's full stop lands after
        // them rather than over them.
        write(d.ax.x, " and inherited");
        return 0;
    });
    dos().start("CHILD", "");
    EXPECT_EQ(write(d.ax.x, ".").ax.x, 1) << "the child's end leaves the parent's handle open";
    close(d.ax.x);
    EXPECT_EQ(host_read(c_ / "LOG.TXT"), "still open and inherited.");
}

TEST_F(DosFiles, DevicesByNameInAnyDirectory) {
    std::filesystem::create_directory(c_ / "SUB");
    // A device is recognised whatever the case, directory, extension or closing colon. Each name
    // is printed as it was given, so the printer file shows which opens reached the device.
    for (const std::string name : {"LPT1", "prn", "SUB\\LPT1.TXT", "PRN:"}) {
        const std::uint16_t h = open(name, kWrite);
        ASSERT_LT(h, 0x8000) << name;
        EXPECT_EQ(write(h, name + ";").ax.x, name.size() + 1);
        close(h);
    }
    EXPECT_EQ(host_read(m().config().printer), "LPT1;prn;SUB\\LPT1.TXT;PRN:;");
    EXPECT_FALSE(std::filesystem::exists(c_ / "LPT1"));

    // Bit 7 is set in each of these low bytes (D3h, C4h, C0h) and marks a device; the disk file at
    // the end of the test must have it clear.
    struct Case {
        std::string name;
        std::uint16_t info;
    } cases[] = {{"CON", 0x80D3}, {"NUL", 0x80C4}, {"LPT1", 0xA0C0}};
    for (const auto& c : cases) {
        const std::uint16_t h = open(c.name, kReadWrite);
        Regs q = ah(0x44, 0x00);
        q.bx.x = h;
        q = int21(q);
        EXPECT_EQ(q.dx.x, c.info) << c.name;
        close(h);
    }
    const std::uint16_t nul = open("NUL", kReadWrite);
    // NUL reports all bytes as written and keeps none; a read from it is at the end at once.
    EXPECT_EQ(write(nul, "gone").ax.x, 4);
    EXPECT_EQ(read(nul, 10), "");
    const std::uint16_t f = create("FILE.TXT");
    Regs q = ah(0x44, 0x00);
    q.bx.x = f;
    EXPECT_EQ(int21(q).dx.x & 0x80, 0) << "a disk file";
}

TEST_F(DosFiles, AttributesAndTimeStamps) {
    const std::uint16_t h = create("STAMP.TXT");
    write(h, "x");
    Regs set = ah(0x57, 1);
    set.bx.x = h;
    // 13:45:30, with the seconds stored in units of two: 6800h + 5A0h + 0Fh = 6DAFh. An odd second
    // could not come back unchanged.
    set.cx.x = std::uint16_t(13 << 11 | 45 << 5 | 30 / 2);
    // 15 March 1993, with years counted from 1980: 1A00h + 60h + 0Fh = 1A6Fh.
    set.dx.x = std::uint16_t((1993 - 1980) << 9 | 3 << 5 | 15);
    EXPECT_FALSE(int21(set).carry());
    // The file was written to before the stamp was set, so the close must not replace the stamp
    // with the current time.
    close(h);
    const std::uint16_t again = open("STAMP.TXT", kRead);
    Regs get = ah(0x57, 0);
    get.bx.x = again;
    get = int21(get);
    EXPECT_EQ(get.cx.x, set.cx.x);
    EXPECT_EQ(get.dx.x, set.dx.x);
    Regs bad = set;
    bad.bx.x = again;
    bad.dx.x = std::uint16_t(13 << 9 | 2 << 5 | 30);  // 30 February
    EXPECT_TRUE(int21(bad).carry());
    close(again);

    Regs attr = with_name(ah(0x43, 0), "STAMP.TXT");
    EXPECT_EQ(int21(attr).cx.x, attr::kArchive);
    Regs ro = with_name(ah(0x43, 1), "STAMP.TXT");
    ro.cx.x = attr::kReadOnly;
    EXPECT_FALSE(int21(ro).carry());
    // Only read-only was set, yet archive is reported too. attr can be sent again because each
    // name written since is the same string at the same place.
    EXPECT_EQ(int21(attr).cx.x, attr::kArchive | attr::kReadOnly);
    EXPECT_EQ(open("STAMP.TXT", kWrite), 0x8000 | doserr::kAccessDenied);
    EXPECT_EQ(int21(with_name(ah(0x41), "STAMP.TXT")).ax.x, doserr::kAccessDenied);
    // Clearing the attributes must make the file writable again, which the next open proves.
    ro.cx.x = 0;
    int21(ro);
    EXPECT_LT(open("STAMP.TXT", kWrite), 0x8000);
    std::filesystem::create_directory(c_ / "D");
    EXPECT_EQ(int21(with_name(ah(0x43, 0), "D")).cx.x, attr::kDirectory);
    EXPECT_EQ(int21(with_name(ah(0x43, 0), "NONE")).ax.x, doserr::kFileNotFound);
}

TEST_F(DosFiles, WrittenFilesTakeTheDosClock) {
    const std::uint16_t h = create("NEW.TXT");
    write(h, "x");
    close(h);
    const std::uint16_t r = open("NEW.TXT", kRead);
    Regs get = ah(0x57, 0);
    get.bx.x = r;
    get = int21(get);
    // The virtual clock starts on 15 March 1993 at 9:00.
    EXPECT_EQ(get.dx.x, (1993 - 1980) << 9 | 3 << 5 | 15);
    // Only the hour is compared, which leaves minutes and seconds free.
    EXPECT_EQ(get.cx.x >> 11, 9);
}

TEST_F(DosFiles, RecordLocksRefuseOtherOpeners) {
    host_file(c_ / "DATA.DAT", std::string(100, 'x'));
    const std::uint16_t a = open("DATA.DAT", kReadWrite | kDenyNone);
    const std::uint16_t b = open("DATA.DAT", kReadWrite | kDenyNone);
    Regs lock = ah(0x5C, 0);
    // The lock covers 20 bytes from offset 10, that is 10 to 29. The second request keeps the
    // length but starts at 25, so it asks for 25 to 44 and collides on 25 to 29. Once the first
    // range is unlocked, the same request succeeds.
    lock.bx.x = a;
    lock.dx.x = 10;
    lock.di = 20;
    EXPECT_FALSE(int21(lock).carry());
    Regs other = lock;
    other.bx.x = b;
    other.dx.x = 25;
    EXPECT_EQ(int21(other).ax.x, doserr::kLockViolation);
    Regs unlock = lock;
    unlock.ax.set_l(1);
    EXPECT_FALSE(int21(unlock).carry());
    EXPECT_FALSE(int21(other).carry());
}

}  // namespace
}  // namespace pc::test
