#pragma once
// The run time's key translation table: (keystroke word, key code) pairs, the keystroke word being
// the scan byte times 256 plus the ASCII byte as INT 16h 10h returns it. A pair with code 0 is a
// keystroke that the run time drops.

#include <cstdint>
#include <span>

namespace rt {

struct KeyPair {
    std::uint16_t keystroke;
    std::int16_t code;
};

std::span<const KeyPair> key_table();
// The code of a keystroke word in the table, or nullopt-like -1 when it is not there.
int key_table_lookup(std::uint16_t keystroke);

}  // namespace rt
