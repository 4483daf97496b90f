#pragma once
// MainScreen, the one screen of MAIN: inside a frame of half blocks, the title bar with the close
// box, the font-sample box, the palette box with its ten lines and the sixteen colour swatches, the
// price box, the advertising text and the key legend. The four push buttons of row 23 are not part
// of it: MAIN draws them on every pass.
//
// The fields, in the order FIELD() and SELECT count them: a picture-less first field, the palette
// list's marker (237), the ten pick fields' markers (238, which the click test takes for option
// fields with their labels to the right), the invisible confirm field, the last field that
// completes the form, and the delete-confirmation field that nothing reaches.

#include <cstddef>

#include "platform/rt/screen.h"

namespace app {

class Kvantir;

namespace main_field {
inline constexpr int FIRST = 1;
inline constexpr int PALETTE_LIST = 2;
inline constexpr int PICK1 = 3;  // palette line k is field PICK1 + k - 1
inline constexpr int PICK10 = 12;
inline constexpr int CONFIRM = 13;
inline constexpr int LAST = 14;
inline constexpr int DELETE_CONFIRM = 15;
inline constexpr int COUNT = 15;
inline constexpr int pick(int line) { return PICK1 + line - 1; }
}  // namespace main_field

// Display fields, counted among the display fields in table order: the radio marks of lines 1 and 2,
// the font label, the radio marks of lines 3 to 10, the hidden font code.
namespace main_display {
inline constexpr std::size_t FontLabelDisplay = 2;
inline constexpr std::size_t FontCodeDisplay = 11;
inline constexpr std::size_t RadioGlyphDisplay(int line) { return line <= 2 ? std::size_t(line - 1) : std::size_t(line); }
}  // namespace main_display

// The screen over the program's variables: the palette list's marker is XXX:MARK, the pick fields
// are COL:PICK1 to COL:PICK10. The window that shows it keeps a pointer to it: keep the definition
// for as long as the window is open.
rt::ScreenDef MainScreen(Kvantir& k);

}  // namespace app
