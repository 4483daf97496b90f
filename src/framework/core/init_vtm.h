#pragma once
// INIT_VTM: the framework's start-up, once per program run, before anything else of the framework
// is used: the current-procedure pair, the application's CKBREAK as the program-end procedure, the
// monochrome colour map, a clean screen, with EGA or VGA the control-glyph font, the glyph strings
// and the text fonts (14 stays loaded), the mouse, the centred status texts, seven key aliases,
// the file-lock wait and the application's file list (C_FILMGR(0, 0); nothing is opened).

#include <array>
#include <cstdint>

namespace fw {

class Vtm;

// Colour numbers 0 to 10 on a monochrome start: 1 shows as 2, 9 as 10 and 10 as 2.
inline constexpr std::array<std::uint8_t, 11> MONO_COLOUR_MAP{0, 2, 2, 3, 4, 5, 6, 7, 8, 10, 2};

void INIT_VTM(Vtm& vtm);

}  // namespace fw
