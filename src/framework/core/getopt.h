#pragma once
// GETOPT (module __VTMNOS), the option picker. A run-time menu calls it as its option procedure,
// once each time an option becomes current: it reads the option back from the screen (its text,
// hot character and colours around the run time's current position), hides the marker characters
// that frame it, and records it in OPTION_QUEUE. It drives the menu back through every option by
// leaving Shift-Tab as the only waiting keystroke, and ends the pass with Alt-minus (1069).
//
// A pass: the application sets OPTION_RESTART while option 1 is current. The first call records
// option 1; each later call appends the option recorded by the call before and records the current
// one; the call that finds option 1 current again appends the last record and presses 1069. With a
// menu that steps from option 1 to the last on Shift-Tab the queue then holds options 1, n, ..., 2.

#include <cstddef>

#include "platform/rt/queue.h"
#include "platform/rt/values.h"

namespace fw {

class Vtm;

namespace option_queue {
inline constexpr rt::FieldDef kLayout[] = {
    {"OPT_CHOICE", rt::Kind::byte, 0, 1},     {"OPT_HOT_CHAR", rt::Kind::text, 1, 1},
    {"OPT_ROW", rt::Kind::byte, 2, 1},        {"OPT_COLUMN", rt::Kind::byte, 3, 1},
    {"OPT_LENGTH", rt::Kind::byte, 4, 1},     {"OPT_AT_FG", rt::Kind::byte, 5, 1},
    {"OPT_AT_BG", rt::Kind::byte, 6, 1},      {"OPT_RIGHT_FG", rt::Kind::byte, 7, 1},
    {"OPT_RIGHT_BG", rt::Kind::byte, 8, 1},   {"OPT_LATER_FG", rt::Kind::byte, 9, 1},
    {"OPT_LATER_BG", rt::Kind::byte, 10, 1},  {"OPT_LEFT_FG", rt::Kind::byte, 11, 1},
    {"OPT_LEFT_BG", rt::Kind::byte, 12, 1},   {"OPT_TEXT", rt::Kind::text, 13, 40},
};
inline constexpr std::size_t kSize = 53;
enum Field : std::size_t {
    OPT_CHOICE, OPT_HOT_CHAR, OPT_ROW, OPT_COLUMN, OPT_LENGTH, OPT_AT_FG, OPT_AT_BG, OPT_RIGHT_FG,
    OPT_RIGHT_BG, OPT_LATER_FG, OPT_LATER_BG, OPT_LEFT_FG, OPT_LEFT_BG, OPT_TEXT,
};
}  // namespace option_queue

// OPTION_QUEUE with OPTION_RESTART, and what GETOPT keeps from one call to the next.
struct OptionPicker {
    explicit OptionPicker(rt::Runtime& rt);
    rt::Queue OPTION_QUEUE;
    rt::BYTE OPTION_RESTART = 0;

    int row = 0, column = 0;       // the previous call's current position
    int base_fg = 0, base_bg = 0;  // right of the hot character at the call that began the pass

    rt::VarRef field(option_queue::Field f) { return OPTION_QUEUE.buffer().field(f); }
};

void GETOPT(Vtm& vtm);

}  // namespace fw
