#pragma once
// Keystroke injection: PRESS types a key code at the program through the BIOS keyboard buffer, or
// queues it when it has no keystroke of its own; SETKCD sets the current key code; STUFF and
// STUFFSTR fill the key queue, which the idle procedure hands to the run time one entry per call.

#include <optional>
#include <string_view>
#include <vector>

#include "platform/rt/queue.h"
#include "platform/rt/values.h"

namespace fw {

class Vtm;

// KEY_QUEUE with its entry buffer KEY_QUEUE_CODE and the count kept beside it.
struct KeyQueue {
    explicit KeyQueue(rt::Runtime& rt);
    rt::Queue KEY_QUEUE;
    rt::SHORT KEY_QUEUE_COUNT = 0;

    rt::SHORT KEY_QUEUE_CODE() const;
    void set_KEY_QUEUE_CODE(rt::SHORT code);
    // The queue's entries, head first (for tests and the idle procedure's reader).
    std::vector<rt::SHORT> entries();

    // Pause entries: 8000..8999 waits (n - 8000) tenths of a second; -8999..-8000 beeps first.
    static constexpr rt::SHORT kPause = 8000;
};

void PRESS(Vtm& vtm, rt::SHORT code);
// SETKCD: the current key code, what KEYCODE() gives until the next key is read.
void SETKCD(Vtm& vtm, rt::SHORT code);
void STUFF(Vtm& vtm, double code, std::optional<int> mode = std::nullopt);
void STUFFSTR(Vtm& vtm, std::string_view text, std::optional<int> mode = std::nullopt,
              std::optional<int> delay = std::nullopt);

}  // namespace fw
