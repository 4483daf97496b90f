/*
 * Draws the tape-deck bar and the lookup button, and turns a latched click on either into a
 * keystroke through PRESS. Both go through the same steps: characters first, then the hit test
 * with the pressed look, then the raised colours, which replace whatever hold_look left. The latch
 * is emptied inside the hit branch, so a press elsewhere stays available to other widgets.
 */
#include "framework/widgets/k_navigate.h"

#include <array>
#include <string>

#include "framework/core/keys.h"
#include "framework/core/mouse.h"
#include "framework/core/vtm.h"
#include "framework/widgets/look.h"
#include "platform/rt/functions.h"

namespace fw {

namespace {

constexpr int kBarWidth = 19;
constexpr char kSquare = char(254), kLeft = char(17), kRight = char(16), kDownArrow = char(25);

struct VcrButton {
    int offset, width;
    rt::SHORT key;
};
// The widths 4, 4, 3, 4 and 4 add up to kBarWidth and match the groups of characters in vcr_face,
// so the table, the face and the width must change together.
constexpr std::array<VcrButton, 5> kVcr = {{{0, 4, 284}, {4, 4, 263}, {8, 3, 257}, {11, 4, 269}, {15, 4, 288}}};
// The face row: each button's caps around its glyphs.
std::string vcr_face() {
    constexpr char l = char(221), r = char(222);
    return {l, kSquare, kLeft, r, l, kLeft, kLeft, r, l, kSquare, r, l, kRight, kRight, r, l, kRight, kSquare, r};
}

Element vcr_button(int row, int column, const VcrButton& b) { return {row, column + b.offset, 1, b.width}; }

}  // namespace

void K_VCR(Vtm& vtm, rt::SHORT row, rt::SHORT column, rt::SHORT shade, rt::SHORT background, rt::SHORT foreground) {
    auto& rt = vtm.rt;
    const WidgetColours colours{shade, background, foreground};
    // 1.
    rt.show(row - 1, column, rt::all(vtm.G.EDGE_TOP, kBarWidth));
    rt.show(row, column, vcr_face());
    rt.show(row + 1, column, rt::all(vtm.G.EDGE_BOTTOM, kBarWidth));
    // 2.
    if (latched_on(vtm, {row, column, 1, kBarWidth})) {
        const VcrButton* chosen = nullptr;
        for (const VcrButton& b : kVcr) {
            const int at = FLMSEPTRCOL(vtm);
            // The right end is exclusive: with column at 10, the third button (offset 8, width 3)
            // takes columns 18 to 20.
            if (at >= column + b.offset && at < column + b.offset + b.width) {
                chosen = &b;
                break;
            }
        }
        if (chosen) {
            // Only the chosen button's own columns change colour, edge rows included; the rest of
            // the bar is left as it was.
            hold_look(vtm, vcr_button(row, column, *chosen), pressed_look(colours));
            PRESS(vtm, chosen->key);
        }
        rt.select(rt::kCurrentField);
        CLEARBTNPRS(vtm);
    }
    // 3.
    for (const VcrButton& b : kVcr) paint_look(vtm, vcr_button(row, column, b), raised_look(colours));
}

void K_LOOKUP(Vtm& vtm, rt::SHORT field, rt::SHORT row, rt::SHORT column, rt::SHORT shade, rt::SHORT background,
              rt::SHORT foreground, rt::SHORT key) {
    // Three columns leave a single face cell between the caps, at column + 1, where the arrow
    // goes.
    const Element button{row, column, 1, 3};
    const WidgetColours colours{shade, background, foreground};
    // 1.
    draw_element(vtm, button);
    vtm.rt.show(row, column + 1, std::string(1, kDownArrow));
    // 2. The field first, so that the cursor is there when the key arrives.
    if (latched_on(vtm, button)) {
        vtm.rt.select(field);
        hold_look(vtm, button, pressed_look(colours));
        PRESS(vtm, key);
        CLEARBTNPRS(vtm);
    }
    // 3.
    paint_look(vtm, button, raised_look(colours));
}

}  // namespace fw
