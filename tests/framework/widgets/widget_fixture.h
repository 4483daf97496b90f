#pragma once
// What the widget tests share: a program with a mouse over a busy screen, and a painter of expected
// screens, with which the tests write each widget's cells from its layout and colour tables over a
// copy of the screen the widget was drawn on.

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/core/vtm.h"
#include "framework/mouse_fixture.h"
#include "framework/screen_cells.h"

namespace fw::test {

inline std::uint8_t hue(int fg, int bg) { return std::uint8_t(bg * 16 + fg); }

constexpr std::uint8_t kEdgeTop = 220, kEdgeBottom = 223, kLeftCap = 221, kRightCap = 222;

struct Painter {
    Cells& s;
    // One cell; cells off the screen are not there.
    void put(int r, int c, std::uint8_t ch, std::uint8_t attr) const {
        if (r >= 1 && r <= 25 && c >= 1 && c <= 80) s[cell_index(r, c)] = make_cell(ch, attr);
    }
    void text(int r, int c, std::string_view t, std::uint8_t attr) const {
        for (std::size_t i = 0; i < t.size(); ++i) put(r, c + int(i), std::uint8_t(t[i]), attr);
    }
    void repeat(int r, int c, int n, std::uint8_t ch, std::uint8_t attr) const {
        for (int i = 0; i < n; ++i) put(r, c + i, ch, attr);
    }
    // The colour of n cells, their characters as they are.
    void colour(int r, int c, int n, std::uint8_t attr) const {
        for (int i = 0; i < n; ++i)
            if (r >= 1 && r <= 25 && c + i >= 1 && c + i <= 80) {
                auto& cell = s[cell_index(r, c + i)];
                cell = make_cell(std::uint8_t(cell), attr);
            }
    }
};

// A program with a mouse, the button edges set as the start-up sets them, over a busy screen.
struct WidgetProgram : MouseProgram {
    explicit WidgetProgram(MouseOptions o = {}) : MouseProgram(o) {
        p.vtm->G.EDGE_TOP = std::string(1, char(kEdgeTop));
        p.vtm->G.EDGE_BOTTOM = std::string(1, char(kEdgeBottom));
        busy_screen(*p.rt);
        before = snapshot(*p.rt);
    }
    Cells before;  // the screen the widget is drawn on
};

}  // namespace fw::test
