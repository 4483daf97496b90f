#pragma once
// MOUSE.BIN: the framework's way to the mouse driver (INT 33h) and the keyboard shift state: reset
// and presence, pointer show/hide, its text glyph, placement and limits, press and release latches
// in text cells, the text under a latched press, and the scroll-bar and option-bar routines.

#include <cstdint>

#include "platform/rt/module.h"

namespace fw::ext {

rt::ModuleDef MOUSE_BIN();

// The module's own data, as offsets from the start of its data area. All zero at load but the arrow.
namespace mouse_bin {
inline constexpr std::uint16_t kPresent = 0;        // SHORT: 1 once INITMSE found a driver
inline constexpr std::uint16_t kShown = 2;          // BYTE: the pointer is shown
inline constexpr std::uint16_t kPointerChar = 3;    // BYTE: 7 or 145
inline constexpr std::uint16_t kArrow = 4;          // 16 bytes: the glyph loaded into character 145
inline constexpr std::uint16_t kPressLatch = 20;    // 3 x 3 bytes: new flag, row, column per button
inline constexpr std::uint16_t kReleaseLatch = 29;  // 3 x 3 bytes
inline constexpr std::uint16_t kLatchSize = 3;
inline constexpr std::uint16_t kIconText = 38;      // 80 characters
inline constexpr std::uint16_t kIconLength = 118;   // word
inline constexpr std::uint16_t kResult = 120;       // word: a SHORT result
inline constexpr std::uint16_t kDataSize = 122;

inline constexpr std::uint8_t kArrowGlyph[16] = {0x00, 0x00, 0x00, 0x00, 0x00, 0x20, 0x30, 0x38,
                                                 0x3C, 0x3E, 0x3F, 0x3F, 0x3C, 0x36, 0x06, 0x00};
inline constexpr std::uint8_t kPointerGlyph = 145;
}  // namespace mouse_bin

}  // namespace fw::ext
