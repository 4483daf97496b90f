#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/global_windows.h"
#include "framework/core/start_fixture.h"
#include "framework/program_fixture.h"

namespace fw::test {
namespace {

struct Cell {
    int row, col;  // on the screen, from 1
    int ch, attr;
};

// Cells of the windows that are easy to get wrong: frame corners and edges, colours, the last
// character behind a text.
TEST(GlobalWindows, FramesAndColours) {
    struct Case {
        const char* what;
        const rt::ScreenDef& (*window)();
        std::vector<Cell> cells;
    };
    const Case cases[] = {
        {"full run window",
         FULL_RUN_WINDOW,
         {{8, 13, 219, 0x71}, {8, 14, 223, 0x71}, {8, 70, 219, 0x71}, {9, 13, 219, 0x71}, {14, 70, 219, 0x71},
          {15, 13, 219, 0x71}, {15, 69, 220, 0x71}, {9, 16, 'Y', 0x71}, {13, 17, 'A', 0x71}, {13, 63, '.', 0x71},
          {13, 64, 220, 0xF4}, {10, 69, ' ', 0x71}}},
        // Single lines at the top and left, double lines at the right and bottom.
        {"report progress box",
         REPORT_PROGRESS_BOX,
         {{9, 25, 218, 0x71}, {9, 26, 196, 0x71}, {9, 57, 183, 0x71}, {10, 57, 186, 0x71}, {10, 25, 179, 0x71},
          {14, 25, 212, 0x71}, {14, 26, 205, 0x71}, {14, 57, 188, 0x71}, {10, 34, 'B', 0xF4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Program p;
        rt::Window w = p.rt->open_screen(c.window());
        for (const Cell& e : c.cells) {
            const std::uint16_t got = cell(*p.m, e.row, e.col);
            EXPECT_EQ(got & 0xFF, e.ch) << "row " << e.row << ", column " << e.col;
            EXPECT_EQ(got >> 8, e.attr) << "row " << e.row << ", column " << e.col;
        }
    }
}

}  // namespace
}  // namespace fw::test
