/*
 * Runs an outside command between saving the file manager's state and reopening its files. The
 * screen is blanked and the colours, fonts and mouse pointer are set up again before the covering
 * window closes.
 */
#include "framework/core/vtmrun.h"

#include "framework/core/global_windows.h"
#include "framework/core/vtm.h"
#include "framework/files/cfm.h"
#include "framework/video/font.h"
#include "framework/video/vtmcolor.h"

namespace fw {

namespace {
constexpr int kNoExitCode = -2;
}

void VTMRUN(Vtm& vtm, std::string_view command, std::optional<rt::SHORT> mode) {
    auto& rt = vtm.rt;

    CFM_SAVE(vtm);

    rt::Window run_window = rt.open_screen(RUN_WINDOW());
    rt.setcursor();

    const std::string_view line = rt::clip(command);
    if (mode && *mode != 0) {
        rt.run_noswap(line);
        // With mode 2, a code of -2 ends the matter; with mode 1 the same -2 runs the command a
        // second time.
        if (rt.runcode() < 0 && !(rt.runcode() == kNoExitCode && *mode == 2)) {
            rt::Window full = rt.open_screen(FULL_RUN_WINDOW());
            rt.run(line);
            full.close();
        }
    } else {
        rt.run(line);
    }

    rt.set_colour(15, 0);
    rt.blank();
    rt.set_colour();

    VTMCOLOR(vtm, 1);

    if (vtm.modules.call_number("CHECKVIDEO") != 0) {
        VTM_FONT(vtm, CONTROL_GLYPH_FONT);
        VTM_FONT(vtm, 5);
    }

    if (vtm.modules.call_number("FFMSEPRESENT") != 0) vtm.modules.call("VTMCURSOR");

    run_window.close();

    CFM_REOPEN(vtm);
}

}  // namespace fw
