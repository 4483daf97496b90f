#pragma once
// A machine on the virtual clock and a helper to call INT 16h.

#include <cstdint>

#include "platform/pc/machine.h"
#include "platform/pc/regs.h"

namespace pc::test {

inline Config keyboard_config() {
    Config c;
    c.clock = ClockMode::virtual_;
    return c;
}

// INT 16h with AX (and CX for the store function); returns the registers as the BIOS left them.
inline Regs int16(Machine& m, std::uint16_t ax, std::uint16_t cx = 0) {
    Regs r;
    r.ax.x = ax;
    r.cx.x = cx;
    m.interrupt(0x16, r);
    return r;
}

}  // namespace pc::test
