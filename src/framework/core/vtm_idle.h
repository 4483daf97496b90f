#pragma once
// VTM_IDLE: the idle procedure, called by the run time on every poll while the program waits for
// a key (and only while no key waits). One call does one thing with the key queue, or else:
// drops the carrier alias, watches the colour-refresh time, shows the advertising marquee every
// 60 seconds, and turns one new mouse press into a keystroke (left or middle: 1085, the
// mouse-click key; right: 279 with RIGHT_BUTTON_EXIT). A queued code goes in as the Ctrl-2
// keystroke with 562 aliased to it, so that it arrives unaliased, as queued. A call whose marquee
// stopped on a key asks no button: the key is read first, and a press waits for the next call.

#include <functional>
#include <string_view>

#include "platform/rt/values.h"

namespace fw {

class Vtm;

// The idle procedure's own variables, which keep their values from call to call, and the
// marquee it shows: K_MARQUEE, which the Vtm puts there (tests may replace it; emptied, no marquee
// is shown and the 60 seconds still run).
struct IdleState {
    rt::LONG queue_due = 0;      // clock value to pass before the next queue entry
    rt::LONG marquee_stamp = 0;  // clock value when the marquee time last started; 0 not started
    rt::BYTE saved_row = 0;
    rt::BYTE saved_col = 0;

    using Marquee = std::function<void(rt::SHORT row, rt::SHORT col, rt::SHORT delay, rt::SHORT frame_colour,
                                       rt::SHORT text_colour, std::string_view text1, std::string_view text2,
                                       std::string_view text3, rt::SHORT restore)>;
    Marquee K_MARQUEE;
};

// The carrier of queued codes and of the right click: Ctrl-2 (ASCII 00h, scan 03h), read as 562.
inline constexpr rt::SHORT CARRIER_KEY = 562;
inline constexpr rt::SHORT MOUSE_CLICK_KEY = 1085;
inline constexpr rt::LONG MARQUEE_INTERVAL = 6000;  // hundredths

void VTM_IDLE(Vtm& vtm);
// Asked after a call, with the clock as it reads then: the hundredths until VTM_IDLE next has
// something to do by the clock alone (the next queue entry, the marquee, and a call a second
// before the colour-refresh time would pass); 0 when that is at once or not known. Input (a key,
// a mouse press) brings its own call.
rt::LONG vtm_idle_wait(const Vtm& vtm, rt::LONG now);

}  // namespace fw
