// Sharing modes on the host, with open-file-description (OFD) locks. An OFD lock belongs to one
// open() of the file, not to a process, so the same rules hold between two handles of one
// program, two machines in one process and two processes on the same directory.
//
// Each DOS opening holds shared locks on marker bytes far beyond any file data: what it does
// (compatibility or sharing mode, reading, writing) and what it refuses to others (reading,
// writing). A new opening checks the markers of everyone else under an exclusive flock() gate
// (which needs no write access, and is also per open file description), so that two openers
// cannot both pass the check, then takes its own. Closing the descriptor drops them. Shared
// locks need a descriptor open for reading: files are opened for reading on the host whatever
// the DOS access, which DOS itself enforces. The rules are SHARE's: compatibility openings go together, but not with sharing modes;
// between sharing modes, neither side may do what the other denies.

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/pc/dos/errors.h"
#include "platform/pc/dos/files.h"

namespace pc::share {

namespace {

constexpr off_t kMarkers = off_t(1) << 62;
constexpr off_t kMarkCompat = kMarkers + 1;
constexpr off_t kMarkSharing = kMarkers + 2;
constexpr off_t kMarkReading = kMarkers + 3;
constexpr off_t kMarkWriting = kMarkers + 4;
constexpr off_t kMarkDeniesRead = kMarkers + 5;
constexpr off_t kMarkDeniesWrite = kMarkers + 6;

struct flock range(short type, off_t start, off_t length) {
    struct flock fl{};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = start;
    fl.l_len = length;
    return fl;
}

bool set(int fd, short type, off_t start) {
    struct flock fl = range(type, start, 1);
    return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

bool gate(int fd, bool close) {
    int rc;
    do rc = ::flock(fd, close ? LOCK_EX : LOCK_UN);
    while (rc != 0 && errno == EINTR);
    return rc == 0;
}

// Whether another opening holds a marker.
bool held(int fd, off_t marker) {
    struct flock fl = range(F_WRLCK, marker, 1);
    if (::fcntl(fd, F_OFD_GETLK, &fl) != 0) return false;
    return fl.l_type != F_UNLCK;
}

}  // namespace

std::uint16_t acquire(int fd, std::uint8_t mode) {
    using namespace openmode;
    const std::uint8_t sharing = mode & kShareMask;
    const bool compat = sharing == kCompat;
    const bool denies_read = sharing == kDenyAll || sharing == kDenyRead;
    const bool denies_write = sharing == kDenyAll || sharing == kDenyWrite;

    // No lock support on this file system: nothing can be shared, so nothing is refused.
    if (!gate(fd, true)) return 0;
    bool refused = false;
    if (compat) {
        refused = held(fd, kMarkSharing);
    } else {
        refused = held(fd, kMarkCompat) || (reads(mode) && held(fd, kMarkDeniesRead)) ||
                  (writes(mode) && held(fd, kMarkDeniesWrite)) || (denies_read && held(fd, kMarkReading)) ||
                  (denies_write && held(fd, kMarkWriting));
    }
    if (!refused) {
        set(fd, F_RDLCK, compat ? kMarkCompat : kMarkSharing);
        if (reads(mode)) set(fd, F_RDLCK, kMarkReading);
        if (writes(mode)) set(fd, F_RDLCK, kMarkWriting);
        if (denies_read) set(fd, F_RDLCK, kMarkDeniesRead);
        if (denies_write) set(fd, F_RDLCK, kMarkDeniesWrite);
    }
    gate(fd, false);
    return refused ? doserr::kSharingViolation : 0;
}

bool in_use(const std::filesystem::path& host) {
    const int fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    const bool used = held(fd, kMarkCompat) || held(fd, kMarkSharing);
    ::close(fd);  // an OFD lock of others stays: only this description's would go
    return used;
}

std::uint16_t lock_region(int fd, std::uint32_t offset, std::uint32_t length, bool lock) {
    if (length == 0) return 0;
    struct flock fl = range(lock ? F_WRLCK : F_UNLCK, off_t(offset), off_t(length));
    if (::fcntl(fd, F_OFD_SETLK, &fl) != 0) return doserr::kLockViolation;
    return 0;
}

}  // namespace pc::share
