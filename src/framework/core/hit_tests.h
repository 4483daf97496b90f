#pragma once
// Mouse hit-testing on forms. A form calls these after its ACCEPT returned with the mouse-click key
// (the idle procedure turned a new left press into 1085 and set BUTTON_EVENT):
//
// - CKFIELDS finds the field under the latched press, walking from the last field but one down to
//   field 2 (fields 1 and last are never tested; the higher field wins where rectangles overlap), and
//   makes it the field at which the next ACCEPT begins. An option field (its cell shows EEh or F0h)
//   is hit on the 10 columns right of its marker: CLICKED_FIELD becomes the field to come back to
//   (FIELD(), or the field after it when that is the option field), and KEYCODE() Enter, so that the
//   option procedure that completes the field sets the option. Any other field is hit on its rows
//   (one for a picture-less field) and its width plus 10 columns: MOUSE_FIELD becomes that field.
//   A hit sets EVENT_HANDLED: the form restarts its field loop.
// - GETICONS lets the hot key of the label under the press reach the form, unless the press lies in
//   the selected field (field 1 when LIST_POS() is 0); a one-character label brings no key, and a
//   label holding », "?", ":", 17h or 19h keeps EVENT_HANDLED as it was.
// - F_KEY_TEST turns a click on "F1" into HELP, on "F2" .. "F10" into that key.
// - AFTENT is an empty hook for after each completed field.
//
// None of them empties the latch: called again before CLEARBTNPRS they find the same cell.

#include <string_view>

namespace fw {

class Vtm;

void CKFIELDS(Vtm& vtm);
void GETICONS(Vtm& vtm, std::string_view code);  // code is not examined
void F_KEY_TEST(Vtm& vtm);
void AFTENT(Vtm& vtm);

}  // namespace fw
