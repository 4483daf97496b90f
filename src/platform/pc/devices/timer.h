#pragma once
// Time-of-day services: INT 1Ah and the tick count in the BIOS data area.
// The count at 0040:006C moves on by the ticks that passed on the machine clock since the last
// update, so that a count a program (or INT 1Ah 01h) wrote there keeps counting from that value.
// Passing midnight wraps the count and sets the flag at 0040:0070.

#include <cstdint>

#include "platform/pc/machine.h"

namespace pc {

std::uint8_t to_bcd(int v);    // 0-99
int from_bcd(std::uint8_t v);

class Timer {
public:
    explicit Timer(Machine& m);
    // Brings the tick count at 0040:006C up to the clock.
    void update();

private:
    std::int64_t clock_ticks() const;  // ticks on the clock since its day 0
    void int1a(Regs& r);

    Machine& m_;
    std::int64_t seen_ticks_;  // clock_ticks() at the last update
};

}  // namespace pc
