#pragma once
// A machine on the virtual clock with helpers to call INT 10h and look at rendered pixels.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "platform/host/host.h"
#include "platform/pc/machine.h"
#include "platform/pc/regs.h"
#include "platform/pc/video/adapter.h"
#include "platform/pc/video/render.h"

namespace pc::test {

inline Config video_config(AdapterKind kind) {
    Config c;
    c.adapter = kind;
    c.clock = ClockMode::virtual_;
    c.mouse = false;
    return c;
}

struct Video {
    explicit Video(AdapterKind kind = AdapterKind::vga) : m(video_config(kind)) {}

    // INT 10h with AX, BX, CX, DX; returns the registers as the BIOS left them.
    Regs int10(std::uint16_t ax, std::uint16_t bx = 0, std::uint16_t cx = 0, std::uint16_t dx = 0) {
        Regs r;
        r.ax.x = ax;
        r.bx.x = bx;
        r.cx.x = cx;
        r.dx.x = dx;
        m.interrupt(0x10, r);
        return r;
    }
    void put(int row, int col, std::uint8_t ch, std::uint8_t attr) {
        m.mem().write16(FarPtr{adapter().text_segment(), std::uint16_t((row * 80 + col) * 2)},
                        std::uint16_t(ch | attr << 8));
    }
    Adapter& adapter() { return m.adapter(); }
    Renderer& renderer() { return m.renderer(); }

    // Renders into the one frame at machine time `at`.
    const host::Frame& render(Micros at = Micros{0}) {
        renderer().render(frame, at);
        return frame;
    }
    std::uint32_t pixel(int x, int y) const { return frame.pixels[std::size_t(y * frame.width + x)]; }
    // Pixel (x, y) inside text cell (row, col).
    std::uint32_t cell_pixel(int row, int col, int x, int y) const {
        return pixel(col * frame.cell_width + x, row * frame.cell_height + y);
    }

    Machine m;
    host::Frame frame;
};

inline constexpr std::uint32_t argb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return 0xFF000000u | std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | b;
}

// Times inside the first "on" phase of both blinks, the first "off" phase of character blink
// (16 frames) and of the cursor (8 frames), on every adapter's refresh rate.
inline constexpr Micros kBlinkOn{10'000};
inline constexpr Micros kBlinkOff{400'000};
inline constexpr Micros kCursorOff{200'000};

}  // namespace pc::test
