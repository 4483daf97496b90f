#pragma once
// Palettes: a text colour's red, green and blue intensities (0 to 63, the width of the adapter's
// colour registers), sixteen of them for text colours 0 to 15, applied in ascending colour order.
// The adapter's colour registers are the only place where an applied palette lives.

#include <array>
#include <cstdint>

namespace fw {

struct PALETTE_ENTRY {
    std::uint8_t colour;
    std::uint8_t red, green, blue;
    friend bool operator==(const PALETTE_ENTRY&, const PALETTE_ENTRY&) = default;
};

using PALETTE = std::array<PALETTE_ENTRY, 16>;

// The adapter's customary sixteen text colours (levels 0, 21, 42, 63; colour 6 is brown).
inline constexpr PALETTE STANDARD_PALETTE{{
    {0, 0, 0, 0},     {1, 0, 0, 42},     {2, 0, 42, 0},     {3, 0, 42, 42},
    {4, 42, 0, 0},    {5, 42, 0, 42},    {6, 42, 21, 0},    {7, 42, 42, 42},
    {8, 21, 21, 21},  {9, 21, 21, 63},   {10, 21, 63, 21},  {11, 21, 63, 63},
    {12, 63, 21, 21}, {13, 63, 21, 63},  {14, 63, 63, 21},  {15, 63, 63, 63},
}};

}  // namespace fw
