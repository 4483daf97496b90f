#pragma once
// The framework's side of SETPAL.BIN: one SETPAL call per palette entry.

#include "framework/video/palette.h"

namespace fw {

class Vtm;

// SETPAL(colour, red, green, blue) of SETPAL.BIN; each argument goes as a SHORT.
void SETPAL(Vtm& vtm, int colour, int red, int green, int blue);
// SETPAL for colours 0 to 15 in order, with the palette's values.
void SET_PALETTE(Vtm& vtm, const PALETTE& palette);

}  // namespace fw
