#pragma once
// K_BUTTON: a push button of the screen-effects widgets. A label on a raised three-dimensional
// button (widgets/look.h); a left click on it shows it pressed while the mouse button is held and
// then delivers the button's key as a keystroke, so that a click acts as the key would. The button
// keeps no state: a form draws it on every pass of its field loop, and every drawing hit-tests the
// latched press.
//
// The button is LEN(text) + 2 columns wide, the label's whole declared length (a STRING(8) holding
// "Done" makes a button 10 wide). Its label stands on row + height div 2 when height is above 1,
// else on row. After a hit the latch is empty, KEYCODE() is 9999 until the next key is read, the
// next ACCEPT stays in the current field, and the key is on its way as the next keystroke.
// It returns with no colour set.

#include <string_view>

#include "platform/rt/values.h"

namespace fw {

class Vtm;

void K_BUTTON(Vtm& vtm, std::string_view text, rt::SHORT row, rt::SHORT column, rt::SHORT height, rt::SHORT shade,
              rt::SHORT background, rt::SHORT foreground, rt::SHORT key);

}  // namespace fw
