#pragma once
// VTMRUN(command, [mode]): runs another program (a DOS command) and brings the screen, fonts,
// mouse cursor and the file manager's open files back afterwards.
//   mode omitted or 0: run with this program swapped out; the result is not examined.
//   mode not 0: run without swapping first; when that gives a negative result (except -2, no exit
//   code, with mode 2) FULL_RUN_WINDOW says so while the command runs again with swapping.

#include <optional>
#include <string_view>

#include "platform/rt/values.h"

namespace fw {

class Vtm;

void VTMRUN(Vtm& vtm, std::string_view command, std::optional<rt::SHORT> mode = std::nullopt);

}  // namespace fw
