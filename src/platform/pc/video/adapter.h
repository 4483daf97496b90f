#pragma once
// The display adapter: text memory, character generator, attribute palette, DAC, and its video BIOS.

#include "platform/pc/machine.h"

namespace pc {

class Adapter {
public:
    explicit Adapter(Machine& m);

private:
    Machine& m_;
};

}  // namespace pc
