/*
 * Swaps whole PROC_CONTEXT copies in and out of the globals: the constructor saves the caller's
 * before changing it, to_front() puts the form's own back, and leave() restores the caller's
 * through to_front().
 */
#include "framework/core/form_context.h"

#include "framework/core/vtm.h"

namespace fw {

FormContext::FormContext(Vtm& vtm, std::string_view proc_name, std::string_view template_name, BYTE show_pointer)
    : vtm_(vtm), caller_(vtm.G.PROC_CONTEXT) {
    ProcContext& ctx = vtm.G.PROC_CONTEXT;
    // The current pair must move to CALLER_* before the next lines overwrite it.
    ctx.CALLER_TEMPLATE() = ctx.CURRENT_TEMPLATE();
    ctx.CALLER_PROC_NAME() = ctx.CURRENT_PROC_NAME();
    ctx.CURRENT_PROC_NAME() = proc_name;
    ctx.CURRENT_TEMPLATE() = template_name;
    for (int n : {2, 1, 4, 3}) ctx.PROC_FLAG(n) = 0;
    ctx.SHOW_POINTER() = show_pointer;
    own_ = ctx;
}

void FormContext::to_front() {
    vtm_.G.PROC_CONTEXT = own_;
    if (vtm_.G.MOUSE_PRESENT == 1) vtm_.modules.call("SETPTRLIMIT", {1, 1, 25, 80});
}

void FormContext::leave() {
    // From here on own() gives the caller's context too, so a later to_front() no longer brings
    // the form's back.
    own_ = caller_;
    to_front();
}

}  // namespace fw
