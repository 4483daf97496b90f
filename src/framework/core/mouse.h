#pragma once
// The mouse routines of MOUSE.BIN as the framework's procedures call them. Buttons are 1 left,
// 2 right, 3 middle. Each press query first takes any new press from the driver into the latch;
// the latched cell stays until CLEARBTNPRS.

#include <string>

#include "platform/rt/values.h"

namespace fw {

class Vtm;

// The driver counted a new press of `button` since the last query, whose cell is now latched.
bool FFBTNPRS(Vtm& vtm, rt::BYTE button);
// The latched press of `button` lies in rows row .. row + rows - 1, columns col .. col + cols - 1.
bool FFBTNPRSIN(Vtm& vtm, int row, int col, int rows, int cols, rt::BYTE button);
// `button` is held down now.
bool FFBTNDOWN(Vtm& vtm, rt::BYTE button);
// The column under the pointer now (not the latched press's); 0 without a driver.
int FLMSEPTRCOL(Vtm& vtm);
// Empties the latches of every button.
void CLEARBTNPRS(Vtm& vtm);
// The label under the latched press of `button`; sets the current key code to the Alt key of the
// label's hot letter when it has one.
std::string FSBTNPRSICON(Vtm& vtm, rt::BYTE button);

}  // namespace fw
