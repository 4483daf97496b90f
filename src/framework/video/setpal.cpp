/*
 * Hands palette entries to the SETPAL module one call at a time, in array order, keeping no copy.
 */
#include "framework/video/setpal.h"

#include "framework/core/vtm.h"

namespace fw {

void SETPAL(Vtm& vtm, int colour, int red, int green, int blue) {
    vtm.modules.call("SETPAL", {colour, red, green, blue});
}

void SET_PALETTE(Vtm& vtm, const PALETTE& palette) {
    for (const PALETTE_ENTRY& e : palette) SETPAL(vtm, e.colour, e.red, e.green, e.blue);
}

}  // namespace fw
