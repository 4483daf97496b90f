/*
 * Draws a memory gauge and a status row from values read afresh on each call. Both write
 * characters with SHOW and colour the cells separately through paint_region, so the text does not
 * disturb the gauge's bar of colour. They share column 59, where K_IDLE places a separator and
 * K_MEM, on row 1, sets the colour; that is why the gauge has 12 cells but its text only 11.
 */
#include "framework/widgets/k_status.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "framework/core/vtm.h"
#include "framework/widgets/look.h"
#include "platform/rt/functions.h"

namespace fw {

namespace {

constexpr int kGaugeRow = 1, kGaugeLeft = 48, kGaugeRight = 59, kGaugeCells = 12, kTextCells = 11;
constexpr int kLastColumn = 80;
constexpr std::uint32_t kKeyboardFlags = 1047;  // 0040:0017h
constexpr std::int32_t kInsert = 0x80, kNumLock = 0x20;
constexpr std::array<const char*, 7> kWeekday = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                 "Thursday", "Friday", "Saturday"};

std::string sep(int c) { return std::string(1, char(c)); }

}  // namespace

void K_MEM(Vtm& vtm, rt::SHORT background, rt::SHORT foreground, rt::SHORT low_background, rt::SHORT low_foreground,
           rt::SHORT fill_background, rt::SHORT fill_foreground) {
    auto& rt = vtm.rt;
    const double m = rt::memory(rt.machine(), 1) / 1000.0;
    // Each cell stands for 40, so M = 250 gives 6 cells and M = 480 fills all 12.
    const int n = int(std::trunc(m / 40));
    const std::string digits = rt::format(m, "@N3");
    if (m < 20) {
        paint_region(vtm, kGaugeRow, kGaugeLeft, 1, kTextCells, {low_foreground, low_background});
        // The last cell keeps the normal foreground, as it may hold K_IDLE's separator and not
        // gauge text.
        paint_region(vtm, kGaugeRow, kGaugeRight, 1, 1, {foreground, low_background});
        rt.show(kGaugeRow, kGaugeLeft, rt::center("Low " + sep(0x13) + " " + digits + "k", kTextCells));
        return;
    }
    // The middle look fills one cell; otherwise N cells, past the gauge's end but not the screen's.
    const int filled = (m > 20 && m < 40) ? 1 : std::min(n, kLastColumn - kGaugeLeft + 1);
    // At exactly M = 20 filled is 0, so this call paints nothing and the next one covers the whole
    // gauge.
    paint_region(vtm, kGaugeRow, kGaugeLeft, 1, filled, {fill_foreground, fill_background});
    // Once filled reaches 12 the width is zero or negative, and paint_region ignores it.
    paint_region(vtm, kGaugeRow, kGaugeLeft + filled, 1, kGaugeCells - filled, {foreground, background});
    rt.show(kGaugeRow, kGaugeLeft, rt::center("Mem " + digits + "k", kTextCells));
}

void K_IDLE(Vtm& vtm, std::string_view title, rt::SHORT row, rt::SHORT date_format, rt::SHORT time_format,
            rt::SHORT background, rt::SHORT foreground, rt::SHORT title_background, rt::SHORT title_foreground) {
    auto& rt = vtm.rt;
    auto& m = rt.machine();
    const rt::String<13> heading{title};
    rt.show(row, 14, sep(222));
    rt.show(row, 37, sep(222));
    rt.show(row, 47, sep(222));
    rt.show(row, 59, sep(222));
    rt.show(row, 66, sep(221));
    rt.show(row, 1, rt::center(heading, 13));
    // A format outside 1 to 10 leaves the date cells' characters as they were, though they are
    // still coloured below.
    if (date_format >= 1 && date_format <= 10) {
        // Read once, so the weekday and the date cannot disagree around midnight.
        const rt::LONG day = rt::today(m);
        // A remainder of 0 is Sunday, so kWeekday has to start there.
        rt.show(row, 15, rt::center(std::string(kWeekday[std::size_t(day % 7)]) + " " + rt::format_date(day, date_format), 22));
    }
    if (time_format >= 1 && time_format <= 4) rt.show(row, 38, rt::center(rt::format_time(rt::clock(m), time_format), 9));
    rt::BYTE flags = 0;
    rt::peek(m, kKeyboardFlags, rt::VarRef::of(flags));
    rt.show(row, 60, rt::band(flags, kInsert) ? "Ins" : "Ovr");
    rt.show(row, 63, rt::band(flags, kNumLock) ? "Num" : "   ");
    // Columns 15 to 47, which takes in the separators at 37 and 47.
    paint_region(vtm, row, 15, 1, 33, {foreground, background});
    paint_region(vtm, row, 60, 1, 21, {foreground, background});
    // The separator takes the title's background, so the title block ends in this column.
    paint_region(vtm, row, 14, 1, 1, {foreground, title_background});
    paint_region(vtm, row, 1, 1, 13, {title_foreground, title_background});
}

}  // namespace fw
