/*
 * Clips one line of text to the screen before it reaches the run time's SHOW.
 */
#include "framework/widgets/drawing.h"

#include "framework/core/vtm.h"
#include "platform/rt/screen.h"

namespace fw {

void show_on_screen(Vtm& vtm, int row, int col, std::string_view text) {
    if (row < 1 || row > rt::kScreenRows) return;
    if (col < 1) {
        const auto off = std::size_t(1 - col);
        // With col -2 and "ABCDE", off is 3, so "DE" is shown from column 1.
        text = off < text.size() ? text.substr(off) : std::string_view{};
        col = 1;
    }
    if (text.empty() || col > rt::kScreenCols) return;
    vtm.rt.show(row, col, text.substr(0, std::size_t(rt::kScreenCols - col + 1)));
}

}  // namespace fw
