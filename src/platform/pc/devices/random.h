#pragma once
// The seedable random source behind the run time's RANDOM.

#include "platform/pc/machine.h"

namespace pc {

class Random {
public:
    explicit Random(Machine& m) : m_(m) {}

private:
    [[maybe_unused]] Machine& m_;
};

}  // namespace pc
