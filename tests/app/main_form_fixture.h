#pragma once
// KVANTIR run whole, with a host that takes one step each time the program waits for a key: a key,
// a click, a check. "Waits" is exact: the host wraps the program's idle procedure once the main
// screen shows, and a step runs at the poll that follows an idle call that left no key waiting, or
// at a silent pause of the speaker (the marquee's, from the idle procedure or in the About window,
// which a key or click ends). Checks run at the program's own waits only.
// When the steps run out while the program still waits, the host asks it to end and the run
// records that it did not end by itself. Stop boxes are answered as the answering host does.

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "app/kvantir.h"
#include "app/main_screen.h"
#include "app_fixture.h"
#include "framework/core/vtm_idle.h"
#include "main_screen_grid.h"
#include "platform/host/host.h"
#include "platform/host/keys.h"
#include "platform/pc/bda.h"
#include "platform/pc/devices/speaker.h"

namespace app::test {

class FormHost final : public host::Host {
public:
    explicit FormHost(fw::test::AnswerHost& answers) : answers_(answers) {}

    // A step returns false while it is not done (it is tried again at the next wait). One marked
    // any_poll is tried at every poll instead, for a window that reads no key through a wait of
    // the program's (About).
    using Action = std::function<bool(host::InputSink&, host::Micros now)>;
    struct Step {
        Action act;
        bool any_poll = false;
        bool at_waits = false;  // not at a marquee's pause (checks)
    };
    std::deque<Step> steps;
    Kvantir* k = nullptr;
    pc::Machine* m = nullptr;
    bool ended_by_host = false;  // the steps ran out while the program waited
    int waits = 0;               // waits seen since the main screen showed

    void attach(host::InputSink* sink, host::Display* display) override {
        Host::attach(sink, display);
        answers_.attach(sink, display);
    }
    void poll(host::Micros now, host::Micros max_wait) override {
        answers_.poll(now, max_wait);
        if (!k || !m || !sink_) return;
        if (!steps.empty() && steps.front().any_poll) {
            if (steps.front().act(*sink_, now)) steps.pop_front();
            return;
        }
        if (!wrapped_) {
            // Outside the idle procedure (a wait's own poll, or a beep's), once the screen is up.
            if (max_wait.count() > 0 && main_screen_shows()) {
                wrapped_ = true;
                k->rt.set_idle([this] { idle(); }, 0);
            }
            return;
        }
        // The marquee, from the idle procedure or in the About window, waits at silent pauses:
        // they count as waits too.
        const bool pause = now < pause_until_;
        if (!waiting_ && !pause) return;
        pause_until_ = host::Micros{0};
        const bool real_wait = waiting_;
        waiting_ = false;
        if (steps.empty()) {
            if (!ended_by_host) sink_->close_request();
            ended_by_host = true;
            return;
        }
        if (steps.front().at_waits && !real_wait) return;
        if (steps.front().act(*sink_, now)) steps.pop_front();
    }

    // A silent pause: a step may run at the polls while it lasts.
    void play(unsigned hz, host::Micros duration, host::Micros now) override {
        if (hz == 0) pause_until_ = now + duration;
    }

    bool about_shows() const {
        static constexpr char kTitle[] = "About";
        for (int i = 0; i < 5; ++i)
            if ((k->rt.cell(8, 56 + i) & 0xFF) != std::uint8_t(kTitle[i])) return false;
        return true;
    }

private:
    bool main_screen_shows() const {
        return (k->rt.cell(1, 38) & 0xFF) == 'K' && (k->rt.cell(1, 39) & 0xFF) == '-' && (k->rt.cell(25, 80) & 0xFF) == 0xFD;
    }
    void idle() {
        fw::VTM_IDLE(*k);
        const auto& mem = m->mem();
        const bool key = mem.read16(pc::bda::at(pc::bda::kKbdHead)) != mem.read16(pc::bda::at(pc::bda::kKbdTail));
        if (!key && k->keys.KEY_QUEUE_COUNT == 0) {
            waiting_ = true;
            ++waits;
        }
    }

    fw::test::AnswerHost& answers_;
    bool wrapped_ = false;
    bool waiting_ = false;
    host::Micros pause_until_{0};
};

// Where the form waits: "confirm", "list", or "field N".
inline std::string where(Kvantir& k) {
    if (k.rt.list_pos() == main_field::CONFIRM) return "confirm";
    if (k.rt.field() == main_field::PALETTE_LIST) return "list";
    return "field " + std::to_string(k.rt.field());
}

class Form {
public:
    explicit Form(AppOptions o = {}) : opts_(with_host(o)), app(opts_) {
        answers.watch(app.m.get());
        host.m = app.m.get();
        app.before = [this](Kvantir& kv) { host.k = &kv; };
    }

    Form& step(FormHost::Action a, bool any_poll = false, bool at_waits = false) {
        host.steps.push_back({std::move(a), any_poll, at_waits});
        return *this;
    }
    // A key as soon as `text` shows at row, col, whether the program waits or not.
    Form& key_when(int row, int col, std::string text, host::Scan s) {
        return step(
            [this, row, col, text, s](host::InputSink& sink, host::Micros) {
                for (std::size_t i = 0; i < text.size(); ++i)
                    if ((fw::test::cell(*app.m, row, col + int(i)) & 0xFF) != std::uint8_t(text[i])) return false;
                tap(sink, s);
                return true;
            },
            true);
    }
    // A check (or anything else) while the program itself waits for a key.
    Form& then(std::function<void(Kvantir&)> f) {
        return step(
            [this, f](host::InputSink&, host::Micros) {
                f(*host.k);
                return true;
            },
            false, true);
    }
    Form& key(host::Scan s, host::Mods mods = {}) {
        return step([s, mods](host::InputSink& sink, host::Micros) {
            tap(sink, s, mods);
            return true;
        });
    }
    Form& alt(host::Scan s) { return key(s, host::Mods{.lalt = true}); }
    Form& ctrl(host::Scan s) { return key(s, host::Mods{.lctrl = true}); }
    Form& shift(host::Scan s) { return key(s, host::Mods{.lshift = true}); }
    Form& move(int row, int col) {
        return step([this, row, col](host::InputSink& sink, host::Micros) {
            const auto [x, y] = cell_centre(opts_.adapter, row, col);
            sink.mouse_motion(x, y);
            return true;
        });
    }
    // A press and its release at one poll: the program sees the press when it next waits.
    Form& click(int row, int col, host::MouseButton b = host::MouseButton::left) {
        move(row, col);
        return step([b](host::InputSink& sink, host::Micros) {
            sink.mouse_button(b, true);
            sink.mouse_button(b, false);
            return true;
        });
    }
    Form& ctrl_break() {
        return step([](host::InputSink& sink, host::Micros) {
            sink.ctrl_break();
            return true;
        });
    }
    // Lets machine time pass while the program waits.
    Form& wait(double seconds) {
        auto until = std::make_shared<std::optional<host::Micros>>();
        return step([until, seconds](host::InputSink&, host::Micros now) {
            if (!*until) *until = now + host::Micros(std::int64_t(seconds * 1e6));
            return now >= **until;
        });
    }

    int run() { return app.run(); }
    Kvantir& k() { return *host.k; }
    pc::Machine& m() { return *app.m; }

    // The screen against a grid, as differences (empty when they agree).
    std::string differences(const Grid& g) const {
        return grid_differences(g, [this](int r, int c) { return fw::test::cell(*app.m, r, c); });
    }
    // Tones so far (the speaker's silent pauses not counted); the speaker keeps the last 1024.
    std::size_t beeps() const {
        const auto& log = app.m->speaker().log();
        return std::size_t(std::count_if(log.begin(), log.end(), [](const pc::Beep& b) { return b.hz != 0; }));
    }

private:
    AppOptions with_host(AppOptions o) {
        o.host = &host;
        return o;
    }

public:
    fw::test::AnswerHost answers;  // stop boxes
    FormHost host{answers};

private:
    AppOptions opts_;

public:
    App app;
};

}  // namespace app::test
