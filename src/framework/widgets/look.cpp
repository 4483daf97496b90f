/*
 * Gives the widgets their shared three-dimensional look, with characters and colours handled
 * apart. An Element describes only the face; its edge rows lie one row above and one below it.
 * draw_element writes the characters, paint_look the colours of a Look, and latched_on and
 * hold_look join the same rectangle to the mouse.
 */
#include "framework/widgets/look.h"

#include <string>

#include "framework/core/mouse.h"
#include "framework/core/vtm.h"
#include "platform/rt/functions.h"

namespace fw {

namespace {
constexpr int kWhite = 15, kBlack = 0, kPressedFace = 3;
constexpr char kLeftCap = char(221), kRightCap = char(222);
}  // namespace

Look raised_look(const WidgetColours& c) {
    return {.top_edge = {kWhite, c.shade},
            .bottom_edge = {kBlack, c.shade},
            .left_cap = {kWhite, c.background},
            .right_cap = {kBlack, c.background},
            .face = {c.foreground, c.background}};
}

// Swaps black and white on the edges and caps of raised_look, so the light seems to come from the
// other side.
Look pressed_look(const WidgetColours& c) {
    return {.top_edge = {kBlack, c.shade},
            .bottom_edge = {kWhite, c.shade},
            .left_cap = {kBlack, c.background},
            .right_cap = {kWhite, c.background},
            .face = {kPressedFace, c.background}};
}

void draw_element(Vtm& vtm, const Element& e) {
    auto& rt = vtm.rt;
    rt.show(e.row - 1, e.col, rt::all(vtm.G.EDGE_TOP, e.width));
    rt.show(e.row + e.height, e.col, rt::all(vtm.G.EDGE_BOTTOM, e.width));
    if (e.width < 1) return;
    // Width 5 gives a cap, three blanks and a cap; for width 1 the substr below keeps just the
    // left cap.
    const std::string face_row = kLeftCap + std::string(std::size_t(e.width > 2 ? e.width - 2 : 0), ' ') + kRightCap;
    for (int r = e.row; r < e.row + e.height; ++r) rt.show(r, e.col, std::string_view(face_row).substr(0, std::size_t(e.width)));
}

void paint_region(Vtm& vtm, int row, int col, int rows, int cols, Hue hue) {
    if (rows < 1 || cols < 1) return;
    vtm.rt.set_colour(hue.fg, hue.bg);
    vtm.rt.paint(row, col, rows, cols);
    // Leaves no colour set, so a later SHOW keeps the attributes painted here.
    vtm.rt.set_colour();
}

void paint_look(Vtm& vtm, const Element& e, const Look& look) {
    paint_region(vtm, e.row - 1, e.col, 1, e.width, look.top_edge);
    paint_region(vtm, e.row + e.height, e.col, 1, e.width, look.bottom_edge);
    // An element at column 10 of width 3 has its face in column 11 and its caps in 10 and 12; at
    // width 2 the face is skipped.
    paint_region(vtm, e.row, e.col + 1, e.height, e.width - 2, look.face);
    paint_region(vtm, e.row, e.col, e.height, 1, look.left_cap);
    paint_region(vtm, e.row, e.col + e.width - 1, e.height, 1, look.right_cap);
}

bool latched_on(Vtm& vtm, const Element& e) {
    return FFBTNPRSIN(vtm, e.row, e.col, e.height, e.width, vtm.G.BUTTON_LEFT);
}

// Blocks until the button is released; if it is already up, the look is never painted.
void hold_look(Vtm& vtm, const Element& e, const Look& look) {
    while (FFBTNDOWN(vtm, vtm.G.BUTTON_LEFT)) paint_look(vtm, e, look);
}

}  // namespace fw
