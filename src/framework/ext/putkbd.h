#pragma once
// PUTKBD.BIN: replaces the BIOS keyboard buffer's contents with up to 15 keystrokes. A non-zero
// byte is a plain keystroke (its slot's scan byte is left as it was); a 0 byte and the byte after
// it are an extended keystroke; a 0 byte that ends the argument is dropped.

#include "platform/rt/module.h"

namespace fw::ext {

rt::ModuleDef PUTKBD_BIN();

}  // namespace fw::ext
