/*
 * Draws a vertical bar and turns a latched press on it into one of four keys. The geometry all
 * derives from height and k, the offset of the middle row, and the painted regions must meet
 * without gaps because each element's edge rows lie outside its face. Painting and drawing come
 * first, then the hit tests, which share one latch that is emptied only after the last of them.
 */
#include <string>

#include "framework/core/keys.h"
#include "framework/core/mouse.h"
#include "framework/core/vtm.h"
#include "framework/widgets/k_navigate.h"
#include "framework/widgets/look.h"

namespace fw {

namespace {

constexpr int kBlack = 0, kWidth = 3, kKnobFrom = 8;
constexpr char kUpArrow = char(24), kDownArrow = char(25);
constexpr rt::SHORT kUp = 262, kDown = 269, kPgUp = 263, kPgDn = 270;

// Inside the bar the track takes the part of the shade: only the outermost edge rows stand on it.
Look up_button(Look l, int background) {
    // The top edge borders on the form, not the track, so it keeps the shade.
    l.bottom_edge.bg = background;
    return l;
}
Look down_button(Look l, int background) {
    l.top_edge.bg = background;
    return l;
}

}  // namespace

void K_SCROLL(Vtm& vtm, rt::SHORT row, rt::SHORT column, rt::SHORT height, rt::SHORT shade, rt::SHORT background,
              rt::SHORT foreground) {
    auto& rt = vtm.rt;
    const int k = height / 2;
    const bool knob = height >= kKnobFrom;
    const WidgetColours colours{shade, background, foreground};
    const Element up{row, column, 1, kWidth}, down{row + height - 1, column, 1, kWidth}, middle{row + k, column, 1, kWidth};

    // 1. Colours, then characters; the track keeps its characters.
    paint_look(vtm, up, up_button(raised_look(colours), background));
    if (knob) {
        // With height 10, k is 5: the track is row + 2 to row + 3 here and row + 7 below, while
        // the edges of up, knob and down take row + 1, + 4, + 6 and + 8. At height 8 the lower
        // piece has no rows and paint_region skips it.
        paint_region(vtm, row + 2, column, k - 3, kWidth, {kBlack, background});
        // Passing the background as the shade too makes both knob edges stand on the track.
        paint_look(vtm, middle, raised_look({background, background, kBlack}));
        paint_region(vtm, row + k + 2, column, height - k - 4, kWidth, {kBlack, background});
    } else {
        paint_region(vtm, row + 2, column, height - 4, kWidth, {kBlack, background});
    }
    paint_look(vtm, down, down_button(raised_look(colours), background));
    draw_element(vtm, up);
    rt.show(row, column + 1, std::string(1, kUpArrow));
    if (knob) draw_element(vtm, middle);
    draw_element(vtm, down);
    rt.show(row + height - 1, column + 1, std::string(1, kDownArrow));

    // 2.-5. Separate tests of the same press; a region without rows cannot be hit.
    auto hit = [&](int top, int rows) { return rows >= 1 && latched_on(vtm, {top, column, rows, kWidth}); };
    if (hit(row, 1)) {
        hold_look(vtm, up, up_button(pressed_look(colours), background));
        PRESS(vtm, kUp);
    }
    if (hit(row + height - 1, 1)) {
        hold_look(vtm, down, down_button(pressed_look(colours), background));
        PRESS(vtm, kDown);
    }
    // With height 10 this covers row + 1 to row + 4 and the next test row + 6 to row + 8; the
    // middle row, row + 5, belongs to neither.
    if (hit(row + 1, k - 1)) PRESS(vtm, kPgUp);
    if (hit(row + k + 1, height - k - 2)) PRESS(vtm, kPgDn);
    // 6.
    CLEARBTNPRS(vtm);
}

}  // namespace fw
