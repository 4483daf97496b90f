/*
 * Lists the extension modules of the two programs; DOS1.BIN is in both lists.
 */
#include "framework/ext/modules.h"

#include "framework/ext/alias.h"
#include "framework/ext/cksum.h"
#include "framework/ext/dos1.h"
#include "framework/ext/int_bin.h"
#include "framework/ext/mouse_bin.h"
#include "framework/ext/putkbd.h"
#include "framework/ext/setkcd.h"
#include "framework/ext/setpal.h"
#include "framework/ext/vtm_font.h"

namespace fw::ext {

// VTMRUN calls FFMSEPRESENT and VTMCURSOR by name, and MOUSE_BIN supplies both, so dropping a
// module here can break callers that never include its header.
void load_kvantir_modules(rt::Modules& modules) {
    modules.load(DOS1_BIN());
    modules.load(INT_BIN());
    modules.load(CKSUM_BIN());
    modules.load(PUTKBD_BIN());
    modules.load(SETKCD_BIN());
    modules.load(ALIAS_BIN());
    modules.load(MOUSE_BIN());
    modules.load(VTM_FONT_BIN());
    modules.load(SETPAL_BIN());
}

void load_kstlogo_modules(rt::Modules& modules) { modules.load(DOS1_BIN()); }

}  // namespace fw::ext
