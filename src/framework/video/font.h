#pragma once
// The font engine: VTM_FONT loads one of the five fonts (text fonts 5, 12, 13, 14 and the
// control-glyph font 8) into the character generator, or puts the adapter's ROM font back.
// LOAD_EGA and LOAD_VGA feed a font's runs through FONT_BUFFER to VTM_FONT.BIN's LOADFONT.
//
// Which font is loaded lives in the adapter; a glyph stays until the next load covers its
// character. A text font loads 1-253 and leaves 0, 254 and 255 alone; font 8 loads ten
// characters (181-183, 198, 199, 208, 210, 211, 214, 215).

#include <optional>

#include "platform/rt/values.h"

namespace fw {

class Vtm;

inline constexpr rt::BYTE CONTROL_GLYPH_FONT = 8;

// The single transfer area between the loaders and LOADFONT: 32 glyphs of 16 rows.
struct FontBuffer {
    static constexpr std::size_t kSize = 512;
    rt::String<kSize> FONT_BUFFER;
};

// Loads `font` on an EGA or VGA (nothing on other adapters), or without a font restores the ROM
// set; sets the button-cap glyphs after font 8 unless NOVGA is set; then re-installs the mouse
// text cursor when a mouse is present. An unknown font number beeps and loads nothing.
void VTM_FONT(Vtm& vtm, std::optional<rt::BYTE> font = std::nullopt);

// The loaders, called by VTM_FONT only: 14-row glyphs for adapter kind 1, 16-row for kind 2.
void LOAD_EGA(Vtm& vtm, rt::BYTE font);
void LOAD_VGA(Vtm& vtm, rt::BYTE font);

}  // namespace fw
