/*
 * Shows one line of text in a window and waits for a key. The layout is built once and reused;
 * MESSAGE fills in the text, shows the pointer for the wait and then discards the click that may
 * have ended it.
 */
#include "framework/core/message.h"

#include "framework/core/vtm.h"
#include "platform/rt/functions.h"

namespace fw {

namespace {
constexpr std::uint8_t kBlock = 0xDB, kLeftHalf = 0xDD, kRightHalf = 0xDE;
constexpr std::uint8_t kBox = 0x4F, kShadow = 0x08, kNotch = 0x0F, kTab = 0x51, kText = 0x4E;
}  // namespace

const rt::ScreenDef& MESSAGE_SCREEN() {
    using rt::chr;
    using rt::lit;
    using rt::skip;
    // The paint areas come first because the texts take their colours from them. Widths must
    // agree: 58 blocks, 9 characters of " Message " and 1 block make 68, and the label lands on
    // the tab at columns 59 to 67.
    static const rt::ScreenDef def{
        .rows = 6,
        .cols = 69,
        .row = 12,
        .col = 7,
        .colour = kBox,
        .cleared = false,
        .help = {},
        .border = {},
        .items = {
            rt::PaintArea{1, 1, 5, 68, kBox},
            rt::PaintArea{6, 2, 1, 67, kShadow, true},
            rt::PaintArea{2, 69, 5, 1, kShadow, true},
            rt::PaintArea{1, 2, 1, 2, kNotch},
            rt::PaintArea{1, 59, 1, 9, kTab},
            rt::PaintArea{5, 2, 1, 15, kTab},
            // Texts without a colour take the colour their cells were painted.
            rt::TextItem{1, 1, {chr(kBlock, 58), lit(" Message "), chr(kBlock)}, {}},
            rt::TextItem{2, 1, {chr(kLeftHalf), skip(66), chr(kRightHalf)}, {}, 3},
            rt::TextItem{5, 1, {chr(kBlock), lit(" ESC to cancel "), chr(kBlock, 52)}, {}},
            rt::DisplayField{3, 3, 64, kText},
        }};
    return def;
}

void MESSAGE(Vtm& vtm, std::string_view text) {
    rt::Window w = vtm.rt.open_screen(MESSAGE_SCREEN());
    vtm.rt.set_display(w, 0, rt::center(text, 64));
    vtm.modules.call("SHOWMSEPTR");
    vtm.rt.ask();
    vtm.modules.call("HIDEMSEPTR");
    // Otherwise the form behind could take the dismissing click as its own, since CKFIELDS relies
    // on both BUTTON_EVENT and the latch.
    vtm.G.BUTTON_EVENT = vtm.G.NO_BUTTON;
    vtm.modules.call("CLEARBTNPRS");
}

}  // namespace fw
