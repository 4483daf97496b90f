#pragma once
// The emulated PC: memory, BIOS data area, interrupt vectors served in C++, devices and the clock.
// A Machine holds all of its state; tests build as many as they like.

#include <array>
#include <functional>
#include <memory>

#include "platform/host/host.h"
#include "platform/pc/clock.h"
#include "platform/pc/config.h"
#include "platform/pc/memory.h"
#include "platform/pc/regs.h"

namespace pc {

class Adapter;
class Renderer;
class Keyboard;
class Mouse;
class Timer;
class Dos;
class Printer;
class Speaker;
class Random;

class Machine {
public:
    using Handler = std::function<void(Regs&)>;

    explicit Machine(Config config = {}, host::Host* host = nullptr);
    ~Machine();
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    const Config& config() const { return config_; }
    Memory& mem() { return mem_; }
    const Memory& mem() const { return mem_; }
    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }

    // Issues software interrupt `vec`; a vector nobody serves returns with the registers unchanged.
    void interrupt(std::uint8_t vec, Regs& r);
    // Serves vector `vec` with `h`; returns the handler it replaces, so that a hook can chain to it.
    Handler set_handler(std::uint8_t vec, Handler h);

    // Called at every point where the machine waits or spins. Lets the host move input in and present
    // the screen. Virtual time moves on by `max_wait` (less when the host has a scripted step due
    // sooner), and by at least kMinPollStep so that a spinning loop still sees time pass. In real
    // time a wait (max_wait > 0) runs on to the first timer tick at or after its end, the host
    // blocking until then or until input comes: a loop that waits a little at a time for a key, a
    // button's release or the clock wakes at most at the timer's 18.2 Hz.
    void poll(Micros max_wait = Micros{0});
    // Waits `d` on the machine clock, polling the host meanwhile; ends at its time, not at a tick.
    void sleep(Micros d);
    static constexpr Micros kMinPollStep{1000};

    // A window close (or the end of a headless script) asks the running program to end.
    bool close_requested() const { return close_requested_; }
    void request_close() { close_requested_ = true; }
    void clear_close_request() { close_requested_ = false; }

    host::Host& host() { return *host_; }

    Adapter& adapter() { return *adapter_; }
    const Adapter& adapter() const { return *adapter_; }
    Renderer& renderer() { return *renderer_; }
    Keyboard& keyboard() { return *keyboard_; }
    Mouse& mouse() { return *mouse_; }
    Timer& timer() { return *timer_; }
    Dos& dos() { return *dos_; }
    Printer& printer() { return *printer_; }
    Speaker& speaker() { return *speaker_; }
    Random& random() { return *random_; }

private:
    class Bridge;
    void init_bios_data_area();
    // The host's poll for `host_wait`, then virtual time on by up to `virtual_wait`, then the timer.
    void pass(Micros host_wait, Micros virtual_wait);

    Config config_;
    Memory mem_;
    Clock clock_;
    std::array<Handler, 256> vectors_{};
    host::NullHost null_host_;
    host::Host* host_;
    bool close_requested_ = false;

    std::unique_ptr<Adapter> adapter_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<Keyboard> keyboard_;
    std::unique_ptr<Mouse> mouse_;
    std::unique_ptr<Timer> timer_;
    std::unique_ptr<Dos> dos_;
    std::unique_ptr<Printer> printer_;
    std::unique_ptr<Speaker> speaker_;
    std::unique_ptr<Random> random_;
    std::unique_ptr<Bridge> bridge_;
};

}  // namespace pc
