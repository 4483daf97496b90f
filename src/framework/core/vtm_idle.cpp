#include "framework/core/vtm_idle.h"

#include <algorithm>
#include <cstdlib>

#include "framework/core/mouse.h"
#include "framework/core/vtm.h"
#include "framework/video/vtmcolor.h"
#include "platform/rt/functions.h"

namespace fw {

namespace {

constexpr std::string_view kCtrl2Keystroke{"\0\x03\0", 3};
constexpr std::string_view kAltEqualsKeystroke{"\0\x83\0", 3};
constexpr rt::LONG kDay = 24L * 60 * 60 * 100;
constexpr rt::LONG kLongestPause = 999 * 10;
// The colour refresh comes when no call came for its whole step: a waiting program's next call
// comes this far ahead of that time, so that a late wake-up does not bring it.
constexpr rt::LONG kRefreshMargin = 100;

// The clock restarts at 0 at midnight. A due time further ahead than the longest pause, and a
// stamp later than now, were set before midnight.
bool due_passed(rt::LONG now, rt::LONG due) { return now > due || due - now > kLongestPause; }
rt::LONG since(rt::LONG now, rt::LONG stamp) { return (now - stamp + kDay) % kDay; }

bool is_pause(rt::SHORT entry) {
    const int n = std::abs(int(entry));
    return n >= KeyQueue::kPause && n <= KeyQueue::kPause + 999;
}

// Step 2: the head entry of the key queue, a pause or a key code.
void deliver_queue_entry(Vtm& vtm, IdleState& s, rt::LONG now) {
    auto& q = vtm.keys;
    q.KEY_QUEUE.get(1);
    const rt::SHORT entry = q.KEY_QUEUE_CODE();
    q.KEY_QUEUE.erase();
    if (is_pause(entry)) {
        s.queue_due = now + (std::abs(int(entry)) - KeyQueue::kPause) * 10;
        if (entry < 0) vtm.rt.beep(500, 5);
    } else {
        vtm.rt.alias(CARRIER_KEY, entry);
        vtm.modules.call("PUTKBD", {kCtrl2Keystroke});
    }
    q.KEY_QUEUE_COUNT = rt::SHORT(q.KEY_QUEUE_COUNT - 1);
}

}  // namespace

void VTM_IDLE(Vtm& vtm) {
    auto& G = vtm.G;
    auto& rt = vtm.rt;
    IdleState& s = vtm.idle;

    s.saved_row = rt::BYTE(rt.row());
    s.saved_col = rt::BYTE(rt.col());

    if (vtm.keys.KEY_QUEUE_COUNT != 0 && due_passed(rt::clock(rt.machine()), s.queue_due)) {
        deliver_queue_entry(vtm, s, rt::clock(rt.machine()));
        return;
    }

    rt.alias(CARRIER_KEY, CARRIER_KEY);

    if (rt::clock(rt.machine()) > G.COLOR_REFRESH_DUE) VTMCOLOR(vtm, 1);
    G.COLOR_REFRESH_DUE = rt::clock(rt.machine()) + G.COLOR_REFRESH_STEP;

    bool marquee_shown = false;
    if (s.marquee_stamp == 0) {
        s.marquee_stamp = rt::clock(rt.machine());
    } else if (since(rt::clock(rt.machine()), s.marquee_stamp) > MARQUEE_INTERVAL) {
        vtm.modules.call("HIDEMSEPTR");
        if (s.K_MARQUEE)
            s.K_MARQUEE(11, 25, 85, 4, 15, "Want your programs to look this good?", "Order today!!! Its only $14.95",
                        "Well... What are you waiting for?", 0);
        CLEARBTNPRS(vtm);
        s.marquee_stamp = rt::clock(rt.machine());
        marquee_shown = true;
    }

    G.BUTTON_EVENT = G.NO_BUTTON;
    if (G.MOUSE_PRESENT != 0) {
        G.RIGHT_BUTTON_EXIT = 0;
        if (marquee_shown && rt.keyboard() != 0) {
            // The marquee stopped on this key and left it waiting: PUTKBD would empty the buffer
            // first. A press it did not collect stays with the driver until the key has been read.
        } else if (FFBTNPRS(vtm, G.BUTTON_LEFT)) {
            vtm.modules.call("PUTKBD", {kAltEqualsKeystroke});
            G.BUTTON_EVENT = G.BUTTON_LEFT;
        } else if (FFBTNPRS(vtm, G.BUTTON_RIGHT)) {
            rt.alias(CARRIER_KEY, rt::key::ctrl_esc);
            vtm.modules.call("PUTKBD", {kCtrl2Keystroke});
            G.BUTTON_EVENT = G.BUTTON_RIGHT;
            G.RIGHT_BUTTON_EXIT = 1;
        } else if (FFBTNPRS(vtm, G.BUTTON_MIDDLE)) {
            vtm.modules.call("PUTKBD", {kAltEqualsKeystroke});
            G.BUTTON_EVENT = G.BUTTON_MIDDLE;
        }
    }

    rt.show(s.saved_row, s.saved_col, "");
}

rt::LONG vtm_idle_wait(const Vtm& vtm, rt::LONG now) {
    const IdleState& s = vtm.idle;
    const auto& G = vtm.G;
    // A time that is not ahead within its own span was set before midnight, or never: at once.
    auto within = [](rt::LONG wait, rt::LONG span) { return wait >= 0 && wait <= span ? wait : 0; };
    if (s.marquee_stamp == 0) return 0;
    rt::LONG wait = std::max<rt::LONG>(0, MARQUEE_INTERVAL + 1 - since(now, s.marquee_stamp));
    wait = std::min(wait, within(G.COLOR_REFRESH_DUE - kRefreshMargin - now, G.COLOR_REFRESH_STEP));
    if (vtm.keys.KEY_QUEUE_COUNT != 0) wait = std::min(wait, within(s.queue_due + 1 - now, kLongestPause + 1));
    return wait;
}

}  // namespace fw
