#pragma once
// CKSUM.BIN: a 16-bit checksum of a string.

#include <cstdint>
#include <span>

#include "platform/rt/module.h"

namespace fw::ext {

rt::ModuleDef CKSUM_BIN();

// The checksum of the first (length mod 256) bytes of `text`, each rotated left by its counter mod 8
// and added with the counter, the counter running down from that count to 1. Only the text's own
// bytes are summed: a count beyond the text stops at its end.
std::uint16_t cksum(std::span<const std::uint8_t> text, std::int16_t length);

}  // namespace fw::ext
