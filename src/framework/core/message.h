#pragma once
// MESSAGE: a one-line message in a red window over whatever the screen shows, until one key (or a
// click, which the idle procedure turns into a key) is pressed. The screen under it comes back.

#include <string_view>

#include "platform/rt/screen.h"

namespace fw {

class Vtm;

// The message window: 6 rows by 69 columns at row 12, column 7, drawn over the screen without
// clearing it; its shadow keeps the characters under it. Display field 1 is the message line.
const rt::ScreenDef& MESSAGE_SCREEN();

void MESSAGE(Vtm& vtm, std::string_view text);

}  // namespace fw
