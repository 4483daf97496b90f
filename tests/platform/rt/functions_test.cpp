// Text and number functions and FORMAT's pictures.

#include <gtest/gtest.h>

#include "platform/pc/bda.h"
#include "platform/pc/machine.h"
#include "platform/rt/functions.h"

namespace rt {
namespace {

TEST(Functions, CenterCutsAndIgnoresOuterBlanks) {
    struct Case {
        std::string text;
        int n;
        std::string out;
    };
    const Case cases[] = {
        {"abc", 7, "  abc  "},
        {"abcd", 7, " abcd  "},   // the odd blank goes right
        {"  abc   ", 7, "  abc  "},
        {std::string(70, 'x'), 64, std::string(64, 'x')},
        {"Press 'Y' to DELETE" + std::string(11, ' '), 30, "     Press 'Y' to DELETE      "},
        {"", 3, "   "},
        {"abc", 0, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(center(c.text, c.n), c.out) << '"' << c.text << "\" in " << c.n;
    // Cut to a STRING(28) the centred text loses two trailing blanks.
    String<28> s(center("Press 'Y' to DELETE", 30));
    EXPECT_EQ(s.view(), "     Press 'Y' to DELETE    ");
}

TEST(Functions, AllRepeatsToTheLength) {
    EXPECT_EQ(all("", 4), "    ");
    EXPECT_EQ(all(" ", 0), "");
    EXPECT_EQ(all("ab", 5), "ababa");
    EXPECT_EQ(all("\xDB", 3), "\xDB\xDB\xDB");
    // COL:FLAGS := ALL(" ", k - 1) & "1" leaves the later flags blank.
    String<10> flags(all(" ", 2) + "1");
    EXPECT_EQ(flags.view(), "  1       ");
}

TEST(Functions, LenIsTheDeclaredLength) {
    String<30> t("abc");
    EXPECT_EQ(len(t), 30);
    EXPECT_EQ(len(clip(t)), 3);
}

TEST(Functions, SubValUpperInrangeBand) {
    EXPECT_EQ(sub("abcdef", 2, 3), "bcd");
    EXPECT_EQ(sub("abcdef", 5, 10), "ef");
    EXPECT_EQ(sub("abcdef", 7, 1), "");
    EXPECT_EQ(sub("abcdef", -2, 2), "ef");
    EXPECT_EQ(val("A"), 65);
    EXPECT_EQ(val("\xEE"), 238);
    EXPECT_EQ(upper("Color \x84x"), "COLOR \x84X");
    EXPECT_TRUE(inrange(288, 288, 603));
    EXPECT_FALSE(inrange(604, 288, 603));
    EXPECT_EQ(band(0x0030, 48) / 16, 3);
}

TEST(Functions, InstringFindsTheFirstOccurrence) {
    EXPECT_EQ(instring("COLOR", "V_COLOR   equate"), 3);
    EXPECT_EQ(instring("1", "   1      "), 4);
    EXPECT_EQ(instring("X", "abc"), 0);
    EXPECT_EQ(instring("", "abc"), 0);
    EXPECT_EQ(instring("", ""), 0);
    EXPECT_EQ(instring("cd", "abcdcd", 2), 2);  // the second step of two
    EXPECT_EQ(instring("bc", "abcd", 2), 0);
}

TEST(Format, ThreeDigitsRoundHalvesUpAndShowStarsFromAThousand) {
    struct Case {
        double v;
        const char* out;
    };
    for (const Case c : {Case{345.2, "345"}, {0.5, "  1"}, {2.5, "  3"}, {19.49, " 19"}, {0, "  0"},
                         {999.49, "999"}, {999.5, "***"}, {1000, "***"}, {5, "  5"}})
        EXPECT_EQ(format(c.v, "@N3"), c.out) << c.v;
    EXPECT_EQ(format(7, "@N03"), "007");
    EXPECT_EQ(format(3.14159, "@N6.2"), "  3.14");
    EXPECT_EQ(format(-4, "@N3"), " -4");
}

TEST(Format, DatePictures) {
    const std::int32_t d = pc::day_number(1993, 3, 5);
    const std::int32_t d2 = pc::day_number(2001, 12, 25);
    struct Case {
        int picture;
        std::int32_t day;
        const char* out;
    };
    const Case cases[] = {
        {1, d, " 3/05/93"},           {2, d, " 3/05/1993"},  {3, d, "MAR  5,1993"},
        {4, d, "March  5, 1993       "}, {5, d, " 5/03/93"},  {6, d, " 5/03/1993"},
        {7, d, " 5 MAR 93"},          {8, d, " 5 MAR 1993"}, {9, d, "93/03/05"},
        {10, d, "1993/03/05"},        {1, d2, "12/25/01"},   {4, d2, "December 25, 2001    "},
        {8, d2, "25 DEC 2001"},
    };
    for (const auto& c : cases) {
        const std::string pic = "@D" + std::to_string(c.picture);
        EXPECT_EQ(format(c.day, pic), c.out) << pic;
    }
}

TEST(Format, TimePictures) {
    const std::int32_t t = ((9 * 60 + 5) * 60 + 7) * 100 + 50;
    const std::int32_t pm = ((23 * 60 + 59) * 60) * 100;
    EXPECT_EQ(format(t, "@T1"), " 9:05");
    EXPECT_EQ(format(t, "@T2"), " 905");
    EXPECT_EQ(format(t, "@T3"), " 9:05AM");
    EXPECT_EQ(format(t, "@T4"), " 9:05:07");
    EXPECT_EQ(format(pm, "@T3"), "11:59PM");
    EXPECT_EQ(format(0, "@T3"), "12:00AM");
    EXPECT_EQ(format(12 * 360000, "@T3"), "12:00PM");
}

pc::Config at(pc::CivilTime t) {
    pc::Config c;
    c.clock = pc::ClockMode::virtual_;
    c.start = t;
    return c;
}

TEST(MachineFunctions, TodayModSevenIsTheWeekdayAndClockIsHundredths) {
    pc::Machine sunday(at({1993, 3, 14, 9, 30, 15, 0}));
    EXPECT_EQ(today(sunday) % 7, 0);
    EXPECT_EQ(clock(sunday) / 100, (9 * 60 + 30) * 60 + 15);
    EXPECT_LT(clock(sunday), 8'640'000);
    pc::Machine saturday(at({1993, 3, 20, 0, 0, 0, 0}));
    EXPECT_EQ(today(saturday) % 7, 6);
}

TEST(MachineFunctions, PeekReadsAsManyBytesAsTheVariableHolds) {
    pc::Machine m(at({}));
    m.mem().write16(pc::bda::at(pc::bda::kEquipment), 0x1234);
    m.mem().write16(pc::bda::at(pc::bda::kEquipment + 2), 0x5678);
    LONG equipment = -1;
    peek(m, 1040, VarRef::of(equipment));
    EXPECT_EQ(equipment, 0x56781234);
    BYTE b = 0;
    peek(m, 1040, VarRef::of(b));
    EXPECT_EQ(b, 0x34);
}

TEST(MachineFunctions, RandomStaysInItsRangeAndMemoryIsFreeBytes) {
    pc::Machine m(at({}));
    for (int i = 0; i < 500; ++i) {
        const auto v = random(m, 1, 5);
        EXPECT_GE(v, 1);
        EXPECT_LE(v, 5);
    }
    const auto free_before = memory(m);
    EXPECT_GT(free_before, 100'000);
    EXPECT_EQ(free_before % 16, 0);
    pc::Regs r;
    r.ax.x = 0x4800;
    r.bx.x = 0x100;  // 4 KiB
    m.interrupt(0x21, r);
    ASSERT_FALSE(r.carry());
    EXPECT_LE(memory(m), free_before - 0x1000);
}

TEST(Functions, OmittedTellsAnArgumentThatWasNotPassed) {
    EXPECT_TRUE(omitted(std::optional<SHORT>{}));
    EXPECT_FALSE(omitted(std::optional<SHORT>{0}));
}

}  // namespace
}  // namespace rt
