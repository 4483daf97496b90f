#pragma once
// DOS's system file table (what a handle stands for) and the sharing modes, carried out on the
// host with open-file-description locks, so that they hold between openers in one machine, in two
// machines of one process and in two processes on the same directory alike.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "platform/pc/dos/path.h"

namespace pc {

// Open-mode byte of INT 21h 3Dh: bits 0-2 access, 4-6 sharing, 7 not inherited.
namespace openmode {
inline constexpr std::uint8_t kAccessMask = 0x07;
inline constexpr std::uint8_t kRead = 0;
inline constexpr std::uint8_t kWrite = 1;
inline constexpr std::uint8_t kReadWrite = 2;
inline constexpr std::uint8_t kShareMask = 0x70;
inline constexpr std::uint8_t kCompat = 0x00;
inline constexpr std::uint8_t kDenyAll = 0x10;
inline constexpr std::uint8_t kDenyWrite = 0x20;
inline constexpr std::uint8_t kDenyRead = 0x30;
inline constexpr std::uint8_t kDenyNone = 0x40;
inline constexpr std::uint8_t kNoInherit = 0x80;
constexpr bool reads(std::uint8_t m) { return (m & kAccessMask) != kWrite; }
constexpr bool writes(std::uint8_t m) { return (m & kAccessMask) != kRead; }
}  // namespace openmode

// File attribute bits.
namespace attr {
inline constexpr std::uint8_t kReadOnly = 0x01;
inline constexpr std::uint8_t kHidden = 0x02;
inline constexpr std::uint8_t kSystem = 0x04;
inline constexpr std::uint8_t kVolume = 0x08;
inline constexpr std::uint8_t kDirectory = 0x10;
inline constexpr std::uint8_t kArchive = 0x20;
}  // namespace attr

struct OpenFile {
    bool used = false;
    DosDevice device = DosDevice::none;
    int fd = -1;                 // host descriptor of a disk file
    std::uint8_t mode = 0;       // open-mode byte
    std::uint16_t refs = 0;      // handles that point here
    bool written = false;        // stamp with the DOS date and time at close
    bool new_entry = false;      // this opening made the directory entry; the first commit commits it
    bool commit_writes = false;  // 6Ch's commit flag: every write is committed before it returns
    std::optional<std::uint32_t> stamp;  // time (low word) and date (high word) set through 57h
    std::string dos_name;
    std::filesystem::path host;
};

// What DOS has just done to a host file, told to a disk watcher (Dos::watch_disk), so that a test
// can replay the disk's history up to any point and see what a power cut there would leave.
// Writes that no commit has reached may be lost; a commit puts the file's bytes on the disk, and
// the first commit of a file made by that opening puts its directory entry there too. Deletes and
// renames are not committed.
struct DiskEvent {
    enum class Kind : std::uint8_t { create, write, resize, commit, remove, rename };
    Kind kind = Kind::write;
    std::filesystem::path host;           // the file (rename: the old name)
    std::uint64_t offset = 0;             // write: where; resize: the new size
    std::span<const std::uint8_t> bytes;  // write: what reached the file
    std::filesystem::path to;             // rename: the new name
    bool directory = false;               // commit: the directory entry was committed too
};
using DiskWatcher = std::function<void(const DiskEvent&)>;

namespace share {
// Takes the locks that stand for one opening with `mode` on `fd`: 0, or 32 when an opening of
// anyone else refuses it (or it refuses one of theirs). The locks go with the descriptor.
std::uint16_t acquire(int fd, std::uint8_t mode);
// Whether anybody has the host file open through DOS.
bool in_use(const std::filesystem::path& host);
// Record locks of INT 21h 5Ch on the file's own bytes: 0 or 33.
std::uint16_t lock_region(int fd, std::uint32_t offset, std::uint32_t length, bool lock);
}  // namespace share

// DOS packed date and time of a host time stamp (local time, 1980 at the earliest), and back.
std::uint32_t dos_stamp(std::filesystem::file_time_type t);
std::optional<std::filesystem::file_time_type> host_time(std::uint16_t time, std::uint16_t date);

}  // namespace pc
