// Files by name and by handle.
//   3Ch create (CX attributes), 5Bh create new (80 when it exists), 3Dh open (AL mode: access in
//   bits 0-2, sharing in 4-6, 80h not inherited), 41h delete, 43h get/set attributes (AL=0/1, CX),
//   56h rename DS:DX to ES:DI; 5Ah create a file of a new name in the directory DS:DX (which
//   ends in a backslash or is empty, with 13 bytes free behind it for the name); all names at
//   DS:DX. 6Ch extended open: BL open mode, BH bit 6 commit every write, CX attributes, DL action
//   (low nibble 0 fail, 1 open, 2 replace when the file exists; high nibble 0 fail, 1 create when
//   it does not), name at DS:SI; CX gives 1 opened, 2 created, 3 replaced.
//   3Eh close, 3Fh read / 40h write CX bytes at DS:DX (40h with CX=0 cuts the file at the
//   position), 42h seek (AL origin, CX:DX distance; DX:AX the new position), 44h IOCTL (00h device
//   information, 01h set it, 06h/07h status, 08h/09h/0Ah drive and handle questions), 45h/46h
//   duplicate, 57h get/set time and date (AL=0/1, CX time, DX date; set takes effect at close),
//   5Ch lock/unlock CX:DX for SI:DI bytes, 68h commit: the host file's bytes go to the disk
//   (fsync), and for a file that this opening made, its directory entry too.
// A handle is an entry of the program's handle table (PSP:34h), which points into the system file
// table. Disk files are host descriptors; sharing (sharing.cpp) is checked before anything about
// the file changes, so a refused create truncates nothing. Devices CON, NUL, AUX and PRN/LPT1
// (the printer) open in any directory under their name with any extension.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/pc/devices/printer.h"
#include "platform/pc/dos/dos.h"
#include "platform/pc/dos/errors.h"
#include "platform/pc/dos/psp.h"

namespace pc {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kNameMax = 128;
constexpr std::uint8_t kDriveC = 2;  // 0-based, for IOCTL device words

// Host errors without a case of their own, such as EACCES, EROFS or ENOSPC, all reach the program
// as access denied.
std::uint16_t from_errno(int e) {
    switch (e) {
        case ENOENT: return doserr::kFileNotFound;
        case ENOTDIR: return doserr::kPathNotFound;
        case EMFILE: case ENFILE: return doserr::kTooManyOpenFiles;
        case EEXIST: return doserr::kFileExists;
        default: return doserr::kAccessDenied;
    }
}

DiskEvent disk_event(DiskEvent::Kind kind, const fs::path& host, std::uint64_t offset = 0,
                     std::span<const std::uint8_t> bytes = {}) {
    DiskEvent e;
    e.kind = kind;
    e.host = host;
    e.offset = offset;
    e.bytes = bytes;
    return e;
}

// IOCTL 4400h device information words.
std::uint16_t device_info(DosDevice d) {
    switch (d) {
        case DosDevice::con: return 0x80D3;  // device, console in and out, special, not EOF
        case DosDevice::nul: return 0x80C4;  // device, NUL, not EOF
        case DosDevice::aux: return 0x80C0;
        case DosDevice::prn: return 0xA0C0;  // device, output until busy
        case DosDevice::none: break;
    }
    return 0;
}

}  // namespace

// The pointer is read from the PSP on every call and not cached, so a program that puts its handle
// table elsewhere in its memory is followed at once.
FarPtr Dos::jft(std::uint16_t psp) const { return m_.mem().read_far(FarPtr{psp, psp::kJftPointer}); }

// The size word lies in the program's own memory and may hold anything. Capped at 255, it allows
// handles 0 to 254; a stored 300 counts as 255.
std::uint16_t Dos::jft_size(std::uint16_t psp) const {
    return std::min<std::uint16_t>(m_.mem().read16(FarPtr{psp, psp::kJftSize}), 255);
}

// Turns a handle into its system file table entry in two steps, both checked because the table
// byte comes from program memory: the handle must lie inside the table, and the byte must name an
// entry in use. Otherwise the result is null. The pointer leads into sft_, so it must not be used
// after the entry is released.
OpenFile* Dos::file_of(std::uint16_t handle) {
    if (handle >= jft_size(current_psp_)) return nullptr;
    const std::uint8_t s = m_.mem().read8(jft(current_psp_) + handle);
    if (s >= sft_.size() || !sft_[s].used) return nullptr;
    return &sft_[s];
}

// Gives the lowest closed handle, which DOS programs count on when they close a standard handle
// and duplicate another into its place. Nothing is reserved: the caller has to write the slot
// before anyone searches again.
std::optional<std::uint16_t> Dos::free_handle() const {
    const FarPtr t = jft(current_psp_);
    for (std::uint16_t h = 0; h < jft_size(current_psp_); ++h)
        if (m_.mem().read8(t + h) == psp::kClosed) return h;
    return std::nullopt;
}

// Like free_handle, this only finds a place; the entry counts as taken once an OpenFile with used
// set is stored there.
std::optional<std::size_t> Dos::free_sft() const {
    for (std::size_t i = 0; i < sft_.size(); ++i)
        if (!sft_[i].used) return i;
    return std::nullopt;
}

// Works on the table of the PSP it is given, which need not be the current one. The handle is not
// checked against the table size here, so callers must pass one that lies inside it.
void Dos::close_handle(std::uint16_t psp, std::uint16_t handle) {
    const FarPtr slot = jft(psp) + handle;
    const std::uint8_t s = m_.mem().read8(slot);
    if (s == psp::kClosed) return;
    // The slot is cleared before the entry is looked at, so a byte that names no used entry is
    // dropped without touching any count.
    m_.mem().write8(slot, psp::kClosed);
    if (s >= sft_.size() || !sft_[s].used) return;
    // Duplicated handles share one entry; the host file closes with the last of them. With two
    // handles the first close takes refs from 2 to 1 and the file stays open.
    if (--sft_[s].refs == 0) release_sft(s);
}

void Dos::release_sft(std::size_t index) {
    constexpr std::size_t kStandard = 3;  // CON, AUX, PRN stay open
    OpenFile& f = sft_[index];
    if (index < kStandard) {
        // The count has just reached zero, but the entry stays in use for later openings of the
        // program's handles, so it gets one reference back.
        f.refs = 1;
        return;
    }
    if (f.fd >= 0) {
        std::optional<std::uint32_t> stamp = f.stamp;
        // A time set through 57h wins. Without one, a file that was written or created gets the
        // machine's own time from now(), which may differ from the host's; a file only read keeps
        // its time.
        if (!stamp && f.written) {
            const CivilTime t = now();
            // Packs the time as 5 bits of hours, 6 of minutes and 5 of two-second steps: 13:45:30
            // gives 26624 + 1440 + 15 = 6DAFh. An odd second is rounded down.
            const auto time = std::uint16_t((t.hour << 11) | (t.minute << 5) | (t.second / 2));
            // Packs the date as years since 1980, month and day: 15 March 1995 gives 7680 + 96 +
            // 15 = 1E6Fh.
            const auto date = std::uint16_t(((t.year - 1980) << 9) | (t.month << 5) | t.day);
            stamp = std::uint32_t(date) << 16 | time;
        }
        if (stamp) {
            // The low word is the time and the high word the date, as 57h stores them. A pair with
            // no host equivalent, or a host that refuses the change, leaves the file's time alone
            // and does not stop the close.
            if (const auto when = host_time(std::uint16_t(*stamp), std::uint16_t(*stamp >> 16))) {
                std::error_code ec;
                fs::last_write_time(f.host, *when, ec);
            }
        }
        ::close(f.fd);
    }
    if (f.device == DosDevice::prn) m_.printer().close();
    // Storing a fresh OpenFile clears used along with everything else, which is what makes the
    // entry available to free_sft again.
    f = OpenFile{};
}

// Derives DOS attributes from the host's mode bits. A directory gets the directory bit alone;
// anything else is archive, plus read-only when its owner may not write, so mode 0644 gives
// archive and 0444 gives archive with read-only. The result is empty when the host cannot find or
// examine the path.
std::optional<std::uint8_t> Dos::host_attributes(const fs::path& p) const {
    struct stat st{};
    if (::stat(p.c_str(), &st) != 0) return std::nullopt;
    if (S_ISDIR(st.st_mode)) return attr::kDirectory;
    return std::uint8_t(attr::kArchive | ((st.st_mode & S_IWUSR) ? 0 : attr::kReadOnly));
}

// Opens or creates a file or device for the current program. It returns 0 with the new handle, or
// a DOS error with handle unchanged. The entry is built in a local OpenFile and enters the tables
// at the very end, so an early return has no table entry to undo; after the host open it has only
// the descriptor to close.
std::uint16_t Dos::open_file(const std::string& dos_path, std::uint8_t mode, bool create, bool must_be_new,
                             std::uint8_t attributes, std::uint16_t& handle) {
    using namespace openmode;
    // The mode is judged before the name, so an impossible access or sharing value is reported
    // even when the file does not exist.
    if ((mode & kAccessMask) > kReadWrite || (mode & kShareMask) > kDenyNone) return doserr::kInvalidAccess;
    const auto r = drive_.resolve(dos_path, cwd_);
    if (r.error) return r.error;
    const auto slot = free_handle();
    const auto index = free_sft();
    // An opening needs both a handle slot and a system file table entry. Testing for them before
    // the host is touched keeps a full table from leaving a newly created file behind.
    if (!slot || !index) return doserr::kTooManyOpenFiles;

    OpenFile f;
    f.used = true;
    f.mode = mode;
    f.refs = 1;
    f.dos_name = r.dos;
    f.host = r.host;
    if (r.device != DosDevice::none) {
        // The printer is opened here and closed by release_sft when the last handle to this entry
        // goes.
        if (r.device == DosDevice::prn && !m_.printer().open()) return doserr::kAccessDenied;
        f.device = r.device;
    } else {
        if (r.name.empty() || r.is_dir) return doserr::kAccessDenied;
        // A missing file has no attributes, and so does one whose examination fails; neither
        // counts as read-only.
        const auto attributes_now = r.exists ? host_attributes(r.host) : std::nullopt;
        const bool read_only = attributes_now && (*attributes_now & attr::kReadOnly);
        if (create) {
            // This test comes before the read-only one, so create new on an existing read-only
            // file reports that it exists and not that access is denied.
            if (r.exists && must_be_new) return doserr::kFileExists;
            if (read_only) return doserr::kAccessDenied;
        } else {
            if (!r.exists) return doserr::kFileNotFound;
            if (writes(mode) && read_only) return doserr::kAccessDenied;
        }
        // Read access on the host always: the sharing locks need it; DOS access is checked here.
        // Without waiting: a host FIFO or device under C: must not hang the machine.
        int flags = O_CLOEXEC | O_NONBLOCK | (read_only ? O_RDONLY : O_RDWR);
        // There is no O_TRUNC, because the old contents must survive until sharing has been
        // granted. O_EXCL makes the host refuse a file that appeared after the lookup; EEXIST then
        // becomes kFileExists, the answer temporary_file waits for before it tries another name.
        if (create) flags |= O_CREAT | (must_be_new ? O_EXCL : 0);
        const int fd = ::open(r.host.c_str(), flags, 0666);
        if (fd < 0) return from_errno(errno);
        struct stat st{};
        // The open descriptor is examined, not the path, so the answer is about the very file that
        // was opened even if the name has changed hands meanwhile.
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            return doserr::kAccessDenied;  // only plain files are DOS files
        }
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        // From here on a refusal has to close the descriptor, since no table entry owns it yet.
        if (const auto refused = share::acquire(fd, mode)) {
            ::close(fd);
            return refused;
        }
        if (create) {
            // Sharing is granted, so the old contents may go. A file that did not exist at the
            // lookup is not cut.
            if (r.exists && ::ftruncate(fd, 0) != 0) {
                ::close(fd);
                return doserr::kAccessDenied;
            }
            // The permissions change after the host open, and an open descriptor keeps its access,
            // so the creating program can still write the file it has just made read-only.
            if (attributes & attr::kReadOnly) ::fchmod(fd, 0444);
            // Creation counts as writing: the file gets a time stamp at close even if no byte
            // follows.
            f.written = true;
            // Remembered for commit, which must also sync the directory while the new name may not
            // be on disk.
            f.new_entry = !r.exists;
            tell(disk_event(DiskEvent::Kind::create, r.host));
        }
        f.fd = fd;
    }
    // The entry is stored before the handle byte that names it; together the two writes make the
    // handle usable.
    sft_[*index] = std::move(f);
    m_.mem().write8(jft(current_psp_) + *slot, std::uint8_t(*index));
    handle = *slot;
    return 0;
}

void Dos::file_services(Regs& r) {
    Memory& mem = m_.mem();
    // These two leave before the name is read: 6Ch has its name at DS:SI, and 5Ah reads a shorter
    // one to keep room for what it appends. Both set the result registers themselves.
    if (r.ax.h() == 0x6C) return extended_open(r);
    if (r.ax.h() == 0x5A) return temporary_file(r);
    const std::string name = mem.read_asciiz(FarPtr{r.ds, r.dx.x}, kNameMax);
    std::uint16_t handle = 0;
    std::uint16_t error = 0;
    switch (r.ax.h()) {
        case 0x3C:
        case 0x5B:
            if (r.cx.x & (attr::kVolume | attr::kDirectory)) {
                error = doserr::kAccessDenied;
                break;
            }
            error = open_file(name, openmode::kReadWrite | openmode::kCompat, true, r.ax.h() == 0x5B,
                              std::uint8_t(r.cx.x), handle);
            // AX takes the handle on success alone; otherwise finish below is given the error.
            if (!error) r.ax.x = handle;
            break;
        case 0x3D:
            error = open_file(name, r.ax.l(), false, false, 0, handle);
            if (!error) r.ax.x = handle;
            break;
        case 0x41: {
            const auto p = drive_.resolve(name, cwd_);
            // The order of the tests decides which error the program sees. The host's unlink is
            // reached after the name, device, existence, attribute and sharing tests have passed,
            // and the removal is announced once it has succeeded.
            if (p.error) error = p.error;
            else if (p.device != DosDevice::none || p.name.empty()) error = doserr::kAccessDenied;
            else if (!p.exists) error = doserr::kFileNotFound;
            else if (p.is_dir || (*host_attributes(p.host) & attr::kReadOnly)) error = doserr::kAccessDenied;
            else if (share::in_use(p.host)) error = doserr::kSharingViolation;
            else if (::unlink(p.host.c_str()) != 0) error = from_errno(errno);
            else tell(disk_event(DiskEvent::Kind::remove, p.host));
            break;
        }
        case 0x43: {
            const auto p = drive_.resolve(name, cwd_);
            if (p.error) error = p.error;
            else if (p.device != DosDevice::none) error = r.ax.l() == 0 ? 0 : doserr::kAccessDenied;
            else if (!p.exists || p.name.empty()) error = doserr::kFileNotFound;
            // A device asked for its attributes arrives here without an error and leaves with CX
            // unchanged.
            if (error || p.device != DosDevice::none) break;
            const std::uint8_t now_attr = host_attributes(p.host).value_or(0);
            if (r.ax.l() == 0) {
                r.cx.x = now_attr;
            } else if (r.ax.l() == 1) {
                if ((r.cx.x & (attr::kVolume | attr::kDirectory)) || p.is_dir) {
                    error = doserr::kAccessDenied;
                    break;
                }
                // Read-only is the host's write permission; hidden, system and archive are not kept.
                std::error_code ec;
                // Setting read-only takes write permission from everyone, but clearing it gives it
                // back to the owner alone, the one bit host_attributes looks at. Mode 0666 thus
                // becomes 0444 and then 0644.
                if (r.cx.x & attr::kReadOnly) {
                    fs::permissions(p.host, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                                    fs::perm_options::remove, ec);
                } else {
                    fs::permissions(p.host, fs::perms::owner_write, fs::perm_options::add, ec);
                }
                if (ec) error = doserr::kAccessDenied;
            } else {
                error = doserr::kInvalidFunction;
            }
            break;
        }
        case 0x56: {
            const auto from = drive_.resolve(name, cwd_);
            const auto to = drive_.resolve(mem.read_asciiz(FarPtr{r.es, r.di}, kNameMax), cwd_);
            // When both names are bad, the source's error is reported. An existing target is
            // refused unless it is the same host file as the source, which lets a file be renamed
            // onto itself. Directories can change their name but not their parent, and a file in
            // use stays where it is.
            if (from.error || to.error) error = from.error ? from.error : to.error;
            else if (from.device != DosDevice::none || to.device != DosDevice::none) error = doserr::kAccessDenied;
            else if (!from.exists || from.name.empty()) error = doserr::kFileNotFound;
            else if (to.name.empty() || (to.exists && to.host != from.host)) error = doserr::kAccessDenied;
            else if (from.is_dir && to.host_dir != from.host_dir) error = doserr::kAccessDenied;
            else if (!from.is_dir && share::in_use(from.host)) error = doserr::kSharingViolation;
            else if (::rename(from.host.c_str(), (to.host_dir / to.name).c_str()) != 0) error = from_errno(errno);
            else {
                // The event carries the old path in host and the new one in to.
                DiskEvent e = disk_event(DiskEvent::Kind::rename, from.host);
                e.to = to.host_dir / to.name;
                tell(e);
            }
            break;
        }
        default:
            error = doserr::kInvalidFunction;
            break;
    }
    finish(r, error);
}

// Serves the calls that take a handle in BX. The handle is resolved once for all of them, so a bad
// one is reported before the function number is looked at, and the cases can rely on f and on BX
// lying inside the handle table.
void Dos::handle_services(Regs& r) {
    Memory& mem = m_.mem();
    OpenFile* f = file_of(r.bx.x);
    if (!f) {
        fail(r, doserr::kInvalidHandle);
        return;
    }
    std::uint16_t error = 0;
    switch (r.ax.h()) {
        case 0x3E:
            close_handle(current_psp_, r.bx.x);
            break;
        case 0x3F: {
            // DOS access is enforced here because the host descriptor is usually open for both
            // reading and writing, whatever the program asked for.
            if (!openmode::reads(f->mode)) {
                error = doserr::kAccessDenied;
                break;
            }
            std::vector<std::uint8_t> buf(r.cx.x);
            std::size_t n = 0;
            if (f->device == DosDevice::con) {
                n = con_read(buf);
            } else if (f->fd >= 0) {
                // A short read is no error: with 100 bytes left and CX=512, AX becomes 100, and at
                // the end of the file it becomes 0. Devices other than CON have no descriptor and
                // also give 0.
                const ssize_t got = ::read(f->fd, buf.data(), buf.size());
                if (got < 0) {
                    error = doserr::kReadFault;
                    break;
                }
                n = std::size_t(got);
            }
            mem.write_block(FarPtr{r.ds, r.dx.x}, std::span(buf.data(), n));
            r.ax.x = std::uint16_t(n);
            break;
        }
        case 0x40: {
            if (!openmode::writes(f->mode)) {
                error = doserr::kAccessDenied;
                break;
            }
            const auto bytes = mem.bytes(FarPtr{r.ds, r.dx.x}, r.cx.x);
            // Starts as the full count, so a device that neither branch below handles, such as
            // NUL, swallows the data and reports all of it written.
            std::size_t n = bytes.size();
            if (f->device == DosDevice::con) {
                con_write(bytes);
            } else if (f->device == DosDevice::prn) {
                if (!m_.printer().write(bytes)) error = doserr::kWriteFault;
            } else if (f->fd >= 0) {
                // The position is taken before the write moves it, because the event needs the
                // offset at which the bytes begin.
                const off_t at = ::lseek(f->fd, 0, SEEK_CUR);
                // Cutting at the position can also lengthen: at position 1000 in a file of 400
                // bytes, the host extends it to 1000.
                if (bytes.empty()) {
                    if (at < 0 || ::ftruncate(f->fd, at) != 0) error = doserr::kAccessDenied;
                    else tell(disk_event(DiskEvent::Kind::resize, f->host, std::uint64_t(at)));
                } else {
                    const ssize_t put = ::write(f->fd, bytes.data(), bytes.size());
                    if (put < 0) {
                        error = doserr::kWriteFault;
                        break;
                    }
                    n = std::size_t(put);  // a full disk writes less and says so only in AX
                    tell(disk_event(DiskEvent::Kind::write, f->host, std::uint64_t(at), std::span(bytes.data(), n)));
                }
                f->written = true;
                // For a file opened with the commit bit of 6Ch, the write succeeds only if its
                // commit does; a failed commit leaves AX without a count.
                if (!error && f->commit_writes) error = commit(*f);
            }
            if (!error) r.ax.x = std::uint16_t(n);
            break;
        }
        case 0x42: {
            if (r.ax.l() > 2) {
                error = doserr::kInvalidFunction;
                break;
            }
            if (f->fd < 0) {
                // Devices have no position; a seek on them succeeds and answers 0.
                r.ax.x = r.dx.x = 0;
                break;
            }
            // The distance is signed: CX:DX = FFFF:FFF6 is -10, so with origin 2 in a file of 100
            // bytes the new position is 90.
            const auto distance = std::int32_t(std::uint32_t(r.cx.x) << 16 | r.dx.x);
            const int whence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
            const off_t base = r.ax.l() == 0 ? 0 : ::lseek(f->fd, 0, whence[r.ax.l()]);
            const off_t to = base + distance;
            // The position must be at least 0 and fit the 32 bits of DX:AX. Going past the end is
            // allowed and does not lengthen the file by itself.
            if (base < 0 || to < 0 || to > 0xFFFFFFFF || ::lseek(f->fd, to, SEEK_SET) < 0) {
                error = doserr::kSeekError;
                break;
            }
            r.ax.x = std::uint16_t(to);
            r.dx.x = std::uint16_t(to >> 16);
            break;
        }
        case 0x44:
            switch (r.ax.l()) {
                case 0x00:
                    // For a disk file the low bits hold the drive and 40h means not yet written: a
                    // file just opened on C: gives 0042h, and 0002h after a write. A created file
                    // gives 0002h from the start, because open_file marks it written.
                    r.dx.x = f->device != DosDevice::none ? device_info(f->device)
                                                          : std::uint16_t(kDriveC | (f->written ? 0 : 0x40));
                    r.ax.x = r.dx.x;
                    break;
                case 0x01:
                    if (f->device == DosDevice::none || r.dx.h() != 0) error = doserr::kInvalidFunction;
                    break;
                case 0x06: {
                    bool ready = true;
                    if (f->fd >= 0) {
                        struct stat st{};
                        // A file is ready while its position lies before its end; at the end, or
                        // when its size cannot be had, AL becomes 0.
                        ready = ::fstat(f->fd, &st) == 0 && ::lseek(f->fd, 0, SEEK_CUR) < st.st_size;
                    }
                    r.ax.set_l(ready ? 0xFF : 0x00);
                    break;
                }
                case 0x07: r.ax.set_l(0xFF); break;
                case 0x0A: r.dx.x = 0; break;  // local
                default: error = doserr::kInvalidFunction; break;
            }
            break;
        case 0x45: {
            const auto slot = free_handle();
            if (!slot) {
                error = doserr::kTooManyOpenFiles;
                break;
            }
            // The new slot gets the same system file table number, so both handles share one
            // position, mode and pending time stamp, and the raised count keeps the file open
            // until both are closed.
            const std::uint8_t s = mem.read8(jft(current_psp_) + r.bx.x);
            mem.write8(jft(current_psp_) + *slot, s);
            ++f->refs;
            r.ax.x = *slot;
            break;
        }
        case 0x46: {
            // The target may be closed or open but must lie inside the table, since close_handle
            // does not check that.
            if (r.cx.x >= jft_size(current_psp_)) {
                error = doserr::kInvalidHandle;
                break;
            }
            if (r.cx.x == r.bx.x) break;
            const std::uint8_t s = mem.read8(jft(current_psp_) + r.bx.x);
            // The source's count goes up before the target is closed. If both already name the
            // same entry, it runs from 2 to 3 and back to 2, and never comes near release.
            ++f->refs;
            close_handle(current_psp_, r.cx.x);
            mem.write8(jft(current_psp_) + r.cx.x, s);
            break;
        }
        case 0x57:
            if (f->fd < 0) {
                error = doserr::kInvalidFunction;
            } else if (r.ax.l() == 0) {
                std::uint32_t stamp = 0;
                // A time set earlier in this opening is not on the host until close, so it is
                // answered from the entry; otherwise the host file's own time is converted.
                if (f->stamp) {
                    stamp = *f->stamp;
                } else {
                    std::error_code ec;
                    stamp = dos_stamp(fs::last_write_time(f->host, ec));
                }
                r.cx.x = std::uint16_t(stamp);
                r.dx.x = std::uint16_t(stamp >> 16);
            } else if (r.ax.l() == 1) {
                // The conversion serves as the validity test: a time or date it cannot convert is
                // refused and the earlier stamp stays.
                if (!host_time(r.cx.x, r.dx.x)) error = doserr::kInvalidData;
                else f->stamp = std::uint32_t(r.dx.x) << 16 | r.cx.x;
            } else {
                error = doserr::kInvalidFunction;
            }
            break;
        case 0x5C:
            if (f->fd < 0 || r.ax.l() > 1) {
                error = doserr::kInvalidFunction;
                break;
            }
            // Offset and length are 32-bit values with the high word first, so CX=1, DX=0 begins
            // at byte 65536. AL=0 locks, AL=1 unlocks.
            error = share::lock_region(f->fd, std::uint32_t(r.cx.x) << 16 | r.dx.x,
                                       std::uint32_t(r.si) << 16 | r.di, r.ax.l() == 0);
            break;
        case 0x68:
            error = commit(*f);
            break;
        default:
            error = doserr::kInvalidFunction;
            break;
    }
    finish(r, error);
}

// Forces a file's data to disk, for 68h and after each write to a file opened with the commit bit.
// Entries without a host file have nothing to flush and succeed.
std::uint16_t Dos::commit(OpenFile& f) {
    if (f.fd < 0) return 0;
    if (::fsync(f.fd) != 0) return doserr::kWriteFault;
    const bool directory = f.new_entry;
    if (directory) {
        // Syncing a file does not promise that its name survives a crash; for a new file the
        // directory holding the name needs a sync of its own.
        const int dir = ::open(f.host.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const bool synced = dir >= 0 && ::fsync(dir) == 0;
        if (dir >= 0) ::close(dir);
        if (!synced) return doserr::kWriteFault;
        // Cleared only after the directory sync has worked, so a failed one is tried again at the
        // next commit and later commits skip it.
        f.new_entry = false;
    }
    DiskEvent e = disk_event(DiskEvent::Kind::commit, f.host);
    e.directory = directory;
    tell(e);
    return 0;
}

// Turns the action byte and the file's existence into the create and must-be-new arguments of
// open_file, then tells the program in CX which of the three happened.
void Dos::extended_open(Regs& r) {
    const std::string name = m_.mem().read_asciiz(FarPtr{r.ds, r.si}, kNameMax);
    const std::uint8_t mode = r.bx.l();
    const bool commit_writes = r.bx.x & 0x4000;
    // Each half of DL is an answer to one question: 12h means replace the file if it exists and
    // create it if it does not.
    const int if_exists = r.dx.l() & 0x0F;
    const int if_missing = r.dx.l() >> 4;
    if (r.ax.l() != 0 || if_exists > 2 || if_missing > 1 || r.dx.h() != 0) return fail(r, doserr::kInvalidFunction);
    if (r.cx.x & (attr::kVolume | attr::kDirectory)) return fail(r, doserr::kAccessDenied);
    const auto p = drive_.resolve(name, cwd_);
    if (p.error) return fail(r, p.error);
    // A device counts as existing and cannot be replaced, so a successful open of one reports 1 in
    // CX even when the action asks for replacement.
    const bool exists = p.exists || p.device != DosDevice::none;
    if (exists && if_exists == 0) return fail(r, doserr::kFileExists);
    if (!exists && if_missing == 0) return fail(r, doserr::kFileNotFound);
    const bool create = !exists || (if_exists == 2 && p.device == DosDevice::none);
    std::uint16_t handle = 0;
    // A file that was missing is created as must-be-new, so one that appears between this lookup
    // and the open is refused and not emptied.
    if (const auto e = open_file(name, mode, create, !exists, std::uint8_t(r.cx.x), handle)) return fail(r, e);
    // The handle was filled a moment ago by open_file, so file_of cannot return null here.
    file_of(handle)->commit_writes = commit_writes;
    r.ax.x = handle;
    r.cx.x = !exists ? 2 : create ? 3 : 1;
    r.ok();
}

// Makes up names and lets open_file claim each one as a new file, so testing for the name and
// taking it are a single step on the host.
void Dos::temporary_file(Regs& r) {
    constexpr std::uint32_t kTries = 64;
    Memory& mem = m_.mem();
    const FarPtr where{r.ds, r.dx.x};
    // At most 115 characters are read, which leaves 13 of the name limit for the separator, eight
    // digits and the terminator.
    const std::string dir = mem.read_asciiz(where, kNameMax - 13);
    // After a colon no backslash is added, because it would turn a name relative to the drive's
    // current directory into one in the root. An empty directory likewise stays empty and means
    // the current one.
    const bool needs_separator = !dir.empty() && dir.back() != '\\' && dir.back() != '/' && dir.back() != ':';
    const std::string prefix = dir + (needs_separator ? "\\" : "");
    // Eight hex digits from the clock and a count, so that names differ from run to run as well.
    const auto seed = std::uint32_t(m_.clock().now().count()) ^ m_.clock().ticks_since_midnight();
    for (std::uint32_t i = 0; i < kTries; ++i) {
        char name[9];
        // The count goes up on each try and persists between calls, so a name that was taken is
        // not tried again in this loop. Eight digits and the terminator fill the nine bytes
        // exactly.
        std::snprintf(name, sizeof name, "%08X", seed * 2654435761u + ++temporary_names_ * 40503u);
        std::uint16_t handle = 0;
        const auto e = open_file(prefix + name, openmode::kReadWrite | openmode::kCompat, true, true,
                                 std::uint8_t(r.cx.x), handle);
        // Only a taken name is worth another try; errors such as a bad path or a full table would
        // come back every time.
        if (e == doserr::kFileExists) continue;
        if (e) return fail(r, e);
        mem.write_string(where, prefix + name);
        mem.write8(where + std::uint16_t(prefix.size() + 8), 0);
        r.ax.x = handle;
        r.ok();
        return;
    }
    fail(r, doserr::kAccessDenied);
}

}  // namespace pc
