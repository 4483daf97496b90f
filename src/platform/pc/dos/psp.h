#pragma once
// The program segment prefix: the 256 bytes DOS puts in front of every program.

#include <cstdint>

namespace pc::psp {

inline constexpr std::uint16_t kParagraphs = 0x10;
inline constexpr std::uint16_t kInt20 = 0x00;       // CD 20: INT 20h, the old way to end
inline constexpr std::uint16_t kMemoryTop = 0x02;   // word: first segment beyond the program's memory
inline constexpr std::uint16_t kTerminate = 0x0A;   // dword: INT 22h vector at start
inline constexpr std::uint16_t kBreak = 0x0E;       // dword: INT 23h vector at start
inline constexpr std::uint16_t kCritical = 0x12;    // dword: INT 24h vector at start
inline constexpr std::uint16_t kParent = 0x16;      // word: the parent's PSP
inline constexpr std::uint16_t kJft = 0x18;         // 20 bytes: handle -> system file number, FFh closed
inline constexpr std::uint16_t kEnvironment = 0x2C; // word: segment of the environment block
inline constexpr std::uint16_t kJftSize = 0x32;     // word: entries of the handle table
inline constexpr std::uint16_t kJftPointer = 0x34;  // dword: the handle table
inline constexpr std::uint16_t kPrevious = 0x38;    // dword: previous PSP (SHARE), FFFF:FFFF
inline constexpr std::uint16_t kVersion = 0x40;     // word: DOS version this program is told
inline constexpr std::uint16_t kDosCall = 0x50;     // CD 21 CB: INT 21h, RETF
inline constexpr std::uint16_t kFcb1 = 0x5C;
inline constexpr std::uint16_t kFcb2 = 0x6C;
inline constexpr std::uint16_t kTail = 0x80;        // byte count, characters, CR
inline constexpr std::uint16_t kJftEntries = 20;
inline constexpr std::uint8_t kClosed = 0xFF;
inline constexpr std::size_t kTailMax = 126;        // characters; the CR follows them inside the PSP

}  // namespace pc::psp
