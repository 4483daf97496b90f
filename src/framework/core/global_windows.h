#pragma once
// The framework's global windows, as screen definitions. RUN_WINDOW, FULL_RUN_WINDOW and
// PROGRESS_WINDOW are opened by VTMRUN and ORDER; CFM_STATUS_WINDOW belongs to the file manager
// (files/cfm_queues.h). The others are the framework's stock, which this program never opens.
//
// A window that saves the screen reads what it covers when it opens and puts it back when it
// closes, without clearing it.

#include "platform/rt/screen.h"

namespace fw {

// 25 by 80, no items: opening saves the whole screen and changes nothing.
const rt::ScreenDef& RUN_WINDOW();
// VTMRUN's notice while it retries a failed run with swapping.
const rt::ScreenDef& FULL_RUN_WINDOW();

// ORDER's counters: display field 0 the line (5 characters at row 1, column 1), 1 the page (3 characters
// at row 2, column 3). Both take the colour of their cells; the last column lies outside the 77h area.
const rt::ScreenDef& PROGRESS_WINDOW();

// The stock.
const rt::ScreenDef& REPORT_TABLE_NOTICE();
// The caution boxes' choices land in a 40-character text; the options are drawn as their lines.
const rt::ScreenDef& EDIT_CAUTION_WINDOW();
const rt::ScreenDef& BUSY_BOX();
const rt::ScreenDef& SCANNING_BOX();
// Display field 0 the page (5 characters), 1 the line (3 characters).
const rt::ScreenDef& REPORT_PROGRESS_BOX();
const rt::ScreenDef& FILES_NOTICE();
const rt::ScreenDef& BOTTOM_SAVE_WINDOW();
const rt::ScreenDef& CORNER_SAVE_WINDOW();
// Display field 0: the 8-character text after "You have selected to exit".
const rt::ScreenDef& EXIT_CAUTION_WINDOW();

}  // namespace fw
