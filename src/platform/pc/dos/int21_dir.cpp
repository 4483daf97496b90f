// Drives and directories. There is one drive, C: (number 2, or 3 where 0 means the current one).
//   0Eh select drive DL (only C: is there; AL = the number of drives), 19h current drive in AL
//   36h free space of drive DL: AX sectors per cluster, BX free clusters, CX bytes per sector,
//       DX clusters; AX=FFFFh for a drive that is not there
//   39h make, 3Ah remove, 3Bh change directory DS:DX; 47h current directory of drive DL into the
//       64 bytes at DS:SI, without drive and leading backslash
// Errors: 3 path not found, 5 exists, not empty or the root, 16 the current directory, 15 no such drive.

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>

#include "platform/pc/dos/dos.h"
#include "platform/pc/dos/errors.h"

namespace pc {

namespace {
constexpr std::uint8_t kDriveC = 2;      // 0-based
constexpr std::uint8_t kDefault = 0;     // 1-based numbering: 0 the current drive
constexpr std::uint8_t kDriveC1 = 3;     // 1-based
constexpr std::uint8_t kDrives = 3;
constexpr std::size_t kPathMax = 128;
constexpr std::size_t kCwdMax = 63;
constexpr std::uint16_t kSectorBytes = 512;
constexpr std::uint16_t kClusterSectors = 64;
}  // namespace

void Dos::directory_services(Regs& r) {
    Memory& mem = m_.mem();
    std::uint16_t error = 0;
    switch (r.ax.h()) {
        case 0x0E:
            r.ax.set_l(kDrives);
            return;
        case 0x19:
            r.ax.set_l(kDriveC);
            return;
        case 0x36: {
            struct statvfs vfs{};
            if ((r.dx.l() != kDefault && r.dx.l() != kDriveC1) || ::statvfs(drive_.root().c_str(), &vfs) != 0) {
                r.ax.x = 0xFFFF;
                return;
            }
            const std::uint64_t cluster = std::uint64_t(kSectorBytes) * kClusterSectors;
            auto clusters = [&](std::uint64_t blocks) {
                return std::uint16_t(std::min<std::uint64_t>(blocks * vfs.f_frsize / cluster, 0xFFFF));
            };
            r.ax.x = kClusterSectors;
            r.bx.x = clusters(vfs.f_bavail);
            r.cx.x = kSectorBytes;
            r.dx.x = clusters(vfs.f_blocks);
            return;
        }
        case 0x47: {
            if (r.dx.l() != kDefault && r.dx.l() != kDriveC1) {
                fail(r, doserr::kInvalidDrive);
                return;
            }
            const FarPtr out{r.ds, r.si};
            mem.write_string(out, cwd_.substr(0, kCwdMax));
            mem.write8(out + std::uint16_t(std::min(cwd_.size(), kCwdMax)), 0);
            r.ax.x = 0x0100;
            r.ok();
            return;
        }
        default:
            break;
    }

    const auto p = drive_.resolve(mem.read_asciiz(FarPtr{r.ds, r.dx.x}, kPathMax), cwd_);
    switch (r.ax.h()) {
        case 0x39:
            if (p.error) error = p.error;
            else if (p.device != DosDevice::none || p.name.empty() || p.exists) error = doserr::kAccessDenied;
            else if (::mkdir(p.host.c_str(), 0777) != 0) error = errno == ENOENT ? doserr::kPathNotFound : doserr::kAccessDenied;
            break;
        case 0x3A:
            if (p.error || p.device != DosDevice::none || !p.exists || !p.is_dir) error = doserr::kPathNotFound;
            else if (p.name.empty()) error = doserr::kAccessDenied;
            else if (p.dos == "\\" + cwd_) error = doserr::kCurrentDirectory;
            else if (::rmdir(p.host.c_str()) != 0) error = doserr::kAccessDenied;
            break;
        case 0x3B:
            if (p.error || p.device != DosDevice::none || !p.exists || !p.is_dir) error = doserr::kPathNotFound;
            else cwd_ = p.dos.substr(1);
            break;
        default:
            error = doserr::kInvalidFunction;
            break;
    }
    finish(r, error);
}

}  // namespace pc
