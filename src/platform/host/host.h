#pragma once
// The front-end behind the emulated PC: a window or the scripted headless host.
// The host never calls the machine directly: the machine registers an InputSink and a
// Display, and calls poll() at every point where it waits or spins.

#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

using Micros = std::chrono::microseconds;

// Physical keys by their PC set-1 make code; keys with an E0 prefix have 0x100 added.
enum class Scan : std::uint16_t {
    none = 0,
    esc = 0x01, d1 = 0x02, d2, d3, d4, d5, d6, d7, d8, d9, d0, minus = 0x0C, equals = 0x0D,
    backspace = 0x0E, tab = 0x0F,
    q = 0x10, w, e, r, t, y, u, i, o, p, lbracket = 0x1A, rbracket = 0x1B, enter = 0x1C, lctrl = 0x1D,
    a = 0x1E, s, d, f, g, h, j, k, l, semicolon = 0x27, apostrophe = 0x28, grave = 0x29, lshift = 0x2A,
    backslash = 0x2B, z = 0x2C, x, c, v, b, n, m, comma = 0x33, period = 0x34, slash = 0x35, rshift = 0x36,
    kp_multiply = 0x37, lalt = 0x38, space = 0x39, caps_lock = 0x3A,
    f1 = 0x3B, f2, f3, f4, f5, f6, f7, f8, f9, f10 = 0x44, num_lock = 0x45, scroll_lock = 0x46,
    kp7 = 0x47, kp8 = 0x48, kp9 = 0x49, kp_minus = 0x4A, kp4 = 0x4B, kp5 = 0x4C, kp6 = 0x4D, kp_plus = 0x4E,
    kp1 = 0x4F, kp2 = 0x50, kp3 = 0x51, kp0 = 0x52, kp_period = 0x53, sysrq = 0x54, f11 = 0x57, f12 = 0x58,
    kp_enter = 0x11C, rctrl = 0x11D, kp_divide = 0x135, print_screen = 0x137, ralt = 0x138,
    home = 0x147, up = 0x148, page_up = 0x149, left = 0x14B, right = 0x14D, end = 0x14F, down = 0x150,
    page_down = 0x151, insert = 0x152, del = 0x153, pause = 0x145,
};

// The host's view of the modifier and lock keys at the time of an event.
struct Mods {
    bool lshift = false, rshift = false, lctrl = false, rctrl = false, lalt = false, ralt = false;
    bool caps_lock = false, num_lock = false, scroll_lock = false;
    friend bool operator==(const Mods&, const Mods&) = default;
};

struct KeyEvent {
    Scan scan = Scan::none;
    bool down = true;
    Mods mods;
};

enum class MouseButton { left = 0, right = 1, middle = 2 };

// What the machine lends the host for input. Called only from inside Host::poll().
class InputSink {
public:
    virtual ~InputSink() = default;
    virtual void key(const KeyEvent& e) = 0;
    // Pointer position in pixels of the last rendered frame.
    virtual void mouse_motion(int x, int y) = 0;
    virtual void mouse_button(MouseButton b, bool down) = 0;
    virtual void ctrl_break() = 0;
    virtual void close_request() = 0;
};

// An RGBA frame, 0xAARRGGBB per pixel, row by row.
struct Frame {
    int width = 0, height = 0;
    int cell_width = 0, cell_height = 0;  // text modes; 0 in graphics modes
    std::vector<std::uint32_t> pixels;
    // The pixel rows [changed_top, changed_bottom) that the last render which changed something drew.
    int changed_top = 0, changed_bottom = 0;
};

// What the machine lends the host for output.
class Display {
public:
    virtual ~Display() = default;
    // Renders the adapter's state at machine time `now`; false when nothing changed since the last call.
    virtual bool render(Frame& out, Micros now) = 0;
    // When, after machine time `now`, the picture next changes by itself (a blink phase, the
    // cursor), so that a waiting host can show it; nullopt when nothing on it blinks.
    virtual std::optional<Micros> next_change(Micros now) const {
        (void)now;
        return std::nullopt;
    }
    // The character code (code page 437) shown at a text cell, rows and columns from 1; 0 outside.
    virtual std::uint8_t char_at(int row, int col) const = 0;
    virtual int text_rows() const = 0;
    virtual int text_cols() const = 0;
    // Text dumps for tests and demonstrations (formats documented in docs/headless.md).
    virtual std::string dump_screen() const = 0;
    virtual std::string dump_palette() const = 0;
    virtual std::string dump_font() const = 0;
};

class Host {
public:
    virtual ~Host() = default;
    virtual void attach(InputSink* sink, Display* display) {
        sink_ = sink;
        display_ = display;
    }
    // Called at every point where the machine waits or spins: moves pending input into the sink and
    // presents a frame when the screen changed. A real-time host blocks up to `max_wait`, returning
    // as soon as input comes, and shows what the display changes by itself meanwhile.
    virtual void poll(Micros now, Micros max_wait) {
        (void)now;
        (void)max_wait;
    }
    // How far virtual time may move on after a poll: a scripted host stops it at its next due step,
    // so that a long sleep does not run past a key the script sends in the middle of it.
    virtual Micros virtual_step(Micros now, Micros max_wait) {
        (void)now;
        return max_wait;
    }
    // A tone of `hz` for `duration` (hz 0: silence), at machine time `now`. The machine waits out the
    // duration itself. Written to the beep log first, when there is one.
    void beep(unsigned hz, Micros duration, Micros now);
    // One line per tone or pause from now on (format in docs/headless.md); nullptr: none.
    void set_beep_log(std::ostream* log) { beep_log_ = log; }
    // The first program has ended. A scripted host throws ScriptFailure (host/headless.h) when
    // steps other than trailing waits were left unrun.
    virtual void program_ended() {}
    virtual void set_title(std::string_view title) { (void)title; }

protected:
    // Sounds the tone; silence by default.
    virtual void play(unsigned hz, Micros duration, Micros now) {
        (void)hz;
        (void)duration;
        (void)now;
    }

    InputSink* sink_ = nullptr;
    Display* display_ = nullptr;

private:
    std::ostream* beep_log_ = nullptr;
};

// A host that shows nothing and sends nothing: what tests that need no screen get.
class NullHost final : public Host {};

}  // namespace host
