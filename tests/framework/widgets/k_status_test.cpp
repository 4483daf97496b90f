// K_MEM and K_IDLE: every cell of the status row, written from the widgets' tables by the test's own
// painter, at free-memory amounts that DOS allocations set and at a machine date and time set
// through DOS.

#include <gtest/gtest.h>

#include <string>

#include "framework/core/vtm.h"
#include "framework/program_fixture.h"
#include "framework/screen_cells.h"
#include "framework/widgets/k_status.h"
#include "platform/pc/bda.h"
#include "platform/rt/functions.h"
#include "widget_fixture.h"

namespace fw::test {
namespace {

// Fills the screen first, so that a cell the widgets should leave alone has contents that a stray
// write would change.
struct Status : Program {
    Status() { busy_screen(*rt); }
    // Allocates DOS memory so that the largest free block is `bytes` (a multiple of 16).
    void leave_free(std::int32_t bytes) {
        pc::Regs r;
        r.ax.x = 0x4800;
        // Asking for FFFFh paragraphs cannot succeed; DOS answers the failed request with the size
        // of the largest free block in BX, counted in 16-byte paragraphs.
        r.bx.x = 0xFFFF;
        m->interrupt(0x21, r);
        const int largest = r.bx.x;
        ASSERT_GE(largest * 16, bytes);
        pc::Regs a;
        a.ax.x = 0x4800;
        // For 19,904 bytes, which is 1,244 paragraphs, the request is the largest block less
        // 1,245.
        a.bx.x = std::uint16_t(largest - bytes / 16 - 1);  // the rest keeps a block header of its own
        m->interrupt(0x21, a);
        ASSERT_FALSE(a.carry());
        // Checks the amount through the runtime's own memory function, so a wrong setup stops here
        // and not as a puzzling gauge.
        ASSERT_EQ(rt::memory(*m, 1), bytes);
    }
    // The machine's date and time through DOS.
    void set_now(int year, int month, int day, int hour, int minute, int second) {
        // DOS function 2Bh takes the year in CX, the month in DH and the day in DL. No weekday is
        // passed, so the day names the tests expect must follow from the date.
        pc::Regs d;
        d.ax.x = 0x2B00;
        d.cx.x = std::uint16_t(year);
        d.dx.set_h(std::uint8_t(month));
        d.dx.set_l(std::uint8_t(day));
        m->interrupt(0x21, d);
        pc::Regs t;
        // Function 2Dh takes hour and minute in CH and CL, seconds and hundredths in DH and DL.
        t.ax.x = 0x2D00;
        t.cx.set_h(std::uint8_t(hour));
        t.cx.set_l(std::uint8_t(minute));
        t.dx.set_h(std::uint8_t(second));
        t.dx.set_l(0);
        m->interrupt(0x21, t);
    }
    // Writes the BIOS flag byte directly, so a test can set any combination of bits without
    // simulating key presses.
    void set_keyboard_flags(std::uint8_t f) { m->mem().write8(pc::bda::at(pc::bda::kShiftFlags), f); }
};

// K_MEM's colours: background 1, foreground 15, low 4 / 14, fill 2 / 10.
void mem(Status& s) { K_MEM(*s.vtm, 1, 15, 4, 14, 2, 10); }

// The cases sit on both sides of each limit. The low look ends at 20,000 bytes. The text shows
// thousands, rounded: 19,904 reads 20k. The fills agree with one cell for each full 40 of those
// rounded thousands: 39,904 reads 40k and fills 1 cell, while 479,008 reads 479k and fills 11.
TEST(KMem, LooksByFreeMemory) {
    struct Case {
        std::int32_t bytes;
        bool low;
        int filled;
        const char* text;  // columns 48-58
    };
    const Case cases[] = {
        {19'904, true, 0, "Low \x13  20k "},  {20'000, false, 0, " Mem  20k  "},  {39'904, false, 1, " Mem  40k  "},
        {40'000, false, 1, " Mem  40k  "},    {100'000, false, 2, " Mem 100k  "}, {479'008, false, 11, " Mem 479k  "},
        {480'000, false, 12, " Mem 480k  "},  {520'000, false, 13, " Mem 520k  "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        Status s;
        s.leave_free(c.bytes);
        const Cells before = snapshot(*s.rt);
        mem(s);
        Cells want = before;
        const Painter p{want};
        if (c.low) {
            // The low look has no fill: the eleven text columns take the low colours, and column
            // 59 keeps the normal foreground on the low background.
            p.colour(1, 48, 11, hue(14, 4));
            p.colour(1, 59, 1, hue(15, 4));
        } else {
            // The coloured area is columns 48 to 59. At 520,000 bytes the expected fill is 13
            // cells, which reaches column 60, and nothing is left for the background part.
            p.colour(1, 48, c.filled, hue(10, 2));
            p.colour(1, 48 + c.filled, 12 - c.filled, hue(15, 1));
        }
        // Puts each character over the colour already painted in its cell, so the colouring above
        // must come first. Column 59 gets no character and keeps the one it had.
        for (int i = 0; i < 11; ++i) p.put(1, 48 + i, std::uint8_t(c.text[i]), std::uint8_t(want[cell_index(1, 48 + i)] >> 8));
        EXPECT_EQ(snapshot(*s.rt), want);
        EXPECT_FALSE(s.rt->colour());
    }
}

// K_IDLE's colours: background 1, foreground 14, title 15 on 4; title "K-Vantir".
constexpr int kRow = 3;
// The date picture comes before the time picture, both plain numbers; 0 turns either one off.
void idle(Status& s, int date, int time) { K_IDLE(*s.vtm, "K-Vantir", kRow, rt::SHORT(date), rt::SHORT(time), 1, 14, 4, 15); }

// The status row as its table describes it; empty date or time texts leave their characters.
Cells status_row(const Cells& before, const std::string& date22, const std::string& time9, const char* ins,
                 const char* num) {
    Cells want = before;
    const Painter p{want};
    const std::uint8_t area = hue(14, 1);
    // The title takes 13 columns, and its closing cap in column 14 stands on the title's
    // background but in the area's foreground.
    p.text(kRow, 1, "  K-Vantir   ", hue(15, 4));
    p.put(kRow, 14, kRightCap, hue(14, 4));
    // Colour first, then text: with an empty text the 22 date columns are recoloured but keep
    // their old characters. The nine time columns work the same way.
    p.colour(kRow, 15, 22, area);
    p.text(kRow, 15, date22, area);
    p.put(kRow, 37, kRightCap, area);
    p.colour(kRow, 38, 9, area);
    p.text(kRow, 38, time9, area);
    p.put(kRow, 47, kRightCap, area);
    // Only the character of column 59 is written. Its colour comes from the screen before the
    // call, because on row 1 that cell belongs to the memory gauge.
    p.put(kRow, 59, kRightCap, std::uint8_t(before[cell_index(kRow, 59)] >> 8));
    p.text(kRow, 60, ins, area);
    p.text(kRow, 63, num, area);
    p.put(kRow, 66, kLeftCap, area);
    // Columns 67 to 80 are recoloured without touching their characters.
    p.colour(kRow, 67, 14, area);
    return want;
}

TEST(KIdle, DatePictures) {
    // Saturday, 5 June 1993; the time picture 0 shows no time.
    const std::pair<int, const char*> cases[] = {
        {1, "  Saturday  6/05/93   "}, {2, " Saturday  6/05/1993  "}, {3, " Saturday JUN  5,1993 "},
        {4, "Saturday June  5, 1993"}, {5, "  Saturday  5/06/93   "}, {6, " Saturday  5/06/1993  "},
        {7, "  Saturday  5 JUN 93  "}, {8, " Saturday  5 JUN 1993 "}, {9, "  Saturday 93/06/05   "},
        {10, " Saturday 1993/06/05  "},
    };
    for (const auto& [picture, text] : cases) {
        SCOPED_TRACE(picture);
        Status s;
        s.set_now(1993, 6, 5, 9, 5, 7);
        const Cells before = snapshot(*s.rt);
        idle(s, picture, 0);
        EXPECT_EQ(snapshot(*s.rt), status_row(before, text, "", "Ovr", "   "));
        EXPECT_FALSE(s.rt->colour());
    }
}

// Each text is centred in nine columns, with an odd blank going to the right: "9:05" gets two
// before and three after. Picture 5, past the last one, behaves like 0 and leaves the old
// characters.
TEST(KIdle, TimePictures) {
    const std::pair<int, const char*> cases[] = {
        {1, "  9:05   "}, {2, "   905   "}, {3, " 9:05AM  "}, {4, " 9:05:07 "}, {0, ""}, {5, ""},
    };
    for (const auto& [picture, text] : cases) {
        SCOPED_TRACE(picture);
        Status s;
        s.set_now(1993, 6, 5, 9, 5, 7);
        const Cells before = snapshot(*s.rt);
        idle(s, 0, picture);
        EXPECT_EQ(snapshot(*s.rt), status_row(before, "", text, "Ovr", "   "));
    }
    Status s;
    // An afternoon time, to show that picture 3 turns hour 21 into 9 with PM.
    s.set_now(1993, 6, 5, 21, 45, 0);
    const Cells before = snapshot(*s.rt);
    idle(s, 0, 3);
    EXPECT_EQ(snapshot(*s.rt), status_row(before, "", " 9:45PM  ", "Ovr", "   "));
}

TEST(KIdle, WeekdaysAndALongDateCut) {
    const char* days[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    for (int d = 0; d < 7; ++d) {
        SCOPED_TRACE(days[d]);
        Status s;
        // 6 June 1993 was a Sunday, so d serves both as index into the names and as offset to the
        // day.
        s.set_now(1993, 6, 6 + d, 12, 0, 0);
        const Cells before = snapshot(*s.rt);
        idle(s, 9, 0);
        // Days 6 to 9 need a leading zero; from d = 4 on the day has two digits.
        const std::string text = std::string(days[d]) + " 93/06/" + (d < 4 ? "0" : "") + std::to_string(6 + d);
        // The halving rounds down: "Sunday 93/06/06" has 15 characters, which leaves 3 blanks
        // before it and 4 after.
        const std::string centred = std::string((22 - text.size()) / 2, ' ') + text;
        EXPECT_EQ(snapshot(*s.rt), status_row(before, centred + std::string(22 - centred.size(), ' '), "", "Ovr", "   "));
    }
    Status s;
    s.set_now(1993, 9, 15, 12, 0, 0);
    const Cells before = snapshot(*s.rt);
    idle(s, 4, 0);
    // The full text would go on with a comma and the year, but the weekday, month and day already
    // fill all 22 columns, so the rest is cut off.
    EXPECT_EQ(snapshot(*s.rt), status_row(before, "Wednesday September 15", "", "Ovr", "   "));
}

// Bit 80h selects Ins over Ovr and bit 20h shows Num. The value 5Fh sets the six other bits, which
// must have no influence.
TEST(KIdle, InsertAndNumLock) {
    struct Case {
        std::uint8_t flags;
        const char* ins;
        const char* num;
    } cases[] = {{0x00, "Ovr", "   "}, {0x80, "Ins", "   "}, {0x20, "Ovr", "Num"}, {0xA0, "Ins", "Num"}, {0x5F, "Ovr", "   "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.flags));
        Status s;
        s.set_keyboard_flags(c.flags);
        const Cells before = snapshot(*s.rt);
        idle(s, 0, 0);
        EXPECT_EQ(snapshot(*s.rt), status_row(before, "", "", c.ins, c.num));
    }
}

// On row 1 the gauge and the status line share the row: each leaves the other's cells alone.
TEST(KIdle, BesideTheMemoryGauge) {
    Status s;
    s.leave_free(100'000);
    // The gauge is drawn first, so that the status line has the chance to damage it.
    mem(s);
    const Cells gauge = snapshot(*s.rt);
    K_IDLE(*s.vtm, "K-Vantir", 1, 0, 0, 1, 14, 4, 15);
    for (int c = 48; c <= 58; ++c) EXPECT_EQ(s.rt->cell(1, c), gauge[cell_index(1, c)]) << c;
    // The cap is the status line's, the colour the gauge's: at 100,000 bytes only two cells are
    // filled, so column 59 has the plain 15 on 1.
    EXPECT_EQ(s.rt->cell(1, 59), make_cell(kRightCap, hue(15, 1)));
}

}  // namespace
}  // namespace fw::test
