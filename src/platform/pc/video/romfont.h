#pragma once
// The adapter's ROM character sets, code page 437: one byte per pixel row, top row first, bit 7
// the leftmost pixel. Generated at build time (tools/romfont) from Debian's console fonts: the 8x16
// console font and the PC's 8x14 and 8x8 designs of code pages 865 and 850.

#include <array>
#include <cstdint>
#include <span>

namespace pc::romfont {

extern const std::array<std::uint8_t, 256 * 16> k8x16;
extern const std::array<std::uint8_t, 256 * 14> k8x14;
extern const std::array<std::uint8_t, 256 * 8> k8x8;

// The set of `height` rows (8, 14 or 16; anything else gives the 8x16 set).
inline std::span<const std::uint8_t> set(int height) {
    if (height == 8) return k8x8;
    if (height == 14) return k8x14;
    return k8x16;
}

}  // namespace pc::romfont
