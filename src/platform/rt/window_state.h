#pragma once
// The run time's record of an open window: where it stands, what it covered and its fields.
// Private to the run time's implementation files.

#include <vector>

#include "platform/rt/runtime.h"

namespace rt {

struct Runtime::OpenWindow {
    struct Field {
        int row, col;  // absolute
        bool key_wait = false;
        Picture picture;
        VarRef var;
        std::optional<std::uint8_t> colour;
        std::string prompt;
        const MenuField* menu = nullptr;  // a menu field: its definition
        int choice = 1;                   // the menu's current option
        int lit = 0;                      // the option drawn in the current colours, 0 none
    };
    struct Display {
        int row, col, width;
        std::optional<std::uint8_t> colour;
        bool right_aligned;
    };

    int id = 0;
    const ScreenDef* def = nullptr;
    int top = 1, left = 1;  // absolute position of the window's first cell
    // The saved area, clipped to the screen.
    int save_top = 1, save_left = 1, save_rows = 0, save_cols = 0;
    std::vector<std::uint16_t> saved;

    std::vector<Field> fields;
    std::vector<Display> displays;
    int current = 0;   // FIELD()
    int selected = 0;  // where the next ACCEPT begins; 0: field 1
    bool auto_complete = false;
};

}  // namespace rt
