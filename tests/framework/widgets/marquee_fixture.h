#pragma once
// What the marquee tests share: a host that acts at the points a test names (a pause of the marquee,
// the box on the screen, a time), and the box as the marquee's table describes it, painted over a
// screen by the test itself.

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "framework/screen_cells.h"
#include "platform/host/host.h"
#include "platform/pc/devices/speaker.h"
#include "platform/pc/machine.h"

namespace fw::test {

inline std::uint16_t& at(Cells& s, int row, int col) { return s[cell_index(row, col)]; }
inline std::uint16_t at(const Cells& s, int row, int col) { return s[cell_index(row, col)]; }

// The text's characters show somewhere on the screen.
inline bool shows(const rt::Runtime& rt, const std::string& text) {
    std::string all;
    for (std::uint16_t w : snapshot(rt)) all.push_back(char(w & 0xFF));
    return all.find(text) != std::string::npos;
}

// The cells that differ between two screens, as "row,col: was -> now" lines.
inline std::vector<std::string> differences(const Cells& want, const Cells& got) {
    std::vector<std::string> out;
    for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c)
            if (at(want, r, c) != at(got, r, c))
                out.push_back(std::to_string(r) + "," + std::to_string(c) + ": want " + std::to_string(at(want, r, c)) +
                              " got " + std::to_string(at(got, r, c)));
    return out;
}

// The box over `under`, from the marquee's table: its three text rows showing `lines` (each W wide).
// Cells beyond the screen are not drawn.
inline Cells box_over(Cells under, int row, int col, int W, int frame, int text, const std::vector<std::string>& lines) {
    const auto put = [&](int r, int c, std::uint8_t ch, int fg, int bg) {
        if (r >= 1 && r <= 25 && c >= 1 && c <= 80) at(under, r, c) = make_cell(ch, std::uint8_t(bg << 4 | fg));
    };
    for (int c = col - 3; c <= col + W + 2; ++c) {
        put(row - 1, c, 219, frame, 0);
        put(row + 3, c, 219, frame, 0);
    }
    for (int i = 0; i < 3; ++i) {
        const int r = row + i;
        put(r, col - 3, 219, frame, 0);
        put(r, col - 2, 219, frame, 0);
        put(r, col - 1, 221, frame, 2);
        for (int k = 0; k < W; ++k) put(r, col + k, std::uint8_t(lines[std::size_t(i)][std::size_t(k)]), text, 2);
        put(r, col + W, 222, frame, 2);
        put(r, col + W + 1, 219, frame, 0);
        put(r, col + W + 2, 219, frame, 0);
    }
    return under;
}

// BIOS timer ticks: 65536 / 1193182 seconds each.
inline pc::Micros ticks(std::int64_t n) { return pc::Micros(n * 65536 * 1'000'000 / 1'193'182); }

// Acts while the program waits: each step runs at the first poll at which its condition holds, in
// order. `observe` sees every poll. Past `deadline` the host asks the program to end, so that a
// marquee that never stops fails its test instead of hanging it.
class StepHost final : public host::Host {
public:
    struct Step {
        std::function<bool()> when;
        std::function<void(host::InputSink&)> act;
    };
    void step(std::function<bool()> when, std::function<void(host::InputSink&)> act) {
        steps_.push_back({std::move(when), std::move(act)});
    }
    bool done() const { return steps_.empty(); }
    std::function<void()> observe;
    pc::Micros deadline{600'000'000};
    bool timed_out = false;

    void poll(host::Micros now, host::Micros) override {
        if (sink_) run(*sink_, now);
    }
    // What a poll does, for a host of another kind to call from its own polls.
    void run(host::InputSink& sink, pc::Micros now) {
        if (observe) observe();
        if (now > deadline && !timed_out) {
            timed_out = true;
            sink.close_request();
        }
        while (!steps_.empty() && steps_.front().when()) {
            const Step s = steps_.front();
            steps_.pop_front();
            s.act(sink);
        }
    }

private:
    std::deque<Step> steps_;
};

inline void tap(host::InputSink& sink, host::Scan key) {
    sink.key({key, true, {}});
    sink.key({key, false, {}});
}
inline void click(host::InputSink& sink, host::MouseButton b) {
    sink.mouse_button(b, true);
    sink.mouse_button(b, false);
}

// The marquee's silent pauses so far (the speaker log, cleared before the call).
inline std::size_t pauses(pc::Machine& m) { return m.speaker().log().size(); }

}  // namespace fw::test
