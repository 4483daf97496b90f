#pragma once
// How a decoded picture becomes sixteen screen colours.
//
// A picture of up to 16 palette entries keeps its indices and sets that many colours. A 256-colour
// picture that uses at most 16 entries is renumbered 0..n-1 in the order of its entries; one that
// uses more keeps its 16 most used entries (ties: the lower entry), numbered in the order of its
// entries, and shows every other pixel in the nearest of those (least squared RGB distance). The EGA, which has no DAC, shows each colour
// as the nearest of its 64 (two bits a primary).

#include <array>
#include <cstdint>
#include <vector>

#include "platform/gfx/pcx.h"

namespace gfx {

struct ScreenPicture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;  // colour numbers 0-15
    std::vector<Rgb> colours;          // what colour numbers 0..size()-1 must show
};

ScreenPicture to_screen_colours(const Picture& pic);

// The EGA palette-register value nearest to c (bits 0-2 blue, green, red at AAh; 3-5 at 55h).
std::uint8_t ega_colour(Rgb c);

}  // namespace gfx
