#pragma once
// The opening-logo picture: the product name K-Vantir over a row of palette swatches and the maker
// Kestro, in sixteen colours of its own, for a 640-pixel-wide 16-colour screen.

#include <array>

#include "canvas.h"

namespace logogen {

inline constexpr int kLogoWidth = 460;
inline constexpr int kLogoHeight = 250;

std::array<Rgb, 16> logo_palette();
Canvas draw_logo();

}  // namespace logogen
