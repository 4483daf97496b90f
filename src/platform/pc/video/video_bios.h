#pragma once
// The video BIOS (INT 10h) of the configured adapter kind. It programs the Adapter and keeps its
// part of the BIOS data area. A function the adapter's own BIOS lacks returns with nothing
// changed, as on the real machine: a CGA or MDA BIOS has no function 10h-1Ah, an EGA BIOS no DAC
// (1010h and up), no 8x16 font (1104h) and no display combination (1Ah).
//
// One file per function group: int10_modes.cpp (00h, 05h, 0Fh, 12h, 1Ah), int10_char.cpp (01h-03h,
// 06h-0Eh, 13h), int10_pal.cpp (10h), int10_font.cpp (11h).

#include <cstdint>

#include "platform/pc/machine.h"
#include "platform/pc/video/adapter.h"

namespace pc {

// Where the video BIOS ROM keeps its fonts (EGA and VGA), for 1130h and the graphics character
// vectors; the system BIOS keeps the lower half of the 8x8 set at F000:FA6E.
namespace video_rom {
inline constexpr std::uint16_t kSegment = 0xC000;
inline constexpr std::uint16_t kFont8x16 = 0x1000;
inline constexpr std::uint16_t kFont8x14 = 0x2000;
inline constexpr std::uint16_t kFont8x8 = 0x3000;
inline constexpr std::uint16_t kFont8x8Upper = 0x3400;
inline constexpr FarPtr kSystemFont8x8{0xF000, 0xFA6E};
inline constexpr std::uint8_t kGraphicsFontVector = 0x43;  // glyphs of the graphics modes
inline constexpr std::uint8_t kUpperFontVector = 0x1F;     // 8x8 glyphs 80h-FFh
}  // namespace video_rom

class VideoBios {
public:
    VideoBios(Machine& m, Adapter& a);
    void serve(Regs& r);

    // Function 00h: sets mode AL (bit 7: keep the screen). False when the adapter lacks the mode.
    bool set_mode(std::uint8_t al);

private:
    // int10_modes.cpp
    void select_page(Regs& r);
    void get_mode(Regs& r);
    void alternate_select(Regs& r);
    void display_combination(Regs& r);
    void install_rom_fonts();

    // int10_char.cpp
    void set_cursor_shape(Regs& r);
    void set_cursor_position(Regs& r);
    void get_cursor(Regs& r);
    void scroll(Regs& r, bool up);
    void read_char(Regs& r);
    void write_char(Regs& r, bool with_attr);
    void write_pixel(Regs& r);
    void read_pixel(Regs& r);
    void teletype(Regs& r);
    void write_string(Regs& r);
    void put_teletype(std::uint8_t page, std::uint8_t ch, int attr);
    void draw_gfx_char(int row, int col, std::uint8_t ch, std::uint8_t colour);
    void scroll_window(std::uint8_t page, int lines, std::uint8_t attr, int top, int left, int bottom, int right);

    // int10_pal.cpp
    void palette(Regs& r);

    // int10_font.cpp
    void font(Regs& r);
    void set_text_height(int lines);

    // Shared helpers (int10_modes.cpp)
    std::uint8_t active_page() const;
    int page_count() const;
    std::uint16_t page_start(int page) const;
    int cursor_row(int page) const;
    int cursor_col(int page) const;
    void store_cursor(int page, int row, int col);
    // Programs the CRTC cursor from the BIOS data area: position of the active page and shape.
    void sync_cursor();
    FarPtr cell(int page, int row, int col) const;

    Machine& m_;
    Adapter& a_;
};

}  // namespace pc
