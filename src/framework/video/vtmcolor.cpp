/*
 * Reapplies the standard palette through SET_PALETTE unless the monochrome flag or mode 1 returns
 * first.
 */
#include "framework/video/vtmcolor.h"

#include <cstdint>

#include "framework/core/vtm.h"
#include "framework/video/setpal.h"

namespace fw {

void VTMCOLOR(Vtm& vtm, std::optional<int> mode) {
    if (vtm.G.MONO_FLAG != 0) return;
    // The cast keeps the low eight bits, so 257 also counts as mode 1.
    const auto m = std::uint8_t(mode.value_or(0));  // held in a BYTE
    if (m == 1) return;
    SET_PALETTE(vtm, STANDARD_PALETTE);
}

}  // namespace fw
