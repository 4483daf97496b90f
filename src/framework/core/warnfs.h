#pragma once
// WARNFS: the end of the program after a fatal file error. Shows the run time's stop box with the
// message; Esc there ends the program through the program-end slot, Enter restarts the program in
// PROGEXIT. Either way it does not return.

#include <string_view>

namespace fw {

class Vtm;

[[noreturn]] void WARNFS(Vtm& vtm, std::string_view message);

}  // namespace fw
