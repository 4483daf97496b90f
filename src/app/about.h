#pragma once
// The About window: a framed box over the main screen with the product's name, the maker's notice,
// the subtitle, a "Done" button and, in its green panel, the marquee with the maker's services and
// telephone number. It stays until a key waits or the left or right button is pressed; the key is
// left for MAIN, and so is the press in the mouse latch.

#include "platform/rt/screen.h"

namespace app {

class Kvantir;

// The About window over the current screen until a key waits or the left or right button is
// pressed; then everything is as before but for that key, that press and, with a mouse, the pointer
// shown. A press latched before the call is emptied first, so that it cannot fire "Done".
void ABOUT(Kvantir& k);

// 11 by 49 at row 8, column 15, white on cyan, not cleared: it saves what it covers and draws only
// its items, so the shadow cells keep their characters and cell (18, 15) stays as it was.
const rt::ScreenDef& ABOUT_WINDOW();

}  // namespace app
