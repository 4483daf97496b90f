#pragma once
// ALIAS.BIN: SAVE_ALIAS, REST_ALIAS and PUT_ALIAS hand their slot's address and length to the run
// time's alias services C5h, C6h and C7h, which save, restore or put back the key-alias table.

#include "platform/rt/module.h"

namespace fw::ext {

rt::ModuleDef ALIAS_BIN();

}  // namespace fw::ext
