#pragma once
// The module tables: which extension modules each program carries. Loading a table places every
// module in the program's memory with its service pointer filled in.

#include "platform/rt/module.h"

namespace fw::ext {

void load_kvantir_modules(rt::Modules& modules);
// The logo program's own copy of DOS1.BIN (same module, its own data and service pointer).
void load_kstlogo_modules(rt::Modules& modules);

}  // namespace fw::ext
