#include "framework/core/progexit.h"

#include "framework/core/vtm.h"
#include "framework/files/cfm.h"
#include "framework/video/font.h"
#include "framework/video/vtmcolor.h"

namespace fw {

void PROGEXIT(Vtm& vtm) {
    rt::SHORT instance = 1;  // a constant in effect: CFM_EXIT's decrement lands here
    CFM_EXIT(vtm, "C_FilMgr", rt::VarRef::of(instance));

    if (vtm.G.MOUSE_PRESENT == 1 && vtm.G.BREAK_EXIT == 1) vtm.modules.call("HIDEMSEPTR");

    vtm.rt.set_colour(7, 0);
    vtm.rt.blank();

    VTMCOLOR(vtm);

    VTM_FONT(vtm);
}

}  // namespace fw
