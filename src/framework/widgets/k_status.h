#pragma once
// K_MEM and K_IDLE: status widgets that only draw; a caller refreshes them by calling them again.
//
// K_MEM: a free-memory gauge in row 1, columns 48-59. M is MEMORY(1) / 1000; below 20 it shows the
// low look ("Low ", 13h, a blank, M in three digits, "k"), between 20 and 40 one filled cell, else
// M / 40 filled cells (past column 59 from M = 520, never past column 80), with "Mem ", M, "k".
// K_IDLE: a status row with the title (columns 1-13), the weekday and date (15-36), the time
// (38-46), Insert and Num Lock (60-65), separators in 14, 37, 47, 59 and 66; columns 48-58 (K_MEM's
// gauge on row 1) are left alone, and so is the colour of column 59.

#include <string_view>

#include "platform/rt/values.h"

namespace fw {

class Vtm;

void K_MEM(Vtm& vtm, rt::SHORT background, rt::SHORT foreground, rt::SHORT low_background, rt::SHORT low_foreground,
           rt::SHORT fill_background, rt::SHORT fill_foreground);
void K_IDLE(Vtm& vtm, std::string_view title, rt::SHORT row, rt::SHORT date_format, rt::SHORT time_format,
            rt::SHORT background, rt::SHORT foreground, rt::SHORT title_background, rt::SHORT title_foreground);

}  // namespace fw
