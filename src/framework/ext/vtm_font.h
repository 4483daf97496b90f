#pragma once
// VTM_FONT.BIN: the font engine's way to the video BIOS: load user glyphs into the character
// generator (LOADFONT), tell the adapter kind (CHECKVIDEO) and put the ROM set back (CLEARFONT).
// The module calls no service of the run time.

#include <cstdint>

#include "platform/rt/module.h"

namespace fw::ext {

rt::ModuleDef VTM_FONT_BIN();

namespace vtm_font {
// Adapter kinds as CHECKVIDEO answers them and LOADFONT takes them.
inline constexpr int kNoEgaVga = 0;
inline constexpr int kEga = 1;
inline constexpr int kVga = 2;

// The module's own data: CHECKVIDEO's SHORT result.
inline constexpr std::uint16_t kResult = 0;
inline constexpr std::uint16_t kDataSize = 2;
}  // namespace vtm_font

}  // namespace fw::ext
