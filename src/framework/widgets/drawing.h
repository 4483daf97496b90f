#pragma once
// SHOW cut at the screen's edge, for widgets placed partly off the screen: the run time's SHOW moves
// a row above or below the screen onto row 1 or 25 and a column below 1 to column 1, so a text there
// would land on another row or column. (PAINT clips a rectangle of one or more rows and columns
// itself; paint_region in look.h keeps it from the 0 that means "to the edge".)

#include <string_view>

namespace fw {

class Vtm;

// SHOW of the text's characters that fall on the screen, with no colour set (each cell keeps its
// attribute). Nothing at all when none falls on it.
void show_on_screen(Vtm& vtm, int row, int col, std::string_view text);

}  // namespace fw
