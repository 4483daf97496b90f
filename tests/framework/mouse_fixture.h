#pragma once
// A framework program with a mouse and a hand on it: the test sets what the hand does at times of
// the machine clock (move to a cell, press, release, close the window), and looks at the screen at
// set times, while the program draws, loops on the mouse or waits for a key.

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "framework/program_fixture.h"
#include "framework/screen_cells.h"
#include "platform/pc/mouse/mouse.h"
#include "platform/pc/video/adapter.h"

namespace fw::test {

// Runs each action at the first poll at or after its time.
class TimelineHost final : public host::Host {
public:
    void at(pc::Micros t, std::function<void()> act) { events_.push_back({t, std::move(act)}); }
    void poll(host::Micros now, host::Micros) override {
        ++polls;
        for (auto& e : events_)
            if (e.act && now >= e.at) std::exchange(e.act, nullptr)();
        if (every_poll) every_poll();
    }
    long polls = 0;
    std::function<void()> every_poll;  // looks at the machine at each poll

private:
    struct Event {
        pc::Micros at;
        std::function<void()> act;
    };
    std::vector<Event> events_;
};

struct MouseOptions {
    bool mouse = true;
    pc::AdapterKind adapter = pc::AdapterKind::vga;
    host::Host* host = nullptr;  // another host in place of the timeline (a headless script)
};

class MouseProgram {
public:
    explicit MouseProgram(MouseOptions o = {}) : p(options(o, host)) {
        p.modules().call("INITMSE");
        p.vtm->G.MOUSE_PRESENT = p.modules().call_number("FFMSEPRESENT") != 0 ? 1 : 0;
    }
    static ProgramOptions options(MouseOptions o, TimelineHost& h) {
        ProgramOptions po;
        po.mouse = o.mouse;
        po.adapter = o.adapter;
        po.host = o.host ? o.host : &h;
        return po;
    }

    pc::Micros now() const { return p.m->clock().now(); }
    static pc::Micros ms(long n) { return pc::Micros{n * 1000}; }

    // The hand, now: the pointer onto the middle of a cell, a button down or up.
    void move(int row, int col) {
        const auto& a = p.m->adapter();
        const int w = a.screen_width(), h = a.screen_height();
        p.m->mouse().host_motion((col - 1) * w / 80 + w / 160, (row - 1) * h / 25 + h / 50);
    }
    void down(host::MouseButton b = host::MouseButton::left) { p.m->mouse().host_button(b, true); }
    void up(host::MouseButton b = host::MouseButton::left) { p.m->mouse().host_button(b, false); }
    void click(int row, int col, host::MouseButton b = host::MouseButton::left) {
        move(row, col);
        down(b);
        up(b);
    }

    // No press of the left button is latched anywhere on the screen.
    bool latch_empty() { return p.modules().call_number("FFBTNPRSIN", {1, 1, 25, 80, 1}) == 0; }

    // The hand, later (times from now on the machine clock).
    void press_at(long at_ms, int row, int col) {
        host.at(now() + ms(at_ms), [this, row, col] {
            move(row, col);
            down();
        });
    }
    void release_at(long at_ms) {
        host.at(now() + ms(at_ms), [this] { up(); });
    }
    void close_at(long at_ms) {
        host.at(now() + ms(at_ms), [this] { p.m->request_close(); });
    }
    // The screen as a poll at that time finds it.
    void look_at(long at_ms) {
        host.at(now() + ms(at_ms), [this] { seen = snapshot(*p.rt); });
    }

    TimelineHost host;
    Program p;
    std::optional<Cells> seen;
};

}  // namespace fw::test
