/*
 * Forwards each mouse request by name to the program's extension modules, widening the button to
 * int and reading a nonzero answer as true. No state is kept here, so every call asks the module
 * again.
 */
#include "framework/core/mouse.h"

#include "framework/core/vtm.h"

namespace fw {

bool FFBTNPRS(Vtm& vtm, rt::BYTE button) { return vtm.modules.call_number("FFBTNPRS", {int(button)}) != 0; }

bool FFBTNPRSIN(Vtm& vtm, int row, int col, int rows, int cols, rt::BYTE button) {
    return vtm.modules.call_number("FFBTNPRSIN", {row, col, rows, cols, int(button)}) != 0;
}

bool FFBTNDOWN(Vtm& vtm, rt::BYTE button) { return vtm.modules.call_number("FFBTNDOWN", {int(button)}) != 0; }

int FLMSEPTRCOL(Vtm& vtm) { return int(vtm.modules.call_number("FLMSEPTRCOL")); }

void CLEARBTNPRS(Vtm& vtm) { vtm.modules.call("CLEARBTNPRS"); }

std::string FSBTNPRSICON(Vtm& vtm, rt::BYTE button) { return vtm.modules.call_text("FSBTNPRSICON", {int(button)}); }

}  // namespace fw
