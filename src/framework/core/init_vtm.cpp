#include "framework/core/init_vtm.h"

#include "framework/core/vtm.h"
#include "framework/video/font.h"
#include "framework/video/vtmcolor.h"
#include "platform/pc/bda.h"
#include "platform/rt/functions.h"

namespace fw {

namespace {

constexpr int kMonochromeMode = 3;  // equipment bits 4-5: 80x25 monochrome
constexpr int kTextFonts[] = {5, 12, 13, 14};
constexpr int kFileWaitSeconds = 60;

// Key aliases: key code to key code.
constexpr std::pair<int, int> kAliases[] = {
    {2049, 9999},  // F1: no key
    {2050, 280},   // F2: Ctrl-Enter
    {2055, 279},   // F7: Ctrl-Esc, the forms' leave-the-procedure key
    {2057, 283},   // F9: Ctrl-Home
    {2058, 287},   // F10: Ctrl-End
    {274, 257},    // Shift-Enter: Enter
    {290, 255},    // Ctrl-Space: the character 255
};

void centre(rt::Text& t) { t = rt::center(t.view(), 30); }

}  // namespace

void INIT_VTM(Vtm& vtm) {
    auto& G = vtm.G;
    auto& rt = vtm.rt;

    G.PROC_CONTEXT.CURRENT_PROC_NAME() = "(Global)";
    G.PROC_CONTEXT.CURRENT_TEMPLATE() = "(Global)";

    rt.set_restart_proc([&vtm] {
        if (vtm.CKBREAK) vtm.CKBREAK();
    });

    // The equipment word is a word: PEEK it as one (a LONG would take two more bytes with it).
    rt::SHORT word = 0;
    rt::peek(rt.machine(), pc::bda::at(pc::bda::kEquipment).linear(), rt::VarRef::of(word));
    G.EQUIPMENT_WORD = std::uint16_t(word);
    G.VIDEO_MODE_BITS = rt::BYTE(rt::band(G.EQUIPMENT_WORD, 48) / 16);
    if (G.VIDEO_MODE_BITS == kMonochromeMode) G.MONO_FLAG = 1;

    if (G.MONO_FLAG == 1) rt.set_colour_map(MONO_COLOUR_MAP);

    VTMCOLOR(vtm, 1);

    rt.set_colour(7, 0);
    rt.blank();
    rt.set_colour();

    G.HALF_BLOCK_LEFT = chr(221);
    G.HALF_BLOCK_RIGHT = chr(222);

    if (vtm.modules.call_number("CHECKVIDEO") != 0) {
        VTM_FONT(vtm, CONTROL_GLYPH_FONT);
        if (rt::clip(vtm.modules.call_text("ENVIRONMENT", {"NOVGA"})).empty()) {
            G.CHECK_ON_GLYPHS = chr(209) + chr(211) + chr(212);
            G.CHECK_OFF_GLYPHS = chr(209) + chr(210) + chr(212);
            G.RADIO_ON_GLYPHS = chr(213) + chr(215) + chr(216);
            G.RADIO_OFF_GLYPHS = chr(213) + chr(214) + chr(216);
        }
        for (int font : kTextFonts) VTM_FONT(vtm, rt::BYTE(font));
    }

    vtm.modules.call("INITMSE");
    if (vtm.modules.call_number("FFMSEPRESENT") != 0) {
        vtm.modules.call("VTMCURSOR");
        G.MOUSE_PRESENT = 1;
        vtm.modules.call("POSMSEPTR", {11, 40});
        rt.setcursor();
    }

    centre(G.MSG_ADDING);
    centre(G.MSG_EDITING);
    centre(G.MSG_PRESS_ENTER_DELETE);
    centre(G.MSG_PRESS_Y_DELETE);  // a STRING(28): the last two of the 30 are cut
    centre(G.MSG_VIEW_ONLY);
    centre(G.MSG_CHANGED);
    centre(G.MSG_DUPLICATE);
    centre(G.MSG_NO_ACTION);

    for (const auto& [key, to] : kAliases) rt.alias(key, to);

    rt.set_file_wait(kFileWaitSeconds);

    if (vtm.C_FILMGR) vtm.C_FILMGR(0, 0);

    rt.set_colour();
    rt.setcursor();
}

}  // namespace fw
