#pragma once
// ALIAS.BIN: SAVE_ALIAS, REST_ALIAS and PUT_ALIAS hand their slot's address and length to the run
// time's alias services C5h, C6h and C7h, which save, restore or put back the key-alias table.

#include <cstddef>
#include <string>

#include "platform/rt/module.h"
#include "platform/rt/values.h"

namespace fw::ext {

rt::ModuleDef ALIAS_BIN();

// A form's alias save slot: twenty characters that start as zero bytes, the empty slot (a slot of
// blanks reads as one in use, and SAVE_ALIAS would refuse it).
inline constexpr std::size_t kAliasSlotLength = 20;
inline rt::String<kAliasSlotLength> empty_alias_slot() {
    return rt::String<kAliasSlotLength>(std::string(kAliasSlotLength, '\0'));
}

}  // namespace fw::ext
