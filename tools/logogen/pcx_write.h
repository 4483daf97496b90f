#pragma once
// Writes a 16-colour PCX: version 5, four bit planes, run-length encoded line by line.

#include <array>
#include <cstdint>
#include <vector>

#include "canvas.h"

namespace logogen {

std::vector<std::uint8_t> encode_pcx16(const Canvas& c, const std::array<Rgb, 16>& palette);

}  // namespace logogen
