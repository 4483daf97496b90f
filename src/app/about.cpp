#include "app/about.h"

#include "app/kvantir.h"
#include "app/maker.h"
#include "framework/core/form_context.h"
#include "framework/ext/alias.h"
#include "framework/files/cfm.h"
#include "framework/widgets/k_button.h"
#include "framework/widgets/marquee.h"
#include "platform/rt/functions.h"

namespace app {

namespace {

using rt::chr;
using rt::lit;
using rt::PaintArea;
using rt::skip;
using rt::TextItem;

constexpr std::uint8_t kFullBlock = 0xDB, kLowerHalf = 0xDC, kLeftHalf = 0xDD, kRightHalf = 0xDE, kUpperHalf = 0xDF;

}  // namespace

const rt::ScreenDef& ABOUT_WINDOW() {
    static const rt::ScreenDef def = [] {
        rt::ScreenDef d;
        d.rows = 11;
        d.cols = 49;
        d.row = 8;
        d.col = 15;
        d.colour = 0x3F;
        d.border = 0;
        d.items = {
            PaintArea{1, 1, 10, 48, 0x3F},        // the body
            PaintArea{2, 4, 1, 27, 0x36},         // the panel's top edge
            PaintArea{3, 4, 5, 1, 0x26},          // its left edge
            PaintArea{3, 5, 5, 26, 0x2F},         // the panel
            PaintArea{1, 41, 1, 7, 0x51},         // the title tab
            PaintArea{2, 49, 9, 1, 0x08, true},   // right shadow
            PaintArea{3, 32, 3, 15, 0x31},        // name and notice
            // (11, 1), the shadow's corner, keeps its own colour.
            PaintArea{11, 2, 1, 48, 0x08, true},  // bottom shadow
            PaintArea{9, 6, 1, 39, 0x31},         // the subtitle
            PaintArea{10, 2, 1, 9, 0x51},         // the key hint
            PaintArea{10, 48, 1, 1, 0x51},

            TextItem{1, 1, {chr(kFullBlock, 40)}, {}},
            TextItem{1, 48, {chr(kFullBlock)}, {}},
            TextItem{2, 1, {chr(kLeftHalf), skip(46), chr(kRightHalf)}, {}, 8},
            TextItem{10, 46, {chr(kFullBlock)}, {}},
            TextItem{2, 4, {chr(kLowerHalf, 27)}, {}},
            TextItem{3, 4, {chr(kLeftHalf)}, {}, 5},
            TextItem{3, 30, {chr(kRightHalf)}, {}, 5},
            TextItem{8, 4, {chr(kUpperHalf, 27)}, {}},
            TextItem{10, 1, {chr(kFullBlock), skip(45), chr(kFullBlock)}, {}},
            TextItem{10, 11, {chr(kFullBlock, 35)}, {}},
            TextItem{1, 42, {lit("About")}, {}},
            TextItem{3, 36, {lit("K-Vantir")}, {}},
            TextItem{4, 32, {lit(maker::NOTICE_1)}, {}},
            TextItem{5, 32, {lit(maker::NOTICE_2)}, {}},
            TextItem{9, 6, {lit("Font and Color Palettes for Clarion 2.1")}, {}},
        };
        return d;
    }();
    return def;
}

void ABOUT(Kvantir& k) {
    auto& G = k.G;
    fw::FormContext context(k, "ABOUT", "VTM_Generic", 0);
    G.RIGHT_BUTTON_EXIT = 0;
    G.EVENT_HANDLED = 0;
    // A press still latched from before (the one that stopped the last marquee, say) would fire
    // "Done" at its first drawing: an Enter that MAIN would take after the window is gone.
    k.modules.call("CLEARBTNPRS");
    rt::SHORT instance = rt::SHORT(rt::text_number(fw::CFM_INIT(k, "ABOUT")));
    rt::String<20> alias_slot = fw::ext::empty_alias_slot();
    k.modules.call("SAVE_ALIAS", {rt::Arg(alias_slot)});

    rt::Window window = k.rt.open_screen(ABOUT_WINDOW());
    // The copyright sign, the key hint and the badge keep their cells' colours.
    if (k.rt.colour()) k.rt.set_colour();
    k.rt.show(11, 55, fw::chr(0xC8) + fw::chr(0xBB));
    k.rt.show(17, 16, fw::chr(0xEB) + "=Done");
    k.rt.show(17, 62, fw::chr(0xFD));
    fw::K_BUTTON(k, "Done", 14, 51, 1, 3, 7, 0, rt::key::enter);
    fw::K_MARQUEE(k, 11, 22, 75, 2, 15, "Custom Software", "Computer Consulting", maker::TELEPHONE, 0);
    window.close();

    fw::CFM_EXIT(k, "ABOUT", rt::VarRef::of(instance));
    context.leave();
    k.modules.call("REST_ALIAS", {rt::Arg(alias_slot)});
}

}  // namespace app
