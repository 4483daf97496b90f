/*
 * Runs the ten palette procedures, and CC, which picks among them from the flags of a record, and
 * judges each run by the DAC writes the watch collected and by what the COLOR record holds
 * afterwards. kPalettes gives the expected colours as text, and dac_text renders the adapter's DAC
 * in the same form, so one string comparison covers a whole palette. COLOR is opened before its
 * record is used, and where DAC writes are counted the watch is cleared after the setup.
 */
#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "app/data_files.h"
#include "app/palettes.h"
#include "app_fixture.h"
#include "platform/pc/video/adapter.h"

namespace app::test {
namespace {

// The sixteen colours of each palette as red/green/blue, colour 0 first.
struct Expected {
    const char* name;
    const char* colours;
};
// The order is part of the data: entry n - 1 belongs to palette number n, matching
// PALETTE_PROCEDURES, so a reordered entry would be compared with another palette's output.
const Expected kPalettes[] = {
    {"Kestro", "0/0/0 0/21/26 63/63/42 41/50/50 48/17/27 63/63/63 0/0/0 48/48/48 "
               "16/16/22 36/36/42 12/47/50 54/61/61 46/22/35 50/41/51 63/63/42 63/63/63"},
    {"Marina", "0/0/0 0/22/20 63/63/45 0/40/36 36/12/26 63/63/63 0/0/0 39/39/39 "
               "2/16/14 13/35/33 11/55/42 9/49/45 45/21/35 54/41/49 63/63/45 63/63/63"},
    {"Designer", "0/0/0 10/8/31 63/63/33 21/48/52 46/0/26 63/63/63 0/0/0 39/39/39 "
                 "3/4/23 14/25/44 44/62/38 28/56/54 58/3/29 59/33/47 63/63/33 63/63/63"},
    {"Western", "0/0/0 30/0/0 63/55/25 49/34/30 44/7/0 63/63/63 0/0/0 39/39/39 "
                "21/0/1 39/0/13 63/30/17 63/48/44 56/0/0 63/52/42 63/55/25 63/63/63"},
    {"Dos", "0/0/0 0/0/42 63/63/21 0/42/42 42/0/0 63/63/63 0/0/0 39/39/39 "
            "15/15/15 21/21/63 21/63/21 21/63/63 63/21/21 63/21/63 63/63/21 63/63/63"},
    {"Pastels", "0/0/0 20/29/44 63/63/39 62/48/48 52/4/35 63/63/63 0/0/0 39/39/39 "
                "22/15/18 29/38/53 41/62/48 63/54/54 61/25/42 59/40/52 63/63/39 63/63/63"},
    {"Neon", "0/0/0 0/0/63 63/63/0 63/5/38 63/0/0 63/63/63 0/0/0 39/39/39 "
             "15/15/15 0/47/63 33/63/49 2/57/63 63/31/23 54/4/63 63/63/0 63/63/63"},
    {"Steel", "0/0/0 25/24/27 63/63/43 51/51/51 36/0/19 63/63/63 0/0/0 41/41/41 "
              "16/16/16 37/37/37 53/53/53 58/58/58 49/13/22 55/55/55 63/63/43 63/63/63"},
    {"Violet", "0/0/0 31/0/23 63/63/42 49/42/46 45/26/32 63/63/63 0/0/0 47/39/39 "
               "23/0/19 39/8/31 58/35/43 55/48/52 55/36/42 56/46/56 63/63/42 63/63/63"},
    {"NewMex", "0/0/0 24/35/32 63/63/42 57/37/32 41/0/5 63/63/63 0/0/0 56/44/39 "
               "22/22/22 31/42/39 42/46/42 63/47/42 51/10/15 63/57/52 63/63/42 63/63/63"},
};

// The colour register of text colour c under the adapter's default attribute palette.
int reg(int c) { return c == 6 ? 20 : c >= 8 ? c + 48 : c; }

// Goes through reg, so colour 6 is read from DAC register 20 and colour 8 from register 56.
// Triples are joined by single blanks with none in front, because the result must equal a
// kPalettes string exactly.
std::string dac_text(pc::Adapter& a) {
    std::string out;
    for (int c = 0; c < 16; ++c) {
        const auto v = a.dac(reg(c));
        out += (c ? " " : "") + std::to_string(v[0]) + "/" + std::to_string(v[1]) + "/" + std::to_string(v[2]);
    }
    return out;
}

// Each palette, applied over another one, sets all sixteen colours, stores its name blank-padded
// and writes record 1 back.
TEST(Palettes, EachPaletteSetsItsSixteenColoursAndRecordsItsName) {
    for (int n = 1; n <= 10; ++n) {
        const Expected& e = kPalettes[n - 1];
        SCOPED_TRACE(e.name);
        Object o;
        Kvantir& k = *o.k;
        k.COLOR.open();
        k.COLOR.add();  // record 1, as MAIN leaves it
        // The procedures count from 0, so n % 10 is the palette after n: the second for n = 1, and
        // back to the first for n = 10. A colour that the palette under test failed to set would
        // keep this one's value.
        PALETTE_PROCEDURES[std::size_t(n % 10)](k);  // some other palette first
        // Without this the first palette's writes would be counted too, 32 instead of 16.
        o.watch->clear();
        PALETTE_PROCEDURES[std::size_t(n - 1)](k);
        EXPECT_EQ(o.watch->dac.size(), 16u);
        // Bounded by what was recorded, since a failed count above does not end the test.
        for (std::size_t i = 0; i < o.watch->dac.size(); ++i)
            EXPECT_EQ(o.watch->dac[i].reg, reg(int(i))) << "colours in ascending order";
        EXPECT_EQ(dac_text(o.m->adapter()), e.colours);
        ColorRecord col(k.COLOR.record());
        EXPECT_EQ(col.PALETTE().view(), rt::pad_text(e.name, 8));
        EXPECT_EQ(col.FLAGS().view(), std::string(10, ' ')) << "the flags are the form's to set";
        // The record on disk holds the name.
        k.COLOR.close();
        // Reopening and fetching record 1 proves that the name reached the file and not just the
        // buffer. The count of 1 shows that the record was written over, not added again.
        k.COLOR.open();
        k.COLOR.get(1);
        EXPECT_EQ(ColorRecord(k.COLOR.record()).PALETTE().view(), rt::pad_text(e.name, 8));
        EXPECT_EQ(k.COLOR.records(), 1);
    }
}

// CC applies every flagged palette in flag order, and nothing for other flag contents.
TEST(Palettes, CcAppliesTheFlaggedPalettes) {
    struct Case {
        const char* flags;
        std::vector<int> applied;  // palette numbers, in order
        const char* name;          // COL:PALETTE afterwards
    };
    // Position n of the ten flags stands for palette n, and only the character 1 counts. In "2 X 0
    // y 11" the 2, X, 0 and y are passed over, while positions 9 and 10 apply palettes 9 and 10.
    const Case cases[] = {
        {"          ", {}, "        "},
        {"   1      ", {4}, "Western "},
        {" 1    1   ", {2, 7}, "Neon    "},
        {"2 X 0 y 11", {9, 10}, "NewMex  "},
        {"         1", {10}, "NewMex  "},
        {"1         ", {1}, "Kestro  "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("flags \"") + c.flags + "\"");
        Object o;
        Kvantir& k = *o.k;
        k.COLOR.open();
        ColorRecord(k.COLOR.record()).FLAGS() = c.flags;
        k.COLOR.add();
        k.COLOR.record().clear();  // CC reads record 1 itself
        o.watch->clear();
        CC(k);
        // Every applied palette writes all sixteen registers, so flags 2 and 7 give 32 writes.
        // Only the last one stays visible, which is why the colours and the name are those of the
        // last number in the list.
        ASSERT_EQ(o.watch->dac.size(), 16 * c.applied.size());
        if (!c.applied.empty()) {
            EXPECT_EQ(dac_text(o.m->adapter()), kPalettes[c.applied.back() - 1].colours);
        }
        k.COLOR.get(1);
        EXPECT_EQ(ColorRecord(k.COLOR.record()).PALETTE().view(), c.name);
        EXPECT_EQ(ColorRecord(k.COLOR.record()).FLAGS().view(), c.flags);
    }
}

// A failed read leaves the buffer as it was: its flags decide.
TEST(Palettes, CcWithNoRecordUsesTheBuffer) {
    Object o;
    Kvantir& k = *o.k;
    k.COLOR.open();
    // The flag is set in the buffer without add, so the file stays empty and CC's read has no
    // record 1 to fetch. Flag 3 selects kPalettes[2].
    ColorRecord(k.COLOR.record()).FLAG(3) = "1";
    CC(k);
    EXPECT_EQ(dac_text(o.m->adapter()), kPalettes[2].colours);
    EXPECT_EQ(k.COLOR.records(), 0) << "nothing to write over";
}

}  // namespace
}  // namespace app::test
