#pragma once
// K_SPIN and K_SPIN2: buttons that step a numeric variable, drawn in the widgets' shared look
// (widgets/look.h) on every pass of a form's loop.
//
// K_SPIN: a decrement button (221, 17, 222), a gauge of `length` cells, an increment button (221,
// 16, 222), with edge rows above and below across all length + 6 columns. The gauge fills
// F = value / (maximum / length) cells (in floating point, truncated; a division by 0 gives 0),
// every cell when value is above maximum, none when F is negative. A decrement is refused (BEEP)
// only when value equals minimum, an increment whenever value >= maximum, so an increment can carry
// value past maximum by less than a step.
// K_SPIN2: a down button (221, 25, 222) and an up button (221, 24, 222) that step by 1; down is
// refused at 0, up never.
//
// A hit shows that button pressed while the left button is held, then steps the value (or beeps),
// selects the current field again and empties the latch; KEYCODE() is not touched. Every drawing
// ends with DISPLAY of all fields, so a field bound to the value shows it.

#include "platform/rt/values.h"

namespace fw {

class Vtm;

void K_SPIN(Vtm& vtm, rt::VarRef value, rt::SHORT row, rt::SHORT column, rt::SHORT length, rt::SHORT maximum,
            rt::SHORT minimum, rt::SHORT step, rt::SHORT shade, rt::SHORT button_background,
            rt::SHORT gauge_foreground, rt::SHORT gauge_background);
void K_SPIN2(Vtm& vtm, rt::VarRef value, rt::SHORT row, rt::SHORT column, rt::SHORT shade,
             rt::SHORT button_background);

}  // namespace fw
