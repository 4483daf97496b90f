/*
 * Takes the program from its registration with DOS to its end. The registered function makes a new
 * run time and a new Kvantir for the PSP it is given, and the run time then calls KVANTIR. By that
 * point the constructor has loaded the modules and installed the call-backs through which the
 * framework reaches this object. KVANTIR and C_FILMGR_ both write the current procedure's names in
 * G.PROC_CONTEXT, and C_FILMGR_ puts back those it found.
 */
#include "app/kvantir.h"

#include "app/data_files.h"
#include "app/main_form.h"
#include "framework/core/init_vtm.h"
#include "framework/core/progexit.h"
#include "framework/core/vtm_idle.h"
#include "framework/core/vtmrun.h"
#include "framework/ext/modules.h"
#include "framework/files/cfm.h"
#include "framework/video/font.h"
#include "platform/pc/dos/dos.h"

namespace app {

Kvantir::Kvantir(rt::Runtime& runtime)
    : fw::Vtm(runtime),
      COLOR(runtime.files(), COLOR_DECL()),
      XXXFILES(runtime.files(), XXXFILES_DECL()),
      notused(runtime.files(), NOTUSED_DECL()) {
    fw::ext::load_kvantir_modules(modules);
    // The call-backs capture this, so the object must stay at one address for as long as they can
    // be called.
    CKBREAK = [this] { CKBREAK_(); };
    C_FILMGR = [this](rt::BYTE action, rt::BYTE number) { C_FILMGR_(action, number); };
    COL_PALETTE = [this] { return ColorRecord(COLOR.record()).PALETTE().str(); };
}

void Kvantir::KVANTIR() {
    G.PROC_CONTEXT.CURRENT_PROC_NAME() = "";
    G.PROC_CONTEXT.CURRENT_TEMPLATE() = "Global";
    const auto set_idle = [this] {
        rt.set_idle([this] { fw::VTM_IDLE(*this); }, 0, [this](rt::LONG now) { return fw::vtm_idle_wait(*this, now); });
    };
    set_idle();
    fw::INIT_VTM(*this);
    // Registered again so that this idle procedure is the one in force for CALLBASE, whatever
    // INIT_VTM did with it.
    set_idle();
    CALLBASE();
    G.PROC_CONTEXT.CURRENT_PROC_NAME() = "";
    G.PROC_CONTEXT.CURRENT_TEMPLATE() = "Global";
}

void Kvantir::CALLBASE() {
    fw::VTMRUN(*this, LOGO_COMMAND);
    G.RADIO_ON_GLYPHS = fw::chr(213) + fw::chr(214) + " ";
    G.RADIO_OFF_GLYPHS = fw::chr(215) + fw::chr(216) + " ";
    fw::VTM_FONT(*this, 13);
    G.FONT_SELECTOR = "3";
    G.EDGE_TOP = fw::chr(220);
    G.EDGE_BOTTOM = fw::chr(223);
    MAIN(*this);
    rt.set_restart_proc([this] { fw::PROGEXIT(*this); });
}

void Kvantir::CKBREAK_() {
    G.BREAK_EXIT = 1;
    rt.set_restart_proc([this] { fw::PROGEXIT(*this); });
}

void Kvantir::C_FILMGR_(rt::BYTE action, rt::BYTE number) {
    auto& ctx = G.PROC_CONTEXT;
    ctx.CALLER_PROC_NAME() = ctx.CURRENT_PROC_NAME();
    ctx.CALLER_TEMPLATE() = ctx.CURRENT_TEMPLATE();
    ctx.CURRENT_PROC_NAME() = "CFM manager";
    ctx.CURRENT_TEMPLATE() = "Internal";

    if (number == 0) FILMGR_INSTANCE = fw::CFM_INIT(*this, "KVANTIR");

    // With action 0 the whole list, 1, 2, 3; otherwise the one number.
    for (rt::BYTE n = action == 0 ? 1 : number;; ++n) {
        if (n == 1) {
            fw::CFM_OPEN(*this, COLOR, "COLOR", action, 1);
        } else if (n == 2) {
            fw::CFM_OPEN(*this, XXXFILES, "XXXFILES", action, 2);
        } else if (n == 3) {
            break;
        }
        // One turn is enough for a single file: action 1 with number 2 reaches XXXFILES alone,
        // while number 0 or one above 3 opens nothing.
        if (action != 0) break;
    }

    ctx.CURRENT_PROC_NAME() = ctx.CALLER_PROC_NAME();
    ctx.CURRENT_TEMPLATE() = ctx.CALLER_TEMPLATE();

    if (action == 0) cfm.Q_CFM_File.sort("QF_LABEL");
}

int kvantir_program(pc::Machine& m, std::uint16_t psp) {
    rt::Runtime runtime(m, rt::ProgramContext{psp});
    // Declared after the run time it refers to, so it is destroyed first.
    Kvantir program(runtime);
    return runtime.run_program([&program] { program.KVANTIR(); });
}

void register_kvantir(pc::Machine& m) {
    m.dos().register_program("KVANTIR", [](pc::Machine& mm, std::uint16_t psp) { return kvantir_program(mm, psp); });
}

}  // namespace app
