#pragma once
// The window host (SDL2): shows the frame scaled to the window, turns keyboard and mouse events into
// the host's input events, plays beeps as square waves, and sleeps on the event queue while the
// machine waits so that a program waiting for a key costs next to nothing.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/host/host.h"

#include "platform/host/scaler.h"

struct SDL_Window;
union SDL_Event;

namespace host {

struct SdlOptions {
    int scale = 0;             // integer scaling (square pixels); 0: fit the window at 4:3
    bool fullscreen = false;
    bool hide_pointer = true;  // the program draws its own pointer
};

// Beeps through SDL audio; silent when there is no audio device.
class SquareWave {
public:
    SquareWave();
    ~SquareWave();
    SquareWave(const SquareWave&) = delete;
    SquareWave& operator=(const SquareWave&) = delete;
    void play(unsigned hz, Micros duration);
    // Pauses the device once everything queued has played, so that an idle host wakes no audio thread.
    void idle();
    bool playing() const { return playing_; }

private:
    std::uint32_t device_ = 0;
    int rate_ = 0;
    double phase_ = 0;  // of the square wave, in periods
    bool playing_ = false;
};

class SdlHost final : public Host {
public:
    // nullptr with the reason in `error` when SDL has no video.
    static std::unique_ptr<SdlHost> create(std::string_view title, const SdlOptions& options, std::string& error);
    ~SdlHost() override;
    SdlHost(const SdlHost&) = delete;
    SdlHost& operator=(const SdlHost&) = delete;

    void attach(InputSink* sink, Display* display) override;
    void poll(Micros now, Micros max_wait) override;
    void set_title(std::string_view title) override;
    // SDL's name of the video driver it chose ("x11", "wayland", ... or "offscreen", "dummy").
    std::string_view video_driver() const;

    // A frame at most this often: the display's refresh.
    static constexpr Micros kFrameInterval{14'286};  // 70 Hz
    // While a tone plays, a wait looks this often whether it has ended, to pause the audio device.
    static constexpr Micros kAudioCheck{20'000};

private:
    SdlHost(SdlOptions options, SDL_Window* window);
    void play(unsigned hz, Micros duration, Micros now) override;
    void handle(const SDL_Event& e);
    void present(Micros now);
    // Draws the window rows that show changed frame rows (all of them after a resize).
    void draw(bool everything);
    struct Rect {
        int x = 0, y = 0, w = 0, h = 0;
    };
    Rect target() const;  // where the frame goes in the window

    SdlOptions options_;
    SDL_Window* window_;
    std::optional<SquareWave> audio_;  // opened at the first beep
    Frame frame_;
    std::vector<std::uint32_t> shown_;  // the frame as last drawn, to find the rows that changed
    int shown_w_ = 0, shown_h_ = 0;
    Scaler scaler_;
    std::vector<std::uint32_t> line_;
    bool have_frame_ = false;
    bool need_redraw_ = true;  // the window was resized or uncovered
    std::optional<Micros> last_present_;
    Micros last_render_{0};  // machine time of the frame the display last rendered
    std::chrono::steady_clock::time_point last_pump_{};
};

}  // namespace host
