/*
 * Checks the number that SYSINC puts in a field, and what the call does to the file and its record
 * buffer. The fixture builds a small invoice file with an ascending and a descending key on the
 * same field, each test calls SYSINC, and contents() reads the file back. The result is one more
 * than the first value in key order, or 1 when there is none to read.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/core/record_helpers.h"
#include "framework/core/vtm.h"
#include "framework/program_fixture.h"
#include "platform/rt/errors.h"

namespace fw::test {
namespace {

constexpr rt::FieldDef kLayout[] = {
    {"INV:SEQ", rt::Kind::long_, 0, 4},
    {"INV:NAME", rt::Kind::text, 4, 8},
};
rt::FileDecl invoices() {
    return {"INVOICE.dat", "INV", "INVOICE", 12, kLayout,
            {{"INV:DOWN", {{"INV:SEQ", true}}, false}, {"INV:UP", {{"INV:SEQ", false}}, false}}};
}

// Members are public because the setup functions in the case table reach them through a plain
// SysincTest reference.
class SysincTest : public ::testing::Test {
public:
    SysincTest() : file(p.rt->files(), invoices()) {}
    void make(const std::vector<std::pair<int, const char*>>& records) {
        file.create();  // and opens it
        for (const auto& [seq, name] : records) {
            seq_field().assign(double(seq));
            name_field().assign(std::string_view(name));
            file.add();
        }
        file.close();
        file.open();
        // Clears what the last add or an earlier case left in the buffer; the empty-file case
        // expects a blank name after SYSINC.
        file.record().clear();
    }
    rt::VarRef seq_field() { return file.field("INV:SEQ"); }
    rt::VarRef name_field() { return file.field("INV:NAME"); }
    // Every record of the file in record order: (seq, name).
    std::vector<std::pair<int, std::string>> contents() {
        // Reading back overwrites the record buffer and ends on a non-zero errorcode, so check the
        // field, the buffer and the error before calling this.
        std::vector<std::pair<int, std::string>> out;
        file.set();
        for (file.next(); p.rt->errorcode() == 0; file.next())
            out.emplace_back(int(seq_field().number()), std::string(rt::clip(name_field().text())));
        return out;
    }

    // p must stay ahead of file: members are built in this order, and file needs p's run time.
    Program p;
    rt::DataFile file;
};

// Added in this order, so record 1 holds 7 and record 2 holds 5.
const std::vector<std::pair<int, const char*>> kSevenFiveTwo = {{7, "a"}, {5, "b"}, {2, "c"}};

struct Case {
    const char* name;
    std::function<void(SysincTest&)> setup;
    const char* key;
    int number;  // the field after SYSINC
    std::string buffer_name;
    std::vector<std::pair<int, std::string>> after;  // the file, read back
    int error;
};

TEST_F(SysincTest, Cases) {
    // A current record is left in the file with its number at 0. Under INV:DOWN the 7 still comes
    // first and gives 8; under INV:UP the zeroed record itself comes first and gives 0 + 1 = 1.
    const std::vector<Case> cases = {
        {"descending key, current record",
         [](SysincTest& t) {
             t.make(kSevenFiveTwo);
             t.file.get(2);
         },
         "INV:DOWN", 8, "b", {{7, "a"}, {0, "b"}, {2, "c"}}, 0},
        {"descending key, no current record",
         [](SysincTest& t) {
             t.make(kSevenFiveTwo);
             t.name_field().assign(std::string_view("new"));
         },
         "INV:DOWN", 8, "new", {{7, "a"}, {5, "b"}, {2, "c"}}, 0},
        {"empty file", [](SysincTest& t) { t.make({}); }, "INV:DOWN", 1, "", {}, 0},
        {"ascending key",
         [](SysincTest& t) {
             t.make(kSevenFiveTwo);
             t.file.get(1);
         },
         "INV:UP", 1, "a", {{0, "a"}, {5, "b"}, {2, "c"}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.setup(*this);
        SYSINC(*p.vtm, file, c.key, seq_field());
        EXPECT_EQ(p.rt->errorcode(), c.error);
        EXPECT_EQ(seq_field().number(), c.number);
        EXPECT_EQ(rt::clip(name_field().text()), c.buffer_name);
        EXPECT_EQ(contents(), c.after);
        EXPECT_EQ(file.records(), std::int32_t(c.after.size()));
        // The next case creates the same file again, so each one leaves it closed.
        file.close();
    }
}

TEST_F(SysincTest, AFileNotOpenGivesOneAndLeavesTheError) {
    make(kSevenFiveTwo);
    file.close();
    SYSINC(*p.vtm, file, "INV:DOWN", seq_field());
    EXPECT_EQ(seq_field().number(), 1);
    EXPECT_EQ(p.rt->errorcode(), rt::err::file_not_open);
}

TEST_F(SysincTest, AFailedRereadKeepsTheRecordThatNextRead) {
    make(kSevenFiveTwo);
    // The disk fails the second read: NEXT's goes through, the re-read of the scratch record fails.
    int reads = 0;
    auto dos = p.m->set_handler(0x21, nullptr);
    p.m->set_handler(0x21, [&](pc::Regs& r) {
        // AH = 3Fh is the DOS read. Other calls do not count, and only the second read fails;
        // later ones go through to the old handler.
        if (r.ax.h() == 0x3F && ++reads == 2) return r.fail(5);
        dos(r);
    });
    SYSINC(*p.vtm, file, "INV:DOWN", seq_field());
    // The handler refers to locals of this test, while the machine lives on in the fixture, so it
    // must be taken out before the test ends.
    p.m->set_handler(0x21, dos);
    EXPECT_EQ(p.rt->errorcode(), 5);
    EXPECT_EQ(seq_field().number(), 8);
    // Nothing real is deleted; the scratch record stays behind.
    EXPECT_EQ(contents(), (std::vector<std::pair<int, std::string>>{{7, "a"}, {5, "b"}, {2, "c"}, {0, ""}}));
}

}  // namespace
}  // namespace fw::test
