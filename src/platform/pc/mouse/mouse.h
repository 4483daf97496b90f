#pragma once
// The mouse driver (INT 33h), present or absent by the configuration.

#include "platform/pc/machine.h"

namespace pc {

class Mouse {
public:
    explicit Mouse(Machine& m) : m_(m) {}
    void host_motion(int, int) {}
    void host_button(host::MouseButton, bool) {}

private:
    [[maybe_unused]] Machine& m_;
};

}  // namespace pc
