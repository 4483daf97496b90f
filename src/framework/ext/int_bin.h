#pragma once
// INT.BIN: one generic software-interrupt call through a 19-byte register block:
// words AX 0, BX 2, CX 4, DX 6, SI 8, DI 10, DS 12, ES 14; interrupt number byte 16; flags word 17.

#include <cstdint>

#include "platform/rt/module.h"

namespace fw::ext {

rt::ModuleDef INT_BIN();

namespace int_block {
inline constexpr std::uint16_t AX = 0, BX = 2, CX = 4, DX = 6, SI = 8, DI = 10, DS = 12, ES = 14;
inline constexpr std::uint16_t kNumber = 16;
inline constexpr std::uint16_t kFlags = 17;
inline constexpr std::uint16_t kSize = 19;
}  // namespace int_block

}  // namespace fw::ext
