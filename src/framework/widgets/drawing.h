#pragma once
// Drawing steps that the screen-effects widgets share. Both cut what they draw at the screen's edge
// themselves, so that a widget placed partly off the screen puts nothing on another row or column:
// the run time's SHOW moves a row above or below the screen onto row 1 or 25 and a column below 1 to
// column 1, and its PAINT of 0 rows or columns colours up to the screen's edge.

#include <string_view>

namespace fw {

class Vtm;

// PAINT of the rectangle's cells on the screen in foreground on background, then colour off.
// Nothing at all when none of its cells is on the screen (a rectangle 0 wide included).
void paint_on_screen(Vtm& vtm, int row, int col, int rows, int cols, int fg, int bg);
// SHOW of the text's characters that fall on the screen, with no colour set (each cell keeps its
// attribute). Nothing at all when none falls on it.
void show_on_screen(Vtm& vtm, int row, int col, std::string_view text);

}  // namespace fw
