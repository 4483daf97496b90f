// What CFM_CHECK does with the platform's file errors, and closing and reopening every open file
// around another program's run.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "cfm_fixture.h"
#include "framework/core/vtm.h"
#include "platform/rt/errors.h"

namespace fw::test {
namespace {

using Strings = std::vector<std::string>;
using Opens = std::vector<Opened>;
namespace fs = std::filesystem;

// The host file of a DOS name in the program's directory (DOS names ignore case).
fs::path host_file(const FilesProgram& t, std::string_view dos_name) {
    // Both names are copied and upper-cased before comparing, so "NOTES.DAT" matches a host file
    // called NOTES.dat. The entry's real path is returned, since the host file system may tell the
    // two spellings apart.
    std::string want(dos_name);
    std::transform(want.begin(), want.end(), want.begin(), ::toupper);
    for (const auto& e : fs::directory_iterator(t.p.dir())) {
        std::string n = e.path().filename().string();
        std::transform(n.begin(), n.end(), n.begin(), ::toupper);
        if (n == want) return e.path();
    }
    // An empty path means that no such file exists, and callers test for it with empty().
    return {};
}

// Binary mode keeps every byte as stored. A file that cannot be opened gives an empty vector
// rather than an error.
std::vector<char> slurp(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}
// Truncation replaces the whole content, so no tail of a longer old file stays behind the new
// bytes.
void spill(const fs::path& p, const std::vector<char>& bytes) {
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), std::streamsize(bytes.size()));
}

// Each case runs the check inside run_program, lets the host answer the stop box with the case's
// key, and then looks at what the ended program left behind.
TEST(CfmCheck, AFatalFileErrorEndsTheProgramWithItsText) {
    enum class Setup { none, garbage, key_is_a_directory };
    struct Case {
        const char* name;
        int file;
        Setup setup;
        host::Scan answer;
        std::string stop;
    } cases[] = {
        {"missing, Esc", 1, Setup::none, host::Scan::esc, "File Error: COLOR: FILE NOT FOUND"},
        {"missing, Enter", 1, Setup::none, host::Scan::enter, "File Error: COLOR: FILE NOT FOUND"},
        {"damaged", 2, Setup::garbage, host::Scan::esc, "File Error: ORDERS: INVALID DATA FILE"},
        // Create-if-missing, but its key file cannot be made: no closed file is recorded as open.
        {"creation fails", 5, Setup::key_is_a_directory, host::Scan::esc, "File Error: LOG: ACCESS DENIED"},
    };
    for (const auto& c : cases) {
        FilesProgram t;
        t.stop_answer = c.answer;
        const fs::path data = t.p.dir() / t.file(c.file).name();
        if (c.setup == Setup::garbage) spill(data, {'n', 'o', 't', ' ', 'a', ' ', 'f', 'i', 'l', 'e'});
        // A directory takes the name the first key file needs, so the data file alone could be
        // created but the set cannot, which gives ACCESS DENIED.
        if (c.setup == Setup::key_is_a_directory) fs::create_directory(t.p.dir() / t.file(c.file).key_file_name(0));
        const auto before = c.setup == Setup::garbage ? slurp(data) : std::vector<char>{};
        // A known pattern covers the screen so that its corner later shows whether it was cleared.
        // A cell word holds the attribute in its high byte and the character in its low byte, so
        // '#' in 0x1E reads back as 0x1E23.
        for (int r = 1; r <= 25; ++r)
            for (int col = 1; col <= 80; ++col) t.p.rt->put_cell(r, col, '#', 0x1E);
        // Stays false if the check ends the program, because control then leaves the lambda
        // without coming back to the assignment.
        bool went_on = false;
        t.p.rt->run_program([&] {
            t.start();
            t.check(c.file, 1, "MAIN");
            went_on = true;
        });
        EXPECT_EQ(t.stops, Strings{c.stop}) << c.name;
        EXPECT_FALSE(went_on) << c.name;
        EXPECT_FALSE(t.file(c.file).is_open()) << c.name;
        EXPECT_TRUE(t.opened().empty()) << c.name;
        if (c.setup == Setup::garbage) {
            EXPECT_EQ(slurp(data), before) << c.name;  // left as it was
        }
        if (c.setup == Setup::none) {
            EXPECT_TRUE(host_file(t, t.file(c.file).name()).empty()) << c.name;  // not made
        }
        // Enter restarts the program in PROGEXIT, which leaves a blank light grey screen.
        const std::uint16_t corner = c.answer == host::Scan::enter ? 0x0720 : 0x1E23;
        EXPECT_EQ(t.p.rt->cell(1, 1), corner) << c.name;
    }
}

// File 3 is registered with sign -1, so its absence leads to creation instead of the FILE NOT
// FOUND stop that file 1 gets.
TEST(CfmCheck, AMissingCreateIfMissingFileIsMadeAndRecorded) {
    FilesProgram t;
    t.start();
    t.check(3, 1, "MAIN");
    EXPECT_TRUE(t.file(3).is_open());
    EXPECT_FALSE(host_file(t, "NOTES.DAT").empty());
    EXPECT_EQ(t.opened(), (Opens{{"MAIN", "1", "NOTES"}}));
    EXPECT_TRUE(t.messages.empty());
    EXPECT_TRUE(t.stops.empty());
}

// Stale key files: the bottom row says so while the keys are rebuilt, and comes back afterwards.
TEST(CfmCheck, StaleKeysAreRebuiltWithTheStatusRowShown) {
    // Two ways for keys to be stale: the key file is gone, or it is older than the data it
    // indexes.
    enum class Stale { missing, mismatched };
    for (const Stale stale : {Stale::missing, Stale::mismatched}) {
        FilesProgram t;
        t.make(1, {"RED", "GREEN"});
        const fs::path key = host_file(t, t.file(1).key_file_name(0));
        ASSERT_FALSE(key.empty());
        if (stale == Stale::missing) {
            fs::remove(key);
        } else {
            // The key file is copied while the data holds RED and GREEN, BLUE is then added, and
            // the old copy is put back. The data now has three records while its key file still
            // describes two.
            const auto old = slurp(key);
            t.file(1).open();
            t.file(1).record().text(0) = "BLUE";
            t.file(1).add();
            t.file(1).close();
            spill(key, old);
        }
        // The letters repeat after 26 columns, but the attribute is the column number itself, so
        // no two of the 80 cell words are equal and a shifted or partly restored row would be
        // noticed.
        t.start();
        // A busy bottom row, every cell different.
        for (int c = 1; c <= 80; ++c) t.p.rt->put_cell(25, c, std::uint8_t('A' + c % 26), std::uint8_t(c));
        std::vector<std::uint16_t> row_before;
        for (int c = 1; c <= 80; ++c) row_before.push_back(t.p.rt->cell(25, c));

        // What row 25 shows whenever DOS writes a file (the key files are written by the rebuild).
        std::vector<std::string> shown;
        std::vector<std::uint8_t> attrs;
        // Installing nullptr is only a way to get hold of the current DOS handler. The wrapper set
        // next observes the call and passes it on to that handler, so file access works as usual.
        auto dos = t.p.m->set_handler(0x21, nullptr);
        t.p.m->set_handler(0x21, [&](pc::Regs& r) {
            if (r.ax.h() == 0x40) {
                shown.push_back(t.screen_row(25, 1, 80));
                // Column 40 lies inside the centred text, and the shift keeps only the attribute
                // byte.
                attrs.push_back(std::uint8_t(t.p.rt->cell(25, 40) >> 8));
            }
            dos(r);
        });
        t.check(1, 1, "MAIN");
        // The wrapper refers to locals of this loop pass, which are destroyed before the machine
        // is, so it must be taken out here.
        t.p.m->set_handler(0x21, dos);

        // The text is 30 characters long, and 25 blanks on either side fill the 80 columns
        // exactly.
        const std::string want = std::string(25, ' ') + "Rebuilding Key Files For COLOR" + std::string(25, ' ');
        ASSERT_FALSE(shown.empty());
        // Only the first write is compared, as the message has to be up before the rebuild starts
        // writing.
        EXPECT_EQ(shown.front(), want);
        EXPECT_EQ(attrs.front(), 0x4E);  // yellow on red
        std::vector<std::uint16_t> row_after;
        for (int c = 1; c <= 80; ++c) row_after.push_back(t.p.rt->cell(25, c));
        EXPECT_EQ(row_after, row_before);
        // The rebuild must leave no colour setting and no window behind for the caller's next
        // output.
        EXPECT_FALSE(t.p.rt->colour().has_value());
        EXPECT_EQ(t.p.rt->open_windows(), 0u);
        EXPECT_TRUE(t.file(1).is_open());
        EXPECT_EQ(t.opened(), (Opens{{"MAIN", "1", "COLOR"}}));
        EXPECT_TRUE(t.messages.empty());

        // The rebuilt keys open cleanly next time.
        t.file(1).close();
        t.file(1).open();
        EXPECT_EQ(t.p.rt->errorcode(), 0);
    }
}

// Covers the whole cycle: three files under three owners, two of them on a chosen record, are
// saved, closed, reopened and finally released by their owners.
TEST(CfmSave, EveryFileIsClosedAndReopenedOnItsRecordUnderItsOwner) {
    FilesProgram t;
    t.make(1, {"RED", "GREEN", "BLUE"});
    t.make(2, {"A1", "B2", "C3"});
    t.make(3, {"n1", "n2"});
    t.start();
    (void)CFM_INIT(*t.p.vtm, "MAIN");
    (void)CFM_INIT(*t.p.vtm, "MAIN");
    (void)CFM_INIT(*t.p.vtm, "ABOUT");
    t.check(1, 1, "MAIN");
    // Record 2 of COLOR is GREEN. The position and the name are both looked for again after the
    // reopening.
    t.file(1).get(2);
    t.check(2, 1, "ABOUT");
    t.file(2).get(3);
    t.check(3, 2, "MAIN");  // no current record
    const Opens before = t.opened();
    // The list is in order of procedure, instance and label, not of opening, so ABOUT's ORDERS
    // comes first although COLOR was checked before it.
    ASSERT_EQ(before, (Opens{{"ABOUT", "1", "ORDERS"}, {"MAIN", "1", "COLOR"}, {"MAIN", "2", "NOTES"}}));
    t.calls.clear();

    CFM_SAVE(*t.p.vtm);
    // The open list is walked from its last entry to its first: NOTES (3), COLOR (1), ORDERS (2).
    // All the action 2 calls come before the first action 3 call, the action CFM_EXIT also closes
    // with.
    EXPECT_EQ(t.calls, (std::vector<Filmgr>{{2, 3}, {2, 1}, {2, 2}, {3, 3}, {3, 1}, {3, 2}}));
    for (int k = 1; k <= 3; ++k) EXPECT_FALSE(t.file(k).is_open()) << k;
    EXPECT_TRUE(t.opened().empty());
    auto& saved = t.p.vtm->cfm.Q_CFM_Saved;
    ASSERT_EQ(saved.records(), 3);
    // The expected rows follow the same backward walk. The last column is the record position, 0
    // for NOTES because no record of it was read.
    struct Row {
        std::string proc, instance;
        int number;
        double pointer;
    } want[] = {{"MAIN", "2", 3, 0}, {"MAIN", "1", 1, 2}, {"ABOUT", "1", 2, 3}};
    for (int i = 1; i <= 3; ++i) {
        saved.get(i);
        EXPECT_EQ(saved.QS_PROC().clip(), want[i - 1].proc) << i;
        EXPECT_EQ(saved.QS_INSTANCE().clip(), want[i - 1].instance) << i;
        EXPECT_EQ(saved.QS_NUMBER(), want[i - 1].number) << i;
        EXPECT_EQ(saved.QS_POINTER().number(), want[i - 1].pointer) << i;
    }

    t.calls.clear();
    CFM_REOPEN(*t.p.vtm);
    EXPECT_EQ(t.calls, (std::vector<Filmgr>{{1, 3}, {1, 1}, {1, 2}}));  // reverse of the open order
    for (int k = 1; k <= 3; ++k) EXPECT_TRUE(t.file(k).is_open()) << k;
    EXPECT_EQ(t.file(1).pointer(), 2);
    // The record itself must be back in the buffer, not just the position, because the program
    // goes on using its fields.
    EXPECT_EQ(t.file(1).record().text(0).clip(), "GREEN");
    EXPECT_EQ(t.file(2).pointer(), 3);
    EXPECT_EQ(t.file(2).record().text(0).clip(), "C3");
    EXPECT_EQ(t.file(3).pointer(), 0);
    Opens after = t.opened();
    // Sorting both lists by label, which is unique here, compares owners and files without
    // depending on the order in which reopening added the entries.
    std::sort(after.begin(), after.end(), [](const Opened& a, const Opened& b) { return a.label < b.label; });
    Opens sorted_before = before;
    std::sort(sorted_before.begin(), sorted_before.end(), [](const Opened& a, const Opened& b) { return a.label < b.label; });
    EXPECT_EQ(after, sorted_before);
    // The saved list is used up by reopening and the flag is back at 0, so later opens count as
    // ordinary ones.
    EXPECT_EQ(saved.records(), 0);
    EXPECT_EQ(t.p.vtm->cfm.CFM_REOPEN_FLAG, 0);
    EXPECT_TRUE(t.messages.empty());

    // Their owners' exits close them as before, each instance its own.
    rt::SHORT two = 2;
    // Exit of instance 2 reaches instances from 2 up, so NOTES closes while COLOR, owned by MAIN
    // 1, stays open.
    CFM_EXIT(*t.p.vtm, "MAIN", rt::VarRef::of(two));
    EXPECT_FALSE(t.file(3).is_open());
    EXPECT_TRUE(t.file(1).is_open());
    rt::SHORT one = 1;
    CFM_EXIT(*t.p.vtm, "ABOUT", rt::VarRef::of(one));
    EXPECT_FALSE(t.file(2).is_open());
    EXPECT_TRUE(t.file(1).is_open());
}

// With an empty open list both calls must pass without reaching the call-back at all.
TEST(CfmSave, NothingOpenSavesNothing) {
    FilesProgram t;
    t.start();
    CFM_SAVE(*t.p.vtm);
    CFM_REOPEN(*t.p.vtm);
    EXPECT_TRUE(t.calls.empty());
    EXPECT_EQ(t.p.vtm->cfm.Q_CFM_Saved.records(), 0);
}

TEST(CfmOpen, NameActionFetchesTheDosNameAndOtherActionsDoNothing) {
    FilesProgram t;
    t.make(1);
    t.start();
    // Action 4 puts the name in CFM_FILE_NAME just as it was declared, with its lower-case
    // extension.
    t.p.vtm->C_FILMGR(4, 1);
    EXPECT_EQ(t.p.vtm->cfm.CFM_FILE_NAME.clip(), "COLOR.dat");
    // Action 9 stands for a number with no meaning here: the call returns with the file closed and
    // nothing recorded.
    t.p.vtm->C_FILMGR(9, 1);
    EXPECT_FALSE(t.file(1).is_open());
    EXPECT_TRUE(t.opened().empty());
}

}  // namespace
}  // namespace fw::test
