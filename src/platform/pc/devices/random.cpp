/*
 * Draws uniform integers, ordering the bounds first because std::uniform_int_distribution requires
 * low <= high.
 */
#include "platform/pc/devices/random.h"

#include <utility>

namespace pc {

int Random::uniform(int low, int high) {
    if (low > high) std::swap(low, high);
    return std::uniform_int_distribution<int>(low, high)(engine_);
}

}  // namespace pc
