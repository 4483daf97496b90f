#pragma once
// The seedable random source behind the run time's RANDOM.
// Seeded from the configuration, so a seeded run repeats exactly.

#include <cstdint>
#include <random>

#include "platform/pc/machine.h"

namespace pc {

class Random {
public:
    explicit Random(Machine& m) : engine_(m.config().seed) {}

    void seed(std::uint32_t s) { engine_.seed(s); }
    // A whole number from low to high, both included; the bounds may come in either order.
    int uniform(int low, int high);
    std::uint32_t next() { return std::uint32_t(engine_()); }

private:
    std::mt19937 engine_;
};

}  // namespace pc
