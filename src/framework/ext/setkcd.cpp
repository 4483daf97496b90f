/*
 * Defines a module whose single procedure stores its argument unchecked as a 16-bit key code, so
 * -1 becomes FFFFh.
 */
#include "framework/ext/setkcd.h"

#include "platform/rt/runtime.h"

namespace fw::ext {

rt::ModuleDef SETKCD_BIN() {
    rt::ModuleDef d;
    d.file_name = "SETKCD.BIN";
    d.routines = {{"SETKCD", rt::RoutineKind::procedure, {rt::SlotKind::short_}, [](rt::ModuleCall& c) {
                       c.mem().write16(c.data_item(rt::Runtime::kItemKeyCode), std::uint16_t(c.short_arg(0)));
                   }}};
    return d;
}

}  // namespace fw::ext
