#pragma once
// MOUSE.BIN's work on the screen, all through the video BIOS (INT 10h): the pointer glyph, the text
// under a latched press, the scroll bar and the option bar.

#include <cstdint>
#include <string>

#include "platform/rt/module.h"

namespace fw::ext::video {

// Bytes per character of the loadable character generator: 16 on a VGA, 14 on an EGA, 0 without.
int glyph_rows(rt::ModuleCall& c);
// Loads one glyph of `rows` bytes from `bitmap` into character `code` of block 0.
void load_glyph(rt::ModuleCall& c, pc::FarPtr bitmap, int rows, std::uint8_t code);

// The text of the label around the cell (row, col), upper-cased, at most 79 characters; sets the
// current key code for its hot letter. Puts the cursor's position and shape back.
std::string icon_text(rt::ModuleCall& c, int row, int col);

void DRAWBAR(rt::ModuleCall& c);
void SHOWOPTIONS(rt::ModuleCall& c);

}  // namespace fw::ext::video
