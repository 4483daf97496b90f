#pragma once
// Drive C: as a host directory. DOS names are 8.3 and case-insensitive; host entries are matched
// without regard to case, and host names that are no valid 8.3 name do not exist for DOS.
// Every path stays inside the directory: ".." above the root, another drive, and symbolic links
// that lead out of it are "path not found", and nothing outside is ever looked at or touched.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pc {

enum class DosDevice { none, con, nul, prn, aux };

// An 8.3 name in the 11-character form of a directory entry: name and extension blank-padded.
using FcbName = std::array<char, 11>;

std::string dos_upper(std::string_view s);
// "NAME.EXT" with 1-8 name and 0-3 extension characters, none of them forbidden; `wildcards`
// lets * and ? through.
bool valid_83(std::string_view name, bool wildcards = false);
// A valid 8.3 name (or pattern) in directory-entry form; a * fills the rest of its part with ?.
FcbName fcb_name(std::string_view name);
bool fcb_match(const FcbName& pattern, const FcbName& name);
// The device a file name stands for in any directory: CON, NUL, PRN, LPT1, AUX, with any extension.
DosDevice device_name(std::string_view name);

class DriveC {
public:
    explicit DriveC(std::filesystem::path root);

    struct Resolved {
        std::uint16_t error = 0;             // 0, or the DOS error (3 path not found)
        DosDevice device = DosDevice::none;  // the name is a device
        std::filesystem::path host;          // the host entry, or where a new one goes (upper case)
        std::filesystem::path host_dir;      // the host directory that holds it
        std::string dos;                     // the full DOS path without drive, as "\DIR\NAME.EXT"
        std::string name;                    // the last component, upper case ("" for the root)
        bool exists = false;
        bool is_dir = false;
    };

    // Resolves a DOS path ("C:\X", "\X", "X", either slash) against the current directory `cwd`
    // (components without a leading backslash, "" for the root). With `wildcards` the last
    // component may be a search pattern, which is not looked up.
    Resolved resolve(std::string_view dos_path, std::string_view cwd, bool wildcards = false) const;

    const std::filesystem::path& root() const { return root_; }
    // Whether `p` stays inside the root when links are followed.
    bool contained(const std::filesystem::path& p) const;

private:
    // The host entry in `dir` whose name matches `name` without regard to case.
    std::optional<std::filesystem::path> lookup(const std::filesystem::path& dir, std::string_view name) const;
    std::filesystem::path root_;
    std::filesystem::path canonical_root_;
};

}  // namespace pc
