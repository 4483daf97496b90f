#pragma once
// DOS1.BIN: DOS services for the framework and the logo program: the print spooler, directory
// search, make and remove directory, exit, warm restart, the command tail and environment variables.

#include <cstdint>

#include "platform/rt/module.h"

namespace fw::ext {

rt::ModuleDef DOS1_BIN();

// The module's own data, as offsets from the start of its data area.
namespace dos1 {
inline constexpr std::uint16_t kWorkBuffer = 0;        // 129 bytes: the latest argument or result
inline constexpr std::uint16_t kWorkSize = 129;
inline constexpr std::uint16_t kNameBuffer = 129;      // 256 bytes: ENVIRONMENT's name
inline constexpr std::uint16_t kNameSize = 256;
inline constexpr std::uint16_t kSpoolRequest = 385;    // 5 bytes: level 0, far pointer to the name
inline constexpr std::uint16_t kFirstPending = 390;    // byte: SETDIR's entry not yet handed out
inline constexpr std::uint16_t kSavedResult = 391;     // word: SETDIR's DOS result
inline constexpr std::uint16_t kValueStart = 393;      // word: ENVIRONMENT's value offset
inline constexpr std::uint16_t kValueLength = 395;     // word: ENVIRONMENT's value length
inline constexpr std::uint16_t kResetVector = 397;     // far pointer F000:E05B
inline constexpr std::uint16_t kDataSize = 401;

inline constexpr std::uint16_t kMaxArgument = 128;     // longer text arguments are refused
inline constexpr std::uint16_t kFindName = 30;         // name field of the find record
inline constexpr std::uint16_t kFindNameSize = 13;
inline constexpr std::uint16_t kFindRecordSize = 43;  // DOS fills this much of the transfer area
}  // namespace dos1

}  // namespace fw::ext
