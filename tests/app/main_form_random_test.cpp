// A long run of keys and clicks chosen at random, with a fixed seed, from what the form answers:
// every key of the palette list and of the confirm field that does not leave (About and the order
// form included), and clicks anywhere but on the cells that leave or complete the form. Afterwards F7 must leave normally; a form that
// spun without reading a key would show as the test's time-out.

#include <gtest/gtest.h>

#include <random>

#include "app/data_files.h"
#include "app/main_screen.h"
#include "main_form_fixture.h"

namespace app::test {
namespace {

using host::Mods;
using host::Scan;

struct Press {
    Scan scan;
    Mods mods;
};

constexpr Mods kNone{}, kAlt{.lalt = true}, kCtrl{.lctrl = true}, kShift{.lshift = true};

// Keys that stay in the form wherever it waits.
const std::vector<Press> kKeys{
    {Scan::up, kNone},     {Scan::down, kNone},     {Scan::left, kNone},      {Scan::right, kNone},
    {Scan::k, kAlt},       {Scan::m, kAlt},         {Scan::d, kAlt},          {Scan::w, kAlt},
    {Scan::o, kAlt},       {Scan::p, kAlt},         {Scan::n, kAlt},          {Scan::s, kAlt},
    {Scan::v, kAlt},       {Scan::x, kAlt},         {Scan::a, kAlt},          {Scan::equals, kAlt},
    {Scan::tab, kNone},    {Scan::tab, kShift},     {Scan::esc, kNone},       {Scan::f1, kNone},
    {Scan::f3, kNone},     {Scan::a, kNone},        {Scan::d5, kNone},        {Scan::home, kNone},
    {Scan::end, kNone},    {Scan::page_up, kNone},  {Scan::page_down, kNone}, {Scan::page_up, kCtrl},
    {Scan::backspace, kNone}, {Scan::del, kNone},   {Scan::insert, kNone},    {Scan::kp_minus, kNone},
    {Scan::f8, kNone},     {Scan::f6, kNone},
};

// Cells whose click leaves or completes the form: the close box, the confirm field's neighbour
// on row 24 (the last field), the "Done" button, and the About window's "Done", whose Enter the
// confirm field would take.
bool leaves(int row, int col) {
    return (row == 1 && (col == 2 || col == 3)) || (row == 24 && col >= 3 && col <= 12) ||
           (row >= 22 && row <= 24 && col >= 74 && col <= 79) || (row >= 13 && row <= 15 && col >= 51 && col <= 56);
}

TEST(MainFormRandom, ThousandsOfKeysAndClicksThenF7) {
    constexpr int kActions = 3000;
    Form f;
    std::mt19937 rng(20240611);
    int done = 0, keys = 0, clicks = 0;
    f.step([&](host::InputSink& sink, host::Micros) {
        const bool confirm = f.k().rt.list_pos() == main_field::CONFIRM;  // also under the About window
        const int pick = std::uniform_int_distribution<int>(0, 9)(rng);
        if (pick < 7) {
            Press p = kKeys[std::uniform_int_distribution<std::size_t>(0, kKeys.size() - 1)(rng)];
            if (!confirm && pick == 0) p = {Scan::enter, kNone};  // Enter completes the form from the confirm field
            tap(sink, p.scan, p.mods);
            ++keys;
        } else {
            int row = 0, col = 0;
            do {
                row = std::uniform_int_distribution<int>(1, 25)(rng);
                col = std::uniform_int_distribution<int>(1, 80)(rng);
            } while (leaves(row, col));
            click_cell(sink, row, col, pick == 9 ? host::MouseButton::middle : host::MouseButton::left);
            ++clicks;
        }
        return ++done == kActions;
    });
    bool still_there = false;
    std::string flags;
    f.then([&](Kvantir& k) {
        still_there = k.G.PROC_CONTEXT.CURRENT_PROC_NAME().clip() == "MAIN";
        flags = ColorRecord(k.COLOR.record()).FLAGS().str();
    });
    f.key(Scan::f7);
    EXPECT_EQ(f.run(), 0);
    EXPECT_EQ(done, kActions) << "the form ended early";
    EXPECT_TRUE(still_there);
    EXPECT_FALSE(f.host.ended_by_host) << "F7 left the form";
    EXPECT_GT(keys, kActions / 2);
    EXPECT_GT(clicks, kActions / 5);
    // One flag set, as the list and the pick fields leave them.
    EXPECT_EQ(std::count(flags.begin(), flags.end(), '1'), 1) << flags;
}

}  // namespace
}  // namespace app::test
