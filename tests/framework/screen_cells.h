#pragma once
// The text screen as a test sees it: every cell (attribute << 8 | character), row by row.

#include <cstdint>
#include <vector>

#include "platform/rt/runtime.h"

namespace fw::test {

using Cells = std::vector<std::uint16_t>;
inline std::uint16_t make_cell(std::uint8_t ch, std::uint8_t attr) { return std::uint16_t(attr << 8 | ch); }
inline std::size_t cell_index(int r, int c) { return std::size_t((r - 1) * 80 + (c - 1)); }

inline Cells snapshot(const rt::Runtime& rt) {
    Cells out;
    for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c) out.push_back(rt.cell(r, c));
    return out;
}

// Every cell different in character and colour, so that a stray write shows.
inline void busy_screen(rt::Runtime& rt) {
    for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c)
            rt.put_cell(r, c, std::uint8_t(33 + (r * 7 + c) % 90), std::uint8_t(0x10 * (r % 8) + (c % 16)));
}

}  // namespace fw::test
