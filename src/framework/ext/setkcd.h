#pragma once
// SETKCD.BIN: sets the run time's current key code through its data item 1Ah; KEYCODE() gives the
// value until another key is read.

#include "platform/rt/module.h"

namespace fw::ext {

rt::ModuleDef SETKCD_BIN();

}  // namespace fw::ext
