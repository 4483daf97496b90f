#pragma once
// SETPAL.BIN: one routine, SETPAL(colour, red, green, blue), four SHORT parameters. It sets the
// colour register that the adapter's default attribute palette selects for a text colour (6 gives
// register 20, 8 to 15 give 56 to 63, the others their own number) with one video BIOS request,
// INT 10h AX = 1010h. Only the low byte of each argument is used; nothing is checked, scaled or
// kept, and the module calls no service of the run time.

#include <cstdint>

#include "platform/rt/module.h"

namespace fw::ext {

rt::ModuleDef SETPAL_BIN();

namespace setpal {
// The colour register behind a text colour (low byte only).
constexpr std::uint8_t colour_register(std::uint8_t colour) {
    if (colour == 6) return 20;
    if (colour >= 8) return std::uint8_t(colour + 48);
    return colour;
}
}  // namespace setpal

}  // namespace fw::ext
