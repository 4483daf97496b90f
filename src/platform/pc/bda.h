#pragma once
// The BIOS data area at 0040:0000: the single source of truth for what lives there.
// Every BIOS service and every program reads and writes these fields in emulated memory.

#include <cstdint>

#include "platform/pc/memory.h"

namespace pc::bda {

inline constexpr std::uint16_t kSegment = 0x0040;
constexpr FarPtr at(std::uint16_t off) { return {kSegment, off}; }

inline constexpr std::uint16_t kEquipment = 0x10;       // word: equipment list
inline constexpr std::uint16_t kMemorySizeKb = 0x13;    // word: conventional memory in KiB
inline constexpr std::uint16_t kShiftFlags = 0x17;      // byte: shift state
inline constexpr std::uint16_t kShiftFlags2 = 0x18;     // byte: extended shift state
inline constexpr std::uint16_t kAltKeypad = 0x19;       // byte: Alt+keypad accumulator
inline constexpr std::uint16_t kKbdHead = 0x1A;         // word: offset of the next keystroke
inline constexpr std::uint16_t kKbdTail = 0x1C;         // word: offset of the next free slot
inline constexpr std::uint16_t kKbdBuffer = 0x1E;       // 16 words, 001E-003D
inline constexpr std::uint16_t kKbdBufferEnd = 0x3E;
inline constexpr std::uint16_t kVideoMode = 0x49;       // byte
inline constexpr std::uint16_t kColumns = 0x4A;         // word
inline constexpr std::uint16_t kPageSize = 0x4C;        // word: bytes per page
inline constexpr std::uint16_t kPageStart = 0x4E;       // word: offset of the active page
inline constexpr std::uint16_t kCursorPos = 0x50;       // 8 words: (row << 8) | column per page
inline constexpr std::uint16_t kCursorShape = 0x60;     // word: (start << 8) | end
inline constexpr std::uint16_t kActivePage = 0x62;      // byte
inline constexpr std::uint16_t kCrtcPort = 0x63;        // word: 3D4h colour, 3B4h mono
inline constexpr std::uint16_t kModeControl = 0x65;     // byte: 3x8 mode control register copy
inline constexpr std::uint16_t kPaletteReg = 0x66;      // byte: CGA colour register copy
inline constexpr std::uint16_t kTimerCount = 0x6C;      // dword: ticks since midnight
inline constexpr std::uint16_t kTimerOverflow = 0x70;   // byte: midnight passed
inline constexpr std::uint16_t kBreakFlag = 0x71;       // byte: bit 7 set by Ctrl-Break
inline constexpr std::uint16_t kResetFlag = 0x72;       // word: 1234h asks for a warm restart
inline constexpr std::uint16_t kRows = 0x84;            // byte: rows on screen minus one (EGA+)
inline constexpr std::uint16_t kCharHeight = 0x85;      // word: scan lines per character (EGA+)
inline constexpr std::uint16_t kEgaMisc = 0x87;         // byte: EGA/VGA control
inline constexpr std::uint16_t kEgaSwitches = 0x88;     // byte: EGA feature bits and switches
inline constexpr std::uint16_t kVgaFlags = 0x89;        // byte: VGA mode-set options
inline constexpr std::uint16_t kDccIndex = 0x8A;        // byte: display combination code index
inline constexpr std::uint16_t kKbdStatus3 = 0x96;      // byte: keyboard mode and type flags
inline constexpr std::uint16_t kKbdLeds = 0x97;         // byte: keyboard LED flags

// Shift-flag bits at kShiftFlags.
namespace shift {
inline constexpr std::uint8_t right_shift = 0x01;
inline constexpr std::uint8_t left_shift = 0x02;
inline constexpr std::uint8_t ctrl = 0x04;
inline constexpr std::uint8_t alt = 0x08;
inline constexpr std::uint8_t scroll_lock = 0x10;
inline constexpr std::uint8_t num_lock = 0x20;
inline constexpr std::uint8_t caps_lock = 0x40;
inline constexpr std::uint8_t insert = 0x80;
}  // namespace shift

// Shift-flag bits at kShiftFlags2 (keys held down).
namespace shift2 {
inline constexpr std::uint8_t left_ctrl = 0x01;
inline constexpr std::uint8_t left_alt = 0x02;
inline constexpr std::uint8_t sys_req = 0x04;
inline constexpr std::uint8_t pause = 0x08;
inline constexpr std::uint8_t scroll_lock = 0x10;
inline constexpr std::uint8_t num_lock = 0x20;
inline constexpr std::uint8_t caps_lock = 0x40;
inline constexpr std::uint8_t insert = 0x80;
}  // namespace shift2

// Equipment word bits at kEquipment.
namespace equip {
inline constexpr std::uint16_t floppy = 0x0001;
inline constexpr std::uint16_t fpu = 0x0002;
inline constexpr std::uint16_t pointing_device = 0x0004;
inline constexpr std::uint16_t video_mask = 0x0030;  // 1: 40x25 colour, 2: 80x25 colour, 3: 80x25 mono
inline constexpr int video_shift = 4;
inline constexpr std::uint16_t printers_mask = 0xC000;
inline constexpr int printers_shift = 14;
}  // namespace equip

}  // namespace pc::bda
