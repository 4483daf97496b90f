#pragma once
// The PC speaker: tones and silent pauses on the machine clock.
// Every tone goes to the host and into a log (time, pitch, duration) that tests read.

#include <cstddef>
#include <deque>

#include "platform/pc/machine.h"

namespace pc {

struct Beep {
    Micros at{0};
    unsigned hz = 0;  // 0: a silent pause
    Micros duration{0};
    friend bool operator==(const Beep&, const Beep&) = default;
};

class Speaker {
public:
    explicit Speaker(Machine& m) : m_(m) {}

    // Sounds `hz` for `duration` and waits it out on the machine clock; hz 0 only waits.
    void beep(unsigned hz, Micros duration);
    // Starts a tone and returns at once: for callers inside the host's poll (the keyboard's
    // full-buffer beep), which must not wait.
    void tone(unsigned hz, Micros duration);

    // The most recent tones, oldest first; the log keeps the last kLogSize.
    const std::deque<Beep>& log() const { return log_; }
    void clear_log() { log_.clear(); }
    static constexpr std::size_t kLogSize = 1024;

private:
    Machine& m_;
    std::deque<Beep> log_;
};

}  // namespace pc
