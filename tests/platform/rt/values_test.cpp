#include "platform/rt/values.h"

#include <gtest/gtest.h>

#include <array>

namespace rt {
namespace {

TEST(Values, TextPadsCutsAndIgnoresTrailingBlanks) {
    String<5> s{"abcdefg"};
    EXPECT_EQ(s.view(), "abcde");
    s = "ab";
    EXPECT_EQ(s.view(), "ab   ");
    EXPECT_TRUE(s == "ab");
    EXPECT_TRUE(s == "ab      ");
    EXPECT_FALSE(s == " ab");
    EXPECT_EQ(s.clip(), "ab");
    EXPECT_EQ(s.size(), 5u);  // LEN is the declared length
    Text t(3, "xyz");
    s = t;  // assignment keeps the destination's length
    EXPECT_EQ(s.view(), "xyz  ");
    EXPECT_TRUE(String<8>("Dos") == String<3>("Dos"));
    // Bytes above 127 (code page 437) order above ASCII.
    EXPECT_TRUE(String<1>("\xEE") > "z");
}

TEST(Values, NumberTextConversions) {
    struct Case {
        const char* text;
        double number;
    } cases[] = {{"1", 1}, {"  42abc", 42}, {"-3.5", -3.5}, {"", 0}, {"x", 0}, {"+7", 7}, {" .25", 0.25}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(text_number(c.text), c.number) << c.text;
    EXPECT_EQ(number_text(1), "1");
    EXPECT_EQ(number_text(-0.0), "0");
    EXPECT_EQ(number_text(2.5, 2), "2.50");
    EXPECT_EQ(number_text(0.1), "0.1");
    EXPECT_EQ(number_as<BYTE>(300), 44);  // wraps like the 8086 store
    EXPECT_EQ(number_as<SHORT>(-1.9), -1);
    EXPECT_EQ(number_as<LONG>(1e12), LONG(std::int64_t(1e12)));
}

TEST(Values, VarRefAssignsByKind) {
    BYTE b = 0;
    String<1> flag;
    VarRef::of(flag).assign(1.0);  // the number 1 into a one-character text becomes "1"
    EXPECT_EQ(flag.view(), "1");
    VarRef::of(b).assign(VarRef::of(flag));
    EXPECT_EQ(b, 1);
    SHORT s = -5;
    String<4> t;
    VarRef::of(t).assign(VarRef::of(s));
    EXPECT_EQ(t.view(), "-5  ");
    REAL r = 0;
    VarRef::of(r).assign("3.25");
    EXPECT_DOUBLE_EQ(r, 3.25);
    EXPECT_EQ(compare(VarRef::of(t), VarRef::of(s)), std::strong_ordering::equal);  // numbers as numbers
}

TEST(Values, PackedDecimalRoundTrip) {
    struct Case {
        int digits, places;
        double in, out;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {3, 0, 123, 123, {0x01, 0x23}},
        {3, 0, -45, -45, {0xF0, 0x45}},
        {3, 0, 1234, 234, {0x02, 0x34}},  // digits beyond the declaration are dropped
        {7, 2, 2.675, 2.68, {0x00, 0x00, 0x02, 0x68}},
        {5, 0, 0, 0, {0x00, 0x00, 0x00}},
    };
    for (const auto& c : cases) {
        Decimal d(c.digits, c.places, c.in);
        EXPECT_DOUBLE_EQ(d.value(), c.out) << c.in;
        EXPECT_EQ(std::vector<std::uint8_t>(d.bytes().begin(), d.bytes().end()), c.bytes) << c.in;
    }
    Decimal money(7, 2, 3.5);
    EXPECT_EQ(VarRef::of(money).text(), "3.50");
}

// The COLOR record: 82 bytes, a group of ten flags, ten bytes, a name, a packed number.
constexpr std::array<FieldDef, 6> kColorLayout{{
    {"FLAGS", Kind::group, 0, 10},
    {"FLAG1", Kind::text, 0, 1},
    {"FLAG10", Kind::text, 9, 1},
    {"PICK1", Kind::byte, 10, 1},
    {"PALETTE", Kind::text, 20, 8},
    {"NUMBER", Kind::decimal, 30, 2, 3, 0},
}};

TEST(Values, RecordLayoutGroupAssignAndClear) {
    Record rec(82, kColorLayout);
    ASSERT_EQ(rec.size(), 82u);
    EXPECT_EQ(rec.bytes()[0], ' ');  // a fresh buffer: blanks in texts, zeros in numbers
    EXPECT_EQ(rec.bytes()[10], 0);
    EXPECT_EQ(rec.bytes()[40], 0);   // bytes of no declared field
    rec.text(0) = std::string(2, ' ') + "1";  // COL:FLAGS := ALL(" ", 2) & "1"
    EXPECT_EQ(rec.text(0).view(), "  1       ");
    rec.field(3).assign(7.0);
    rec.field(5).assign(-12.0);
    EXPECT_EQ(rec.bytes()[30], 0xF0);
    EXPECT_EQ(rec.bytes()[31], 0x12);
    rec.text(4) = "Kestro";
    rec.clear(0);  // CLEAR of the group blanks its flags and leaves the rest
    EXPECT_EQ(rec.text(0).view(), std::string(10, ' '));
    EXPECT_EQ(rec.field(3).number(), 7);
    rec.clear();
    EXPECT_EQ(rec.field(3).number(), 0);
    EXPECT_EQ(rec.text(4).view(), std::string(8, ' '));
    EXPECT_EQ(rec.find("PALETTE"), 4u);
}

}  // namespace
}  // namespace rt
