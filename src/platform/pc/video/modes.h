#pragma once
// The video modes each adapter kind offers: 80x25 text, and the 16-colour graphics modes 10h
// (640x350, EGA and VGA) and 12h (640x480, VGA).

#include <cstdint>

#include "platform/pc/config.h"

namespace pc {

struct ModeInfo {
    std::uint8_t number = 3;
    bool graphics = false;
    int width = 720, height = 400;  // pixels shown
    int columns = 80, rows = 25;    // character cells (in graphics modes the BIOS's text grid)
    int char_height = 16;           // scan lines per character row
    int cell_width = 9;             // pixels per character cell
    std::uint16_t segment = 0xB800;
    std::uint16_t page_size = 0x1000;
    int pages = 8;
    std::uint8_t mode_control = 0x29;  // the value the BIOS keeps at 0040:0065
};

// The mode `number` on adapter `kind`; nullptr when that adapter's BIOS does not offer it.
const ModeInfo* find_mode(AdapterKind kind, std::uint8_t number);
// The mode the BIOS sets at power-on: 03h, or 07h on a monochrome adapter.
const ModeInfo& start_mode(AdapterKind kind);

}  // namespace pc
