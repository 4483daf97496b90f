#pragma once
// Turns the adapter's state into RGBA frames for the host, and into text dumps.
//
// Text modes: one cell per character, 9 pixels wide on VGA (and MDA) with the ninth column
// repeating the eighth for C0h-DFh, blink (attribute bit 7 when blink is on) and the hardware
// cursor at the adapter's own rates, and the mouse driver's text pointer applied to the cell word
// at present time. Only rows that changed are drawn again, against a copy of what the last frame
// showed; pass the same Frame on every call for that to hold (a different buffer is drawn whole).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/host/host.h"
#include "platform/pc/machine.h"
#include "platform/pc/video/adapter.h"

namespace pc {

// Blink timing: the hardware cursor toggles every 8 frames and blinking characters every 16, at the
// adapter's vertical refresh (VGA 70 Hz in its 400-line text mode, EGA and CGA 60 Hz, MDA 50 Hz).
double refresh_hz(AdapterKind kind);
bool cursor_phase_on(AdapterKind kind, Micros now);
bool blink_phase_on(AdapterKind kind, Micros now);

class Renderer final : public host::Display {
public:
    explicit Renderer(Machine& m);

    bool render(host::Frame& out, Micros now) override;
    std::optional<Micros> next_change(Micros now) const override;
    std::uint8_t char_at(int row, int col) const override;
    int text_rows() const override;
    int text_cols() const override;
    std::string dump_screen() const override;
    std::string dump_palette() const override;
    std::string dump_font() const override;

    // Makes the next render draw every row.
    void force_full_redraw() { full_ = true; }

private:
    struct CellLook;
    void refresh_colours();
    std::uint16_t displayed_cell(int index) const;
    CellLook look(std::uint16_t word, bool blink_on) const;
    void draw_text_row(host::Frame& out, int row, const std::uint16_t* cells, bool blink_on, bool cursor_on);
    void draw_graphics(host::Frame& out);

    Machine& m_;
    const Adapter& a_;
    std::array<std::uint32_t, 16> colours_{};  // colour number 0-15 as shown now

    // What the last frame showed.
    bool full_ = true;
    const std::uint32_t* last_buffer_ = nullptr;
    std::uint64_t generation_ = 0, pixel_generation_ = 0;
    std::vector<std::uint16_t> shadow_;  // cell words after the text pointer
    std::vector<std::uint16_t> cells_;   // this frame's cell words (kept to spare an allocation)
    std::vector<std::uint8_t> text_bytes_;
    bool blink_on_ = true, cursor_on_ = true;
    // What the last frame showed that changes by itself.
    bool showed_text_ = false, showed_blinking_ = false;
    HwCursor cursor_;
};

}  // namespace pc
