#pragma once
// K_MARQUEE, the advertising box of the screen effects. Over the current screen it draws a box of
// full blocks around three lines of text on a panel of colour 2, then rolls the lines upward one row
// a frame while it ramps colour 2's register between a dark and a bright green, one frame and one
// silent pause after another, until a key waits or the left or right button is pressed (the middle
// button never stops it). Then it sets colour 2 back and the screen it covered comes back.
//
// What callers rely on: the key that stopped it is still waiting, unread; a press that stopped it is
// latched (the caller empties the latches); with a mouse the pointer is shown afterwards; no colour
// is in force. A window close or the stop box left with Esc ends the program from inside it, as at
// any wait. Every call starts the ramp at 6, 30, 6 and the roll at its first frame.

#include <string_view>

#include "platform/rt/screen.h"
#include "platform/rt/values.h"

namespace fw {

class Vtm;

// 25 by 80 at row 1, column 1, not cleared, no items: opening it saves the whole screen unchanged.
const rt::ScreenDef& MARQUEE_WINDOW();

// The box spans rows row - 1 .. row + 3 and columns column - 3 .. column + W + 2, W the longest
// text without trailing blanks; each text is cut to 70 characters. `delay` is the pause after each
// frame in hundredths. Restore 0 sets colour 2 by the palette name in COL:PALETTE (a name not in the
// table leaves the ramp's last value), 1 to 58, 60, 47, anything else leaves it. What of the box
// lies beyond the screen is not drawn.
void K_MARQUEE(Vtm& vtm, rt::SHORT row, rt::SHORT column, rt::SHORT delay, rt::SHORT frame_colour,
               rt::SHORT text_colour, std::string_view text1, std::string_view text2, std::string_view text3,
               rt::SHORT restore);

}  // namespace fw
