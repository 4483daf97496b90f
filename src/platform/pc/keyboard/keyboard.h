#pragma once
// The BIOS keyboard: INT 16h and the buffer in the BIOS data area, fed by host key events.

#include "platform/pc/machine.h"

namespace pc {

class Keyboard {
public:
    explicit Keyboard(Machine& m) : m_(m) {}
    void host_key(const host::KeyEvent&) {}
    void ctrl_break() {}

private:
    [[maybe_unused]] Machine& m_;
};

}  // namespace pc
