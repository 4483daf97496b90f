/*
 * Shows the stop box and, if that call returns, restarts the program in PROGEXIT.
 */
#include "framework/core/warnfs.h"

#include "framework/core/progexit.h"
#include "framework/core/vtm.h"

namespace fw {

void WARNFS(Vtm& vtm, std::string_view message) {
    vtm.rt.stop(message);
    vtm.rt.stopped_on(message);
    vtm.rt.restart([&vtm] { PROGEXIT(vtm); });
}

}  // namespace fw
