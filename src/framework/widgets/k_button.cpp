/*
 * Draws a labelled button, then tests the latched mouse press against it; a hit holds the pressed
 * look, sends the key and empties the latch. The raised look is painted last on both paths, so it
 * also undoes the pressed colours.
 */
#include "framework/widgets/k_button.h"

#include "framework/core/keys.h"
#include "framework/core/mouse.h"
#include "framework/core/vtm.h"
#include "framework/widgets/look.h"
#include "platform/rt/functions.h"

namespace fw {

void K_BUTTON(Vtm& vtm, std::string_view text, rt::SHORT row, rt::SHORT column, rt::SHORT height, rt::SHORT shade,
              rt::SHORT background, rt::SHORT foreground, rt::SHORT key) {
    const Element button{row, column, height, rt::len(text) + 2};
    const WidgetColours colours{shade, background, foreground};

    draw_element(vtm, button);
    // A button without face rows has no place for its label either.
    if (height >= 1) vtm.rt.show(height > 1 ? row + height / 2 : row, column + 1, text);

    if (latched_on(vtm, button)) {
        hold_look(vtm, button, pressed_look(colours));
        PRESS(vtm, key);
        SETKCD(vtm, rt::key::no_key);
        vtm.rt.select(rt::kCurrentField);
        // Without this the next pass of the field loop would find the same press and fire again.
        CLEARBTNPRS(vtm);
    }
    paint_look(vtm, button, raised_look(colours));
}

}  // namespace fw
