#pragma once
// The printer on LPT1: its bytes go to the configured file.

#include "platform/pc/machine.h"

namespace pc {

class Printer {
public:
    explicit Printer(Machine& m) : m_(m) {}

private:
    [[maybe_unused]] Machine& m_;
};

}  // namespace pc
