/*
 * Drives C_FILMGR(action, number) on a bare program object and checks what it leaves in the
 * registration queues, the files' open state and PROC_CONTEXT. Each test first makes the start-up
 * call (0, 0), which fills the queues with the program and COLOR as file 1. Tests that need COLOR
 * open then go through CFM_CHECK, and later calls act on that number.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app_fixture.h"
#include "framework/files/cfm.h"

namespace app::test {
namespace {

std::string pair(Kvantir& k) {
    auto& c = k.G.PROC_CONTEXT;
    return c.CURRENT_PROC_NAME().str() + "|" + c.CURRENT_TEMPLATE().str() + "|" + c.CALLER_PROC_NAME().str() + "|" +
           c.CALLER_TEMPLATE().str();
}

// The start-up call registers the program and COLOR (not create-if-missing), passes over
// XXXFILES and opens nothing.
TEST(CFilmgr, RegistersTheProgramAndItsFiles) {
    Object o;
    Kvantir& k = *o.k;
    k.C_FILMGR(0, 0);
    EXPECT_EQ(k.FILMGR_INSTANCE.view(), "1 ");
    auto& procs = k.cfm.Q_CFM_Proc;
    ASSERT_EQ(procs.records(), 1);
    // get loads record 1 into the queue's own fields, so the QP_ reads below depend on it.
    procs.get(1);
    EXPECT_EQ(procs.QP_NAME().clip(), "KVANTIR");
    auto& files = k.cfm.Q_CFM_File;
    ASSERT_EQ(files.records(), 1) << "XXXFILES is passed over";
    files.get(1);
    EXPECT_EQ(files.QF_LABEL().clip(), "COLOR");
    EXPECT_EQ(files.QF_NUMBER(), 1);
    EXPECT_EQ(files.QF_CREATE(), 0);
    EXPECT_FALSE(k.COLOR.is_open());
    EXPECT_FALSE(k.XXXFILES.is_open());
    EXPECT_FALSE(std::filesystem::exists(o.dir / "XXXFILES.dat"));
}

// Each call sets "CFM manager"/"Internal" for its length and puts the pair back.
TEST(CFilmgr, PutsTheProcedurePairBack) {
    Object o;
    Kvantir& k = *o.k;
    k.C_FILMGR(0, 0);
    auto& c = k.G.PROC_CONTEXT;
    // Known names go in after start-up and before CFM_CHECK, so a pair that is not put back shows
    // as something other than MAIN/PemraForm.
    c.CURRENT_PROC_NAME() = "MAIN";
    c.CURRENT_TEMPLATE() = "PemraForm";
    rt::SHORT instance = 1;
    fw::CFM_CHECK(k, k.COLOR, "COLOR", rt::VarRef::of(instance), "MAIN");
    ASSERT_TRUE(k.COLOR.is_open());
    k.C_FILMGR(2, 1);
    EXPECT_EQ(c.CURRENT_PROC_NAME().clip(), "MAIN");
    EXPECT_EQ(c.CURRENT_TEMPLATE().clip(), "PemraForm");
    k.C_FILMGR(3, 1);
    EXPECT_FALSE(k.COLOR.is_open());
    EXPECT_EQ(c.CURRENT_PROC_NAME().clip(), "MAIN");
    EXPECT_EQ(c.CURRENT_TEMPLATE().clip(), "PemraForm");
    EXPECT_EQ(c.CALLER_PROC_NAME().clip(), "MAIN") << "where C_FILMGR kept the pair";
}

// Numbers it does not know, and XXXFILES, do nothing.
TEST(CFilmgr, OtherNumbersDoNothing) {
    Object o;
    Kvantir& k = *o.k;
    k.C_FILMGR(0, 0);
    rt::SHORT instance = 1;
    fw::CFM_CHECK(k, k.COLOR, "COLOR", rt::VarRef::of(instance), "MAIN");
    const std::string before = pair(k);
    // Sixteen calls, with COLOR open throughout, so a number wrongly taken for file 1 would show,
    // for instance by action 3 closing it.
    for (int n : {2, 3, 4, 200}) {
        for (int action : {1, 2, 3, 4}) k.C_FILMGR(rt::BYTE(action), rt::BYTE(n));
    }
    EXPECT_TRUE(k.COLOR.is_open());
    EXPECT_FALSE(k.XXXFILES.is_open());
    EXPECT_EQ(k.cfm.Q_CFM_Proc.records(), 1) << "only number 0 registers the program";
    // Just the leading 25 characters are compared, as the caller fields at the end serve C_FILMGR
    // as its store for the pair.
    EXPECT_EQ(pair(k).substr(0, 25), before.substr(0, 25));
    // Action 4 for COLOR fetches its DOS name.
    k.C_FILMGR(4, 1);
    EXPECT_EQ(k.cfm.CFM_FILE_NAME.clip(), "COLOR.dat");
}

}  // namespace
}  // namespace app::test
