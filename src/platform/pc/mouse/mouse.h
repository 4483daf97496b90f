#pragma once
// The mouse driver (INT 33h), present or absent by the configuration.
// It works in virtual pixels: 640 wide and 8 per text row (640x200 in 80x25 text), the screen's own
// size in the 640-wide graphics modes, 320-wide modes doubled. In text modes positions fall on cell
// corners. Host motion (in pixels of the rendered frame) and button edges reach it as they happen,
// so every press between two queries is counted. The software text pointer is handed to the
// adapter, whose renderer draws it; text memory never holds it.
// Without a mouse nothing is installed at INT 33h: a call returns the registers unchanged, which
// makes reset answer AX = 0.
//
// A real driver's state changes under its interrupt while a program loops on it. Here input enters
// only when the host is let in, so the services that report state (03h, 05h, 06h) let it in first
// and cost the machine clock a poll's step: a loop on them sees a release in virtual time. Queries
// that follow one another with nothing between them, past a short burst, also wait a little on the
// host, so a real-time loop costs next to no host CPU. A window close releases every button.

#include <array>
#include <cstdint>

#include "platform/pc/machine.h"

namespace pc {

class Mouse {
public:
    explicit Mouse(Machine& m);

    void host_motion(int x, int y);
    void host_button(host::MouseButton b, bool down);

    bool present() const { return present_; }
    int x() const { return x_; }
    int y() const { return y_; }
    int hide_counter() const { return hide_; }
    bool pointer_visible() const { return hide_ == 0; }

    static constexpr int kButtons = 3;

private:
    struct Geometry {
        int width = 640, height = 200;         // virtual pixels
        int cell_width = 0, cell_height = 0;   // text modes: virtual pixels per cell; 0 in graphics
        int frame_width = 720, frame_height = 400;
        friend bool operator==(const Geometry&, const Geometry&) = default;
    };
    struct Latch {
        std::uint16_t count = 0;
        int x = 0, y = 0;
    };
    struct ButtonCounters {
        Latch press, release;
    };

    Geometry current_geometry() const;
    // Follows a mode change: ranges back to the whole screen, the pointer kept inside.
    void sync_geometry();
    void reset();
    void move_to(int x, int y);
    void update_pointer();
    std::uint16_t button_bits() const;
    void int33(Regs& r);
    void latch_info(Regs& r, bool presses);
    // Before a state report: the host's input moves in, a close lets every button go.
    void let_host_in();
    void release_all();

    Machine& m_;
    bool present_;
    Geometry geo_;
    int x_ = 0, y_ = 0;
    int min_x_ = 0, max_x_ = 639, min_y_ = 0, max_y_ = 199;
    int hide_ = -1;  // 0: shown
    std::array<bool, kButtons> down_{};
    std::array<ButtonCounters, kButtons> counters_{};
    bool hardware_cursor_ = false;
    std::uint16_t screen_mask_ = 0xFFFF, cursor_mask_ = 0x7700;
    // The spin watch of let_host_in(): when the last state query ended, and how many came in a row.
    Micros last_query_{-1'000'000};
    int queries_in_a_row_ = 0;
};

}  // namespace pc
