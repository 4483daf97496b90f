#pragma once
// The demonstration screen of the framework's stock, for the tests only: no program links it.
//
// A window with a menu whose options are framed by the option picker's markers, a count (a SHORT)
// with K_SPIN and K_SPIN2 beside it, a name with K_LOOKUP beside it, and display fields for the
// last KEYCODE() and CHOICE(). It first runs a GETOPT pass over the menu, then loops with VTM_IDLE
// as the idle procedure, drawing on every pass K_MEM and K_IDLE on row 1, the spins, K_VCR,
// K_LOOKUP, DRAWBAR with POLLBAR, SHOWOPTIONS of the options the pass recorded, and K_SCROLL last
// (it empties the latch). Esc ends it.

#include <string>

#include "platform/rt/runtime.h"
#include "platform/rt/values.h"

namespace fw {
class Vtm;
}

namespace fw::test {

// Where the demonstration's parts stand, for the tests' scripts.
namespace demo {
inline constexpr int kMenuRow = 5, kMenuCol = 6;         // options one per row from here
inline constexpr int kCountRow = 11, kCountCol = 12;     // the count's field, 6 wide
inline constexpr int kSpinCol = 22, kSpinLength = 10;    // K_SPIN on the count's row
inline constexpr int kSpin2Col = 42;                     // K_SPIN2 on the count's row
inline constexpr int kNameRow = 14, kNameCol = 12;       // the name's field, 10 wide
inline constexpr int kLookupCol = 24;                    // K_LOOKUP on the name's row
inline constexpr rt::SHORT kLookupKey = 2058;            // F10
inline constexpr int kVcrRow = 17, kVcrCol = 12;
inline constexpr int kBarTop = 4, kBarLength = 10, kBarCol = 70;  // DRAWBAR and POLLBAR
inline constexpr int kScrollRow = 4, kScrollCol = 75, kScrollHeight = 10;
inline constexpr int kOptionBarRow = 20, kOptionBarCol = 12;  // SHOWOPTIONS
inline constexpr int kKeyRow = 23, kKeyCol = 12;              // KEYCODE(), 5 wide
inline constexpr int kChoiceCol = 32;                         // CHOICE(), 3 wide
}  // namespace demo

// The option records of SHOWOPTIONS made from OPTION_QUEUE's entries, side by side from `col` on
// `row`, two blanks apart: the hot character and text as recorded; the selected look is the
// current option's (hot character OPT_AT, the rest OPT_RIGHT), the normal look the option's hot
// character as it shows when another is current (OPT_LATER) for all its characters.
std::string option_records(Vtm& vtm, int row, int col);

class Demo {
public:
    explicit Demo(Vtm& vtm);
    void run();

    rt::SHORT count = 50;
    rt::String<10> name{"Palette"};

private:
    void draw_widgets();
    void show_codes(const rt::Window& w);

    Vtm& vtm_;
    rt::ScreenDef screen_;
    bool recording_ = false;
    std::string options_;
};

}  // namespace fw::test
