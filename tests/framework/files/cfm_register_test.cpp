// Registration of procedures and files, CFM_CHECK's bookkeeping and messages, and CFM_EXIT.

#include <gtest/gtest.h>

#include "cfm_fixture.h"
#include "framework/core/vtm.h"

namespace fw::test {
namespace {

using Strings = std::vector<std::string>;
using Opens = std::vector<Opened>;

// Names are counted without regard to case, so "main" is the second MAIN. The number comes back as
// text padded to two characters.
TEST(CfmInit, InstancesCountPerName) {
    FilesProgram t;
    t.start();
    EXPECT_EQ(CFM_INIT(*t.p.vtm, "Main"), "1 ");
    EXPECT_EQ(CFM_INIT(*t.p.vtm, "ABOUT"), "1 ");
    EXPECT_EQ(CFM_INIT(*t.p.vtm, "main"), "2 ");
    // Kept in key order; the program's own registration came first.
    EXPECT_EQ(t.procs(), (Strings{"ABOUT/1", "KVANTIR/1", "MAIN/1", "MAIN/2"}));
}

// After three registrations instance 2 exits. The next one takes the gap between 1 and 3 instead
// of becoming 4.
TEST(CfmInit, AFreedInstanceIsGivenAgain) {
    FilesProgram t;
    t.start();
    for (int i = 0; i < 3; ++i) (void)CFM_INIT(*t.p.vtm, "MAIN");
    rt::SHORT two = 2;
    CFM_EXIT(*t.p.vtm, "MAIN", rt::VarRef::of(two));
    // CFM_EXIT writes through the reference and leaves the caller's variable one lower, so it
    // needs a real variable and each call a fresh value.
    EXPECT_EQ(two, 1);
    EXPECT_EQ(CFM_INIT(*t.p.vtm, "MAIN"), "2 ");
}

// Instance numbers end at 99, which still fits two characters. When all are taken the answer is 0
// and the list does not grow.
TEST(CfmInit, TheHundredthRegistrationGetsZeroAndExitZeroClosesEveryInstance) {
    FilesProgram t;
    t.make(1);
    t.make(2);
    t.start();
    for (int i = 1; i <= 99; ++i) ASSERT_EQ(CFM_INIT(*t.p.vtm, "MAIN"), cfm::instance_text(i));
    EXPECT_EQ(CFM_INIT(*t.p.vtm, "MAIN"), "0 ");
    // 99 registrations of MAIN and the one KVANTIR made at start-up.
    EXPECT_EQ(t.p.vtm->cfm.Q_CFM_Proc.records(), 100);  // nothing added

    t.check(1, 1, "MAIN");
    t.check(2, 99, "MAIN");
    // An exit closes files of its instance and above, and every recorded instance is at least 0,
    // so those of instances 1 and 99 both go.
    rt::SHORT zero = 0;
    CFM_EXIT(*t.p.vtm, "MAIN", rt::VarRef::of(zero));
    EXPECT_FALSE(t.file(1).is_open());
    EXPECT_FALSE(t.file(2).is_open());
    EXPECT_TRUE(t.opened().empty());
    EXPECT_EQ(t.calls, (std::vector<Filmgr>{{3, 1}, {3, 2}}));
    EXPECT_EQ(t.p.vtm->cfm.Q_CFM_Proc.records(), 100);  // no registration has instance 0
    EXPECT_EQ(zero, -1);
}

// Registration runs in file number order and the call-back then sorts by label, so the numbers
// come out as 1, 5, 3, 2. The create flag is 1 for files 3 and 5, the ones passed with sign -1.
TEST(CfmSetfile, StartUpRegistersEveryFileSortedAndNoneOpens) {
    FilesProgram t;
    t.start();
    auto& q = t.p.vtm->cfm.Q_CFM_File;
    ASSERT_EQ(q.records(), 4);  // XXXFILES is passed over
    struct Row {
        std::string label;
        int number, create;
    } want[] = {{"COLOR", 1, 0}, {"LOG", 5, 1}, {"NOTES", 3, 1}, {"ORDERS", 2, 0}};
    for (int i = 1; i <= 4; ++i) {
        q.get(i);
        const Row& w = want[i - 1];
        EXPECT_EQ(q.QF_LABEL().clip(), w.label);
        EXPECT_EQ(q.QF_NUMBER(), w.number) << w.label;
        EXPECT_EQ(q.QF_CREATE(), w.create) << w.label;
        EXPECT_EQ(q.QF_SEEN(), 0) << w.label;
        EXPECT_EQ(q.QF_SPARE().view(), "   ") << w.label;
    }
    EXPECT_EQ(t.procs(), Strings{"KVANTIR/1"});
    for (int k = 1; k <= 5; ++k) EXPECT_FALSE(t.file(k).is_open());
}

// Calls CFM_OPEN with action 0 directly, without the sign argument. The numbers 7 and 8 are not
// the fixture's own, which shows that the number given is the one kept. "xxColor" is skipped
// whatever its case, leaving one record.
TEST(CfmSetfile, LabelsAreKeptInUpperCase) {
    FilesProgram t;
    CFM_OPEN(*t.p.vtm, t.file(2), "orders", 0, 7);
    CFM_OPEN(*t.p.vtm, t.file(1), "xxColor", 0, 8);
    auto& q = t.p.vtm->cfm.Q_CFM_File;
    ASSERT_EQ(q.records(), 1);
    q.get(1);
    EXPECT_EQ(q.QF_LABEL().clip(), "ORDERS");
    EXPECT_EQ(q.QF_NUMBER(), 7);
}

TEST(CfmCheck, OpensAndRecordsOnceWhoeverChecksAgain) {
    FilesProgram t;
    t.make(1);
    t.start();
    t.check(1, 1, "Main");
    EXPECT_TRUE(t.file(1).is_open());
    EXPECT_EQ(t.opened(), (Opens{{"MAIN", "1", "COLOR"}}));
    auto& q = t.p.vtm->cfm.Q_CFM_File;
    // get_by searches with the value in the record buffer, so the label has to be set first.
    q.QF_LABEL() = "COLOR";
    q.get_by("QF_LABEL");
    // The first check turned this from the 0 it has after registration into 1.
    EXPECT_EQ(q.QF_SEEN(), 1);

    // A second check by the same owner, or by another one, finds the file recorded already. It
    // adds no entry, and MAIN stays the owner.
    t.check(1, 1, "MAIN");
    t.check(1, 1, "ABOUT");
    EXPECT_EQ(t.opened(), (Opens{{"MAIN", "1", "COLOR"}}));
    EXPECT_TRUE(t.messages.empty());
    EXPECT_TRUE(t.file(1).is_open());
}

// The first check finds the file open but absent from the open list, so it reports this and
// records MAIN as owner. The second finds that entry and stays quiet.
TEST(CfmCheck, AFileOpenedElsewhereIsAdoptedWithOneMessage) {
    FilesProgram t;
    t.make(2, {"A1", "B2"});
    t.start();
    t.file(2).open();
    ASSERT_EQ(t.p.rt->errorcode(), 0);
    t.check(2, 1, "MAIN");
    t.check(2, 1, "MAIN");
    EXPECT_EQ(t.messages, Strings{"CFM ERROR: ORDERS had been opened outside of CFM."});
    EXPECT_EQ(t.opened(), (Opens{{"MAIN", "1", "ORDERS"}}));

    // Once adopted, the file is closed by its owner's exit like one CFM opened itself.
    rt::SHORT one = 1;
    CFM_EXIT(*t.p.vtm, "MAIN", rt::VarRef::of(one));
    EXPECT_FALSE(t.file(2).is_open());
}

// The label is upper-cased but not clipped: the trailing blank of "Bogus " is why the message has
// two blanks before "is".
TEST(CfmCheck, AnUnknownLabelShowsItsMessageAndOpensNothing) {
    FilesProgram t;
    t.make(1);
    t.start();
    rt::SHORT one = 1;
    CFM_CHECK(*t.p.vtm, t.file(1), "Bogus ", rt::VarRef::of(one), "MAIN");
    EXPECT_EQ(t.messages, Strings{"CFM ERROR: BOGUS  is an invalid label.  No files were opened."});
    EXPECT_FALSE(t.file(1).is_open());
    EXPECT_TRUE(t.opened().empty());
}

// Only the first two letters count, in either case, so even the bare "xX" is passed over and the
// file is not opened.
TEST(CfmCheck, XxLabelsArePassedOverWithoutAMessage) {
    FilesProgram t;
    t.start();
    rt::SHORT one = 1;
    for (const char* label : {"XXXFILES", "xxxfiles", "xX"}) {
        CFM_CHECK(*t.p.vtm, t.file(4), label, rt::VarRef::of(one), "MAIN");
        EXPECT_FALSE(t.file(4).is_open()) << label;
    }
    EXPECT_TRUE(t.messages.empty());
    EXPECT_TRUE(t.opened().empty());
    EXPECT_EQ(t.p.rt->open_windows(), 0u);
}

// A negative instance loses its sign: -12 is stored as the text 12.
TEST(CfmCheck, InstanceIsRecordedAsItsAbsoluteValue) {
    FilesProgram t;
    t.make(1);
    t.start();
    t.check(1, -12, "ORDER");
    EXPECT_EQ(t.opened(), (Opens{{"ORDER", "12", "COLOR"}}));
}

// COLOR belongs to MAIN 1, ORDERS to MAIN 2 and NOTES to ABOUT 1. Exit 2 closes ORDERS alone. Exit
// 1 closes COLOR and ORDERS, yet removes only the registration MAIN/1, so MAIN/2 stays listed.
// ABOUT is not touched in either case.
TEST(CfmExit, ClosesTheFilesOfThisInstanceAndAbove) {
    struct Case {
        rt::SHORT exit_instance;
        bool color_open, orders_open, notes_open;
        Strings procs;
    } cases[] = {
        {2, true, false, true, {"ABOUT/1", "KVANTIR/1", "MAIN/1"}},
        {1, false, false, true, {"ABOUT/1", "KVANTIR/1", "MAIN/2"}},
    };
    for (const auto& c : cases) {
        FilesProgram t;
        t.make(1);
        t.make(2);
        t.make(3);
        t.start();
        (void)CFM_INIT(*t.p.vtm, "MAIN");
        (void)CFM_INIT(*t.p.vtm, "MAIN");
        (void)CFM_INIT(*t.p.vtm, "ABOUT");
        t.check(1, 1, "MAIN");
        t.check(2, 2, "MAIN");
        t.check(3, 1, "ABOUT");
        rt::SHORT inst = c.exit_instance;
        // The lower-case name must still find the entries kept as MAIN.
        CFM_EXIT(*t.p.vtm, "main", rt::VarRef::of(inst));
        EXPECT_EQ(t.file(1).is_open(), c.color_open) << c.exit_instance;
        EXPECT_EQ(t.file(2).is_open(), c.orders_open) << c.exit_instance;
        EXPECT_EQ(t.file(3).is_open(), c.notes_open) << c.exit_instance;
        EXPECT_EQ(t.procs(), c.procs) << c.exit_instance;
        EXPECT_EQ(inst, c.exit_instance - 1);
    }
}

// The procedure list is not empty, it just lacks this name, and that is accepted silently. An
// empty list, by contrast, ends the program with a stop box.
TEST(CfmExit, AnUnregisteredNameClosesNothingAndSaysNothing) {
    FilesProgram t;
    t.make(1);
    t.start();
    t.check(1, 1, "MAIN");
    // The instance may also be a text variable: "1" is lowered to "0" in place, as a number would
    // be.
    rt::String<2> one{"1"};
    CFM_EXIT(*t.p.vtm, "C_FilMgr", rt::VarRef::of(one));
    EXPECT_TRUE(t.file(1).is_open());
    EXPECT_EQ(t.procs(), Strings{"KVANTIR/1"});
    EXPECT_TRUE(t.stops.empty());
    EXPECT_EQ(one.clip(), "0");
}

// Bookkeeping that has gone missing ends the program through the stop box.
TEST(CfmExit, MissingBookkeepingEndsTheProgram) {
    // The first setup skips start(), so not even KVANTIR is registered. The second has an open
    // entry whose label matches no registered file.
    enum class Setup { nothing_registered, open_file_not_registered };
    struct Case {
        Setup setup;
        std::string stop;
    } cases[] = {
        {Setup::nothing_registered, "Q_CFM_Exit: Proc Missing in Q_CFM_Proc"},
        {Setup::open_file_not_registered, "Q_CFM_Exit: File Missing in Q_CFM_File"},
    };
    for (const auto& c : cases) {
        FilesProgram t;
        bool went_on = false;
        t.p.rt->run_program([&] {
            if (c.setup == Setup::open_file_not_registered) {
                t.start();
                // The entry is added behind CFM_CHECK's back, since the check would refuse the
                // unknown label GHOST.
                auto& q = t.p.vtm->cfm.Q_CFM_Open;
                q.QO_PROC() = "MAIN";
                q.QO_INSTANCE() = "1";
                q.QO_LABEL() = "GHOST";
                q.add();
            }
            rt::SHORT one = 1;
            CFM_EXIT(*t.p.vtm, "MAIN", rt::VarRef::of(one));
            went_on = true;
        });
        EXPECT_EQ(t.stops, Strings{c.stop}) << c.stop;
        EXPECT_FALSE(went_on) << c.stop;
        // The program has to stop before the call-back runs, because without a registered file
        // there is no number to pass it.
        EXPECT_TRUE(t.calls.empty()) << c.stop;  // nothing closed in the wrong file's name
    }
}

}  // namespace
}  // namespace fw::test
