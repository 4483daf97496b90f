#pragma once
// The headless host: no window; input comes from a script, output goes to PNG screenshots and text
// dumps. With the machine's virtual clock, time moves only as the machine waits, so runs are
// reproducible and a long wait costs almost nothing; in real time it sleeps while the machine waits.

#include <optional>
#include <stdexcept>
#include <string>

#include "platform/host/script.h"

namespace host {

// A step that could not be carried out (a text that did not appear in time, a file that could not be
// written); ends the run. what() reads "line N: message".
class ScriptFailure : public std::runtime_error {
public:
    ScriptFailure(int line, const std::string& message);
    int line() const { return line_; }

private:
    int line_;
};

class HeadlessHost final : public Host {
public:
    // Without a script the host sends nothing and the program runs until it ends by itself.
    // `real_time`: poll() sleeps up to its max_wait instead of returning at once.
    explicit HeadlessHost(std::optional<Script> script = std::nullopt, bool real_time = false);

    // A fresh machine (after a restart) continues the script's timeline where the last one stopped.
    void attach(InputSink* sink, Display* display) override;
    // Runs the steps due at `now`; throws ScriptFailure when one fails.
    void poll(Micros now, Micros max_wait) override;
    Micros virtual_step(Micros now, Micros max_wait) override;
    // Fails naming the first step left when the program ended before the script did; waits and
    // closes left at the end do not count.
    void program_ended() override;

    bool script_done() const;
    // The last frame the display rendered for a step that needed one.
    const Frame& frame() const { return frame_; }

    // Input steps are this far apart, so that a program reading keys sees each on its own and the
    // 15-keystroke BIOS buffer cannot overflow while it does.
    static constexpr Micros kInputGap{55'000};
    // After the script has ended and asked the program to end, the program has this long to do so.
    static constexpr Micros kEndGrace{60'000'000};

private:
    bool run_step(const Step& s, Micros t);  // false while the step is still waiting
    void send_key(const step::Key& k);
    void send_char(char c);
    void move_to_cell(int line, int row, int col);
    bool text_matches(int line, const char* cmd, int row, int col, const std::string& text);
    std::string shown_at(int row, int col, std::size_t len) const;
    void save(int line, const step::Save& s, Micros t);
    void render(Micros t);
    // When the host next has something to do, from host time `t`; nullopt when it waits on nothing.
    std::optional<Micros> next_due(Micros t) const;

    std::optional<Script> script_;
    bool real_time_;
    std::size_t next_ = 0;  // the step to run next
    std::size_t typed_ = 0; // characters of the current type step sent so far
    Micros ready_at_{0};    // host time at which the next step may run
    std::optional<Micros> deadline_;  // of the wait-text step in progress
    std::optional<Micros> closed_at_; // when the script ended and asked the program to end
    // Host time is machine time plus this: a restarted machine starts its clock at 0 again.
    Micros offset_{0};
    Micros last_{0};
    bool attached_before_ = false;
    Mods mods_;
    Frame frame_;
};

}  // namespace host
