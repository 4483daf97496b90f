#include "app/main_form.h"

#include "app/kvantir.h"
#include "app/palettes.h"
#include "framework/files/cfm.h"

namespace app {

void MAIN(Kvantir& k) {
    auto& G = k.G;
    auto& ctx = G.PROC_CONTEXT;

    // The context protocol's entry step.
    const fw::ProcContext caller_context = ctx;
    ctx.CALLER_TEMPLATE() = ctx.CURRENT_TEMPLATE();
    ctx.CALLER_PROC_NAME() = ctx.CURRENT_PROC_NAME();
    ctx.CURRENT_PROC_NAME() = "MAIN";
    ctx.CURRENT_TEMPLATE() = "PemraForm";
    for (int n : {2, 1, 4, 3}) ctx.PROC_FLAG(n) = 0;
    ctx.SHOW_POINTER() = 1;
    fw::ProcContext own_context = ctx;

    G.RIGHT_BUTTON_EXIT = 0;
    G.EVENT_HANDLED = 0;
    rt::SHORT file_instance = rt::SHORT(rt::text_number(fw::CFM_INIT(k, "MAIN")));
    fw::CFM_CHECK(k, k.COLOR, "COLOR", rt::VarRef::of(file_instance), "MAIN");
    rt::String<20> alias_slot;
    k.modules.call("SAVE_ALIAS", {rt::Arg(alias_slot)});
    G.FORM_ACTION = 2;
    k.COLOR.get(1);
    if (k.rt.errorcode() != 0) k.COLOR.add();
    CC(k);

    // Leaving.
    fw::CFM_EXIT(k, "MAIN", rt::VarRef::of(file_instance));
    own_context = caller_context;
    ctx = own_context;
    if (G.MOUSE_PRESENT == 1) k.modules.call("SETPTRLIMIT", {1, 1, 25, 80});
    k.modules.call("REST_ALIAS", {rt::Arg(alias_slot)});
}

}  // namespace app
