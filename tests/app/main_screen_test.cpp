// The main screen's table alone: every cell when it opens, the display fields, the fields' places.

#include <gtest/gtest.h>

#include "app/data_files.h"
#include "app/main_screen.h"
#include "app_fixture.h"
#include "main_screen_grid.h"

namespace app::test {
namespace {

TEST(MainScreen, OpensAsTheGridWithoutButtons) {
    Object o;
    const rt::ScreenDef def = MainScreen(*o.k);
    rt::Window w = o.rt->open_screen(def);
    const auto cell = [&](int r, int c) { return o.rt->cell(r, c); };
    EXPECT_EQ(grid_differences(main_screen_table_grid(), cell), "");
    EXPECT_EQ(def.help, "INDEX");
    EXPECT_FALSE(def.border.has_value());
    w.close();
    EXPECT_EQ(o.rt->cell(1, 1), 0x0720) << "closing puts back what was there";
}

// The display fields by their names, written as the form writes them.
TEST(MainScreen, DisplayFields) {
    Object o;
    const rt::ScreenDef def = MainScreen(*o.k);
    rt::Window w = o.rt->open_screen(def);
    const std::string on = fw::chr(213) + fw::chr(214) + " ", off = fw::chr(215) + fw::chr(216) + " ";
    for (int k = 1; k <= 10; ++k) o.rt->set_display(w, main_display::RadioGlyphDisplay(k), k == 7 ? on : off);
    o.rt->set_display(w, main_display::FontLabelDisplay, "v12 CLEAR FACE");
    o.rt->set_display(w, main_display::FontCodeDisplay, "21");
    Grid want = main_screen_grid({7, "v12 CLEAR FACE", "21"});
    want.area(22, 24, 33, 79, 0x3F);
    EXPECT_EQ(grid_differences(want, [&](int r, int c) { return o.rt->cell(r, c); }), "");
    // A shorter label is padded to the field's fourteen cells.
    o.rt->set_display(w, main_display::FontLabelDisplay, "v1");
    EXPECT_EQ(o.rt->cell(5, 12), 0x1E20);
    EXPECT_EQ(o.rt->cell(5, 23), 0x1E20);
    EXPECT_EQ(o.rt->cell(5, 24), 0x1F20) << "the field ends at column 23";
}

TEST(MainScreen, Fields) {
    Object o;
    const rt::ScreenDef def = MainScreen(*o.k);
    rt::Window w = o.rt->open_screen(def);
    struct Place {
        int row, col, rows, cols;
    };
    std::vector<Place> want{{16, 28, 0, 0}, {3, 34, 1, 1}};
    for (int k = 1; k <= 10; ++k) want.push_back({k + 2, 35, 1, 1});
    want.push_back({24, 2, 1, 1});
    want.push_back({24, 3, 0, 0});
    want.push_back({24, 3, 1, 0});
    ASSERT_EQ(o.rt->list_count(), main_field::COUNT);
    for (int f = 1; f <= main_field::COUNT; ++f) {
        SCOPED_TRACE("field " + std::to_string(f));
        const Place& p = want[std::size_t(f - 1)];
        EXPECT_EQ(o.rt->row(f), p.row);
        EXPECT_EQ(o.rt->col(f), p.col);
        EXPECT_EQ(o.rt->rows(f), p.rows);
        EXPECT_EQ(o.rt->cols(f), p.cols);
    }
    EXPECT_EQ(main_field::pick(1), 3);
    EXPECT_EQ(main_field::pick(10), main_field::PICK10);

    // The first field and the markers complete at once; the confirm field waits.
    for (int f = 1; f <= main_field::PICK10; ++f) {
        o.rt->accept();
        EXPECT_EQ(o.rt->field(), f);
    }
    EXPECT_EQ(o.rt->list_pos(), main_field::CONFIRM);
    // The markers store their character into the variables they stand on.
    o.rt->update();
    ColorRecord col(o.k->COLOR.record());
    EXPECT_EQ(o.k->COLOR.record().field(color::PICK1 + 4).number(), 0) << "a marker's character is no number";
    EXPECT_EQ(o.k->XXXFILES.record().field(xxxfiles::MARK).text(), fw::chr(237));
    EXPECT_EQ(col.FLAGS().clip(), "") << "the flags are no field of the screen";
}

}  // namespace
}  // namespace app::test
