// Commit (68h), the extended open (6Ch) with its commit flag, temporary files (5Ah), and what the
// disk watcher hears of each change to a host file.

#include <set>

#include "dos_fixture.h"
#include "platform/pc/dos/errors.h"
#include "platform/pc/dos/files.h"

namespace pc::test {
namespace {

using namespace openmode;

// Keeps each disk event as a line of text, so a test can compare the whole sequence at once,
// including events that should not have happened.
class DosCommit : public DosTest {
protected:
    void SetUp() override {
        DosTest::SetUp();
        // Registered after the base set-up, which has to have made the DOS that is being listened
        // to.
        dos().watch_disk([this](const DiskEvent& e) { heard.push_back(describe(e)); });
    }
    std::string describe(const DiskEvent& e) const {
        const std::string name = e.host.filename().string();
        switch (e.kind) {
            case DiskEvent::Kind::create: return "create " + name;
            case DiskEvent::Kind::write:
                return "write " + name + " @" + std::to_string(e.offset) + " " +
                       std::string(e.bytes.begin(), e.bytes.end());
            // For a resize the offset field holds the file's new length.
            case DiskEvent::Kind::resize: return "resize " + name + " " + std::to_string(e.offset);
            // "+dir" marks a commit that put the directory entry on the disk as well as the bytes.
            case DiskEvent::Kind::commit: return "commit " + name + (e.directory ? " +dir" : "");
            case DiskEvent::Kind::remove: return "remove " + name;
            case DiskEvent::Kind::rename: return "rename " + name + " " + e.to.filename().string();
        }
        return "?";
    }
    Regs commit(std::uint16_t handle) {
        Regs r = ah(0x68);
        r.bx.x = handle;
        return int21(r);
    }
    // 6Ch: the handle and the action taken, or the error.
    struct Extended {
        std::uint16_t handle = 0, action = 0, error = 0;
    };
    // BX takes the open mode, CX the attributes, DX the action and DS:SI the name. On success AX
    // is the handle and CX tells what was done: 1 opened, 2 created, 3 replaced. On failure only
    // the error field is set.
    Extended extended(const std::string& name, std::uint16_t mode, std::uint8_t action) {
        m_->mem().write_string(FarPtr{kScratch, 0}, name);
        // DOS reads the name up to a zero byte, which goes right after its last letter.
        m_->mem().write8(FarPtr{kScratch, std::uint16_t(name.size())}, 0);
        Regs r = ah(0x6C);
        r.bx.x = mode;
        r.cx.x = 0;
        r.dx.x = action;
        r.ds = kScratch;
        r.si = 0;
        r = int21(r);
        if (r.carry()) return {0, 0, r.ax.x};
        return {r.ax.x, r.cx.x, 0};
    }
    std::vector<std::string> heard;
};

TEST_F(DosCommit, CommitPutsTheBytesAndANewEntryOnTheDisk) {
    // The entry is new, so the first commit has to cover it too; the second, after "de", covers
    // the bytes alone.
    const auto h = create("NEW.DAT");
    write(h, "abc");
    EXPECT_FALSE(commit(h).carry());
    write(h, "de");
    EXPECT_FALSE(commit(h).carry());
    close(h);
    const auto again = open("NEW.DAT", kReadWrite);
    EXPECT_FALSE(commit(again).carry());
    // A write of no bytes cuts the file at the current position, which is 0 just after opening, so
    // it is heard as a resize to 0.
    EXPECT_FALSE(write(again, "").carry());  // cut at 0
    close(again);
    Regs bad = ah(0x68);
    // A handle that was not opened here: the commit must fail and add nothing to the list.
    bad.bx.x = 17;
    EXPECT_EQ(int21(bad).ax.x, doserr::kInvalidHandle);
    // Creating over the file is heard as a create, but its entry is already on the disk, so the
    // commit that follows carries no "+dir".
    ASSERT_FALSE(close(create("NEW.DAT")).carry());  // an existing entry: created over, not new
    const auto old = open("NEW.DAT", kReadWrite);
    commit(old);
    close(old);
    const std::vector<std::string> want = {
        "create NEW.DAT", "write NEW.DAT @0 abc", "commit NEW.DAT +dir", "write NEW.DAT @3 de",
        "commit NEW.DAT",  // the entry only once
        "commit NEW.DAT", "resize NEW.DAT 0", "create NEW.DAT", "commit NEW.DAT",
    };
    // The lists must match exactly, so the closes, which add no line, are checked as well.
    EXPECT_EQ(heard, want);
}

TEST_F(DosCommit, DeleteAndRenameAreHeard) {
    close(create("A.TXT"));
    Regs r = with_name(ah(0x56), "A.TXT");
    m_->mem().write_string(FarPtr{kScratch, 0x100}, "B.TXT");
    // Rename takes its new name at ES:DI. The terminator goes to 105h, which is 100h plus the five
    // letters of B.TXT.
    m_->mem().write8(FarPtr{kScratch, 0x105}, 0);
    r.es = kScratch;
    r.di = 0x100;
    EXPECT_FALSE(int21(r).carry());
    EXPECT_FALSE(int21(with_name(ah(0x41), "B.TXT")).carry());
    EXPECT_TRUE(int21(with_name(ah(0x41), "B.TXT")).carry());  // a failure is not heard
    const std::vector<std::string> want = {"create A.TXT", "rename A.TXT B.TXT", "remove B.TXT"};
    EXPECT_EQ(heard, want);
}

TEST_F(DosCommit, ExtendedOpenActions) {
    host_file(c_ / "HERE.TXT", "here");
    // The rows run in order on one disk and build on each other: the third empties HERE.TXT, which
    // stays empty from then on, and the sixth creates GONE.TXT.
    struct Case {
        const char* name;
        // The low digit says what to do if the file exists (0 fail, 1 open, 2 replace), the high
        // digit if it does not (0 fail, 1 create). So 12h replaces or creates, while 03h and 21h
        // each hold a digit with no meaning and are refused.
        std::uint8_t action;
        std::uint16_t error, taken;
        const char* content_after;  // of HERE.TXT
    } cases[] = {
        {"HERE.TXT", 0x01, 0, 1, "here"},       // open
        {"HERE.TXT", 0x11, 0, 1, "here"},
        {"HERE.TXT", 0x12, 0, 3, ""},           // replace
        {"HERE.TXT", 0x10, doserr::kFileExists, 0, ""},
        {"GONE.TXT", 0x01, doserr::kFileNotFound, 0, ""},
        {"GONE.TXT", 0x10, 0, 2, ""},           // create
        {"HERE.TXT", 0x03, doserr::kInvalidFunction, 0, ""},
        {"HERE.TXT", 0x21, doserr::kInvalidFunction, 0, ""},
        {"NUL", 0x12, 0, 1, ""},                // a device is opened, never replaced
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.action));
        const auto got = extended(c.name, kReadWrite | kDenyWrite, c.action);
        EXPECT_EQ(got.error, c.error);
        EXPECT_EQ(got.action, c.taken);
        // Closed before the next row, since a handle left open with deny-write would make later
        // opens of HERE.TXT fail.
        if (!got.error) close(got.handle);
        EXPECT_EQ(host_read(c_ / "HERE.TXT"), c.content_after);
    }
    EXPECT_TRUE(std::filesystem::exists(c_ / "GONE.TXT"));
}

TEST_F(DosCommit, ExtendedOpenKeepsItsSharingModeAndItsCommitFlag) {
    // 4000h in the mode asks for a commit after each write. Action 10h creates the file and would
    // fail if it were already there.
    const auto made = extended("LOG.TXT", 0x4000 | kReadWrite | kDenyWrite, 0x10);
    ASSERT_EQ(made.error, 0);
    // The open helper returns a failure as 8000h plus the error code, so a value below 8000h is a
    // handle.
    EXPECT_EQ(open("LOG.TXT", kReadWrite), 0x8000 | doserr::kSharingViolation) << "deny-write from the start";
    // A reader asks for no write access and denies nothing, so it can share the file with the
    // deny-write holder.
    const auto reader = open("LOG.TXT", kRead | kDenyNone);
    ASSERT_LT(reader, 0x8000);
    close(reader);
    write(made.handle, "one");
    write(made.handle, "two");
    close(made.handle);
    // No commit is called for, yet one follows each write; only the first includes the new entry.
    const std::vector<std::string> want = {"create LOG.TXT", "write LOG.TXT @0 one", "commit LOG.TXT +dir",
                                           "write LOG.TXT @3 two", "commit LOG.TXT"};
    EXPECT_EQ(heard, want);
}

TEST_F(DosCommit, TemporaryFilesHaveNamesOfTheirOwn) {
    std::filesystem::create_directory(c_ / "TMP");
    std::set<std::string> names;
    // An empty path means the current directory. The other two name TMP with and without a closing
    // backslash.
    for (const std::string dir : {"", "", "\\TMP\\", "C:\\TMP"}) {
        m_->mem().write_string(FarPtr{kScratch, 0}, dir);
        m_->mem().write8(FarPtr{kScratch, std::uint16_t(dir.size())}, 0);
        Regs r = ah(0x5A);
        r.cx.x = 0;
        r.ds = kScratch;
        r.dx.x = 0;
        r = int21(r);
        ASSERT_FALSE(r.carry()) << dir;
        // DOS adds the new name to the path in the caller's own buffer, so the full name is read
        // from where the path was put.
        const std::string full = m_->mem().read_asciiz(FarPtr{kScratch, 0}, 80);
        close(r.ax.x);
        // Takes what follows the last backslash or colon, or the whole string when there is
        // neither, as with an empty path.
        const std::string name = full.substr(full.find_last_of("\\:") == std::string::npos ? 0 : full.find_last_of("\\:") + 1);
        EXPECT_EQ(name.size(), 8u) << full;
        // A missing backslash is supplied: "C:\TMP" becomes "C:\TMP\" before the eight characters
        // of the name.
        EXPECT_EQ(full.substr(0, full.size() - 8), dir.empty() || dir.back() == '\\' ? dir : dir + "\\");
        const auto host = dir.empty() ? c_ / name : c_ / "TMP" / name;
        EXPECT_TRUE(std::filesystem::exists(host)) << full;
        // The insertion fails for a name already seen, so the four names must differ even across
        // directories.
        EXPECT_TRUE(names.insert(name).second) << full;
    }
    // Two machines alike on one directory make the same names in the same order: the second passes
    // over the one that the first has taken.
    auto temporary = [&](Machine& on) {
        on.mem().write8(FarPtr{kScratch, 0}, 0);
        Regs r = ah(0x5A);
        r.ds = kScratch;
        on.interrupt(0x21, r);
        EXPECT_FALSE(r.carry());
        return on.mem().read_asciiz(FarPtr{kScratch, 0}, 80);
    };
    // Both machines exist before either makes a file, so the second cannot have learned of the
    // first one's name when it was built.
    Machine first(dos_config(c_)), second(dos_config(c_));
    EXPECT_NE(temporary(first), temporary(second));
}

}  // namespace
}  // namespace pc::test
