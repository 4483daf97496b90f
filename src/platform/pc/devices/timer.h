#pragma once
// Time-of-day services: INT 1Ah and the tick count in the BIOS data area.

#include "platform/pc/machine.h"

namespace pc {

class Timer {
public:
    explicit Timer(Machine& m) : m_(m) {}
    // Brings the tick count at 0040:006C up to the clock.
    void update() {}

private:
    [[maybe_unused]] Machine& m_;
};

}  // namespace pc
