#pragma once
// MS-DOS: INT 21h and INT 2Fh, drive C: in a host directory, programs and their PSPs.

#include "platform/pc/machine.h"

namespace pc {

class Dos {
public:
    explicit Dos(Machine& m) : m_(m) {}

private:
    [[maybe_unused]] Machine& m_;
};

}  // namespace pc
