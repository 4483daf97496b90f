#pragma once
// The PC speaker: tones and silent pauses on the machine clock.

#include "platform/pc/machine.h"

namespace pc {

class Speaker {
public:
    explicit Speaker(Machine& m) : m_(m) {}

private:
    [[maybe_unused]] Machine& m_;
};

}  // namespace pc
