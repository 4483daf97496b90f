/*
 * Builds the three alias routines from one template, so that they differ only in name and service
 * number.
 */
#include "framework/ext/alias.h"

namespace fw::ext {

namespace {

rt::RoutineDef alias_routine(const char* name, std::uint8_t service) {
    return {name, rt::RoutineKind::procedure, {rt::SlotKind::string}, [service](rt::ModuleCall& c) {
                pc::Regs r;
                r.ax.x = service;
                // The slot travels as three words in a fixed order: segment, offset, length. The
                // service works on the caller's own string, not a copy.
                const std::uint16_t pushed[] = {c.arg(0).seg, c.arg(0).off, c.length(0)};
                c.service(r, pushed);
            }};
}

}  // namespace

rt::ModuleDef ALIAS_BIN() {
    rt::ModuleDef d;
    d.file_name = "ALIAS.BIN";
    d.routines = {alias_routine("SAVE_ALIAS", rt::Modules::kServiceSaveAlias),
                  alias_routine("REST_ALIAS", rt::Modules::kServiceRestAlias),
                  alias_routine("PUT_ALIAS", rt::Modules::kServicePutAlias)};
    return d;
}

}  // namespace fw::ext
