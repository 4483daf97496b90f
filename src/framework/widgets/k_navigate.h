#pragma once
// K_VCR, K_LOOKUP and K_SCROLL: buttons that turn a left click into a key code, drawn in the
// widgets' shared look (widgets/look.h) on every pass of a form's loop; they keep no state.
//
// K_VCR: one face row of five tape-deck buttons over 19 columns, delivering Ctrl-PgUp (284), PgUp
// (263), Enter (257), Down (269) and Ctrl-PgDn (288). A press latched anywhere on the face row
// fires the button under the pointer now (FLMSEPTRCOL), not the one under the press; with the
// pointer over no button nothing is delivered or shown pressed, but the current field is selected
// again and the latch emptied all the same, so the press cannot fire a button later.
// K_LOOKUP: a 3-column button (221, 25, 222) beside an entry field; a click selects that field,
// shows the button pressed while held, and delivers the caller's key.
// K_SCROLL: a bar three columns wide from row - 1 to row + height: an up button, a knob in the
// middle (only above height 7; it marks no position), a down button, and track between them.
// The up and down buttons deliver Up (262) and Down (269) after a pressed look; the track above and
// below the middle row PgUp (263) and PgDn (270). The bar paints its raised look before its hit
// tests, so a button stays pressed until the next drawing, and empties the latch on every drawing.

#include "platform/rt/values.h"

namespace fw {

class Vtm;

void K_VCR(Vtm& vtm, rt::SHORT row, rt::SHORT column, rt::SHORT shade, rt::SHORT background, rt::SHORT foreground);
void K_LOOKUP(Vtm& vtm, rt::SHORT field, rt::SHORT row, rt::SHORT column, rt::SHORT shade, rt::SHORT background,
              rt::SHORT foreground, rt::SHORT key);
void K_SCROLL(Vtm& vtm, rt::SHORT row, rt::SHORT column, rt::SHORT height, rt::SHORT shade, rt::SHORT background,
              rt::SHORT foreground);

}  // namespace fw
