/*
 * Gives the DOS services one set of 16-bit codes for reporting failures; 0 is not among them
 * because it stands for success, as in Dos::finish, which clears carry on 0 and hands other values
 * to Dos::fail.
 */
#pragma once
// MS-DOS error codes, as INT 21h returns them in AX with carry set.

#include <cstdint>

namespace pc::doserr {

// Also the answer to an AH that no service group knows.
inline constexpr std::uint16_t kInvalidFunction = 1;
inline constexpr std::uint16_t kFileNotFound = 2;
inline constexpr std::uint16_t kPathNotFound = 3;
inline constexpr std::uint16_t kTooManyOpenFiles = 4;
inline constexpr std::uint16_t kAccessDenied = 5;
inline constexpr std::uint16_t kInvalidHandle = 6;
inline constexpr std::uint16_t kArenaDestroyed = 7;
inline constexpr std::uint16_t kInsufficientMemory = 8;
inline constexpr std::uint16_t kInvalidBlock = 9;
inline constexpr std::uint16_t kInvalidEnvironment = 10;
inline constexpr std::uint16_t kInvalidFormat = 11;
inline constexpr std::uint16_t kInvalidAccess = 12;
inline constexpr std::uint16_t kInvalidData = 13;
inline constexpr std::uint16_t kInvalidDrive = 15;
inline constexpr std::uint16_t kCurrentDirectory = 16;
inline constexpr std::uint16_t kNotSameDevice = 17;
// 59h puts this in class 8, not found, together with codes 2 and 3.
inline constexpr std::uint16_t kNoMoreFiles = 18;
inline constexpr std::uint16_t kSeekError = 25;
inline constexpr std::uint16_t kWriteFault = 29;
inline constexpr std::uint16_t kReadFault = 30;
inline constexpr std::uint16_t kGeneralFailure = 31;
inline constexpr std::uint16_t kSharingViolation = 32;
inline constexpr std::uint16_t kLockViolation = 33;
inline constexpr std::uint16_t kFileExists = 80;

}  // namespace pc::doserr
