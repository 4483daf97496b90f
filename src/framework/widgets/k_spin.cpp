/*
 * Draws two value-stepping buttons, with or without a gauge between them. Each drawing runs the
 * hit tests first, so a step changes the caller's variable before the gauge is worked out and the
 * fields are displayed. press_button holds the shared click sequence and takes the step as a
 * callable; paint_buttons then restores the raised colours over any pressed look.
 */
#include "framework/widgets/k_spin.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "framework/core/mouse.h"
#include "framework/core/vtm.h"
#include "framework/widgets/look.h"
#include "platform/rt/functions.h"

namespace fw {

namespace {

constexpr int kBlack = 0;
constexpr char kLeftCap = char(221), kRightCap = char(222), kFilled = char(219);
constexpr char kLeftArrow = char(17), kRightArrow = char(16), kDownArrow = char(25), kUpArrow = char(24);

// A hit on a 3-cell button at `col`: the pressed look while held, then `step` (the value's change or
// a beep), then the current field again and an empty latch. True on a hit.
template <class Step>
bool press_button(Vtm& vtm, int row, int col, int shade, int background, Step step) {
    const Element button{row, col, 1, 3};
    if (!latched_on(vtm, button)) return false;
    hold_look(vtm, button, pressed_look({shade, background, kBlack}));
    step();
    vtm.rt.select(rt::kCurrentField);
    // Emptied after the step, so the test of the other button later in the same pass no longer
    // sees this press.
    CLEARBTNPRS(vtm);
    return true;
}

// The edge rows across all W columns and each 3-cell button in the raised look, its arrow black.
void paint_buttons(Vtm& vtm, int row, int column, int width, int shade, int background, std::initializer_list<int> lefts) {
    const Look raised = raised_look({shade, background, kBlack});
    // The edge rows run the full width, so the gauge between the buttons gets the same raised
    // border.
    paint_region(vtm, row - 1, column, 1, width, raised.top_edge);
    paint_region(vtm, row + 1, column, 1, width, raised.bottom_edge);
    for (int p : lefts) paint_look(vtm, {row, p, 1, 3}, raised);
}

// Filled gauge cells.
int filled_cells(double value, int length, int maximum) {
    // Settled before the division, so a value above maximum fills the gauge even when maximum is
    // 0.
    if (value > maximum) return length;
    // For maximum 100 and length 20 a cell is worth 5, so a value of 37 gives 7.4 and fills 7
    // cells.
    const double per_cell = length == 0 ? 0.0 : double(maximum) / double(length);
    const double f = per_cell == 0.0 ? 0.0 : std::trunc(value / per_cell);
    // The inner max keeps the upper bound from falling below 0, since std::clamp needs its bounds
    // in order.
    return int(std::clamp(f, 0.0, double(std::max(length, 0))));
}

}  // namespace

void K_SPIN(Vtm& vtm, rt::VarRef value, rt::SHORT row, rt::SHORT column, rt::SHORT length, rt::SHORT maximum,
            rt::SHORT minimum, rt::SHORT step, rt::SHORT shade, rt::SHORT button_background,
            rt::SHORT gauge_foreground, rt::SHORT gauge_background) {
    auto& rt = vtm.rt;
    // 1.
    const int w = length + 6;
    // 2.
    press_button(vtm, row, column, shade, button_background, [&] {
        if (value.number() != minimum)
            value.assign(value.number() - step);
        else
            rt.beep();
    });
    // 3.
    press_button(vtm, row, column + w - 3, shade, button_background, [&] {
        // With maximum 100 and step 30, a value of 90 becomes 120; the next click beeps and the
        // gauge shows full.
        if (value.number() >= maximum)
            rt.beep();
        else
            value.assign(value.number() + step);
    });
    // 4.
    const int f = filled_cells(value.number(), length, maximum);
    rt.show(row - 1, column, rt::all(vtm.G.EDGE_TOP, w));
    rt.show(row + 1, column, rt::all(vtm.G.EDGE_BOTTOM, w));
    // The buttons take three characters at each end; with length 10 and f at 4, four blocks and
    // six blanks stand between them, 16 characters in all.
    rt.show(row, column, std::string{kLeftCap, kLeftArrow, kRightCap} + std::string(std::size_t(f), kFilled) +
                             std::string(std::size_t(std::max(length - f, 0)), ' ') +
                             std::string{kLeftCap, kRightArrow, kRightCap});
    // 5.
    paint_buttons(vtm, row, column, w, shade, button_background, {column, column + w - 3});
    // The foreground colours the filled blocks and the background shows through the blanks.
    paint_region(vtm, row, column + 3, 1, length, {gauge_foreground, gauge_background});
    // 6.
    rt.display();
}

// Follows the order of K_SPIN without a gauge: the two buttons adjoin, at column and column + 3,
// and the step is fixed at 1.
void K_SPIN2(Vtm& vtm, rt::VarRef value, rt::SHORT row, rt::SHORT column, rt::SHORT shade,
             rt::SHORT button_background) {
    auto& rt = vtm.rt;
    constexpr int w = 6;
    press_button(vtm, row, column, shade, button_background, [&] {
        if (value.number() != 0)
            value.assign(value.number() - 1);
        else
            rt.beep();
    });
    press_button(vtm, row, column + 3, shade, button_background, [&] { value.assign(value.number() + 1); });
    rt.show(row - 1, column, rt::all(vtm.G.EDGE_TOP, w));
    rt.show(row + 1, column, rt::all(vtm.G.EDGE_BOTTOM, w));
    rt.show(row, column, std::string{kLeftCap, kDownArrow, kRightCap, kLeftCap, kUpArrow, kRightCap});
    paint_buttons(vtm, row, column, w, shade, button_background, {column, column + 3});
    rt.display();
}

}  // namespace fw
