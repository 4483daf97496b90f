#include "framework/widgets/drawing.h"

#include <algorithm>

#include "framework/core/vtm.h"
#include "platform/rt/screen.h"

namespace fw {

void paint_on_screen(Vtm& vtm, int row, int col, int rows, int cols, int fg, int bg) {
    const int top = std::max(row, 1), bottom = std::min(row + rows - 1, rt::kScreenRows);
    const int left = std::max(col, 1), right = std::min(col + cols - 1, rt::kScreenCols);
    if (top > bottom || left > right) return;
    vtm.rt.set_colour(fg, bg);
    vtm.rt.paint(top, left, bottom - top + 1, right - left + 1);
    vtm.rt.set_colour();
}

void show_on_screen(Vtm& vtm, int row, int col, std::string_view text) {
    if (row < 1 || row > rt::kScreenRows) return;
    if (col < 1) {
        const auto off = std::size_t(1 - col);
        text = off < text.size() ? text.substr(off) : std::string_view{};
        col = 1;
    }
    if (text.empty() || col > rt::kScreenCols) return;
    vtm.rt.show(row, col, text.substr(0, std::size_t(rt::kScreenCols - col + 1)));
}

}  // namespace fw
