/*
 * Turns DOS path strings into host paths below one directory, and holds the 8.3 name rules used
 * for that. resolve first works on the text alone: it joins the path to the current directory,
 * applies . and .., and upper-cases and checks the names given. Only then does it walk the host
 * from the root, one directory at a time, with lookup finding each entry and contained refusing
 * links that lead out.
 */
#include "platform/pc/dos/path.h"

#include <algorithm>

#include "platform/pc/dos/errors.h"

namespace pc {

namespace fs = std::filesystem;

namespace {

// The unsigned type matters: bytes from 80h up pass here, while as negative chars they would fall
// under the c <= 0x20 test.
bool forbidden(unsigned char c, bool wildcards) {
    if (c <= 0x20) return true;
    if (wildcards && (c == '*' || c == '?')) return false;
    return std::string_view("\"*+,./:;<=>?[\\]|").find(char(c)) != std::string_view::npos;
}

bool is_separator(char c) { return c == '\\' || c == '/'; }

// Empty parts are kept, so a doubled separator leaves "" between two names. resolve relies on this
// to see a trailing backslash and to refuse doubled ones.
std::vector<std::string_view> split(std::string_view s) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= s.size(); ++i) {
        if (i == s.size() || is_separator(s[i])) {
            parts.push_back(s.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

}  // namespace

std::string dos_upper(std::string_view s) {
    std::string out(s);
    for (auto& c : out)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return out;
}

bool valid_83(std::string_view name, bool wildcards) {
    // The split is at the first dot, so a second one lands in the extension and is refused there:
    // "A.B.C" has the extension "B.C".
    const auto dot = name.find('.');
    const std::string_view base = name.substr(0, dot);
    const std::string_view ext = dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
    if (base.empty() || base.size() > 8 || ext.size() > 3) return false;
    auto ok = [&](std::string_view part) {
        return std::none_of(part.begin(), part.end(), [&](char c) { return forbidden(std::uint8_t(c), wildcards); });
    };
    return ok(base) && ok(ext);
}

FcbName fcb_name(std::string_view name) {
    FcbName out;
    out.fill(' ');
    const auto dot = name.find('.');
    auto put = [&](std::string_view part, std::size_t at, std::size_t width) {
        for (std::size_t i = 0; i < part.size() && i < width; ++i) {
            if (part[i] == '*') {
                std::fill(out.begin() + long(at + i), out.begin() + long(at + width), '?');
                return;
            }
            char c = part[i];
            if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
            out[at + i] = c;
        }
    };
    put(name.substr(0, dot), 0, 8);
    if (dot != std::string_view::npos) put(name.substr(dot + 1), 8, 3);
    return out;
}

// A ? in the pattern also matches padding, so A?.TXT finds A.TXT.
bool fcb_match(const FcbName& pattern, const FcbName& name) {
    for (std::size_t i = 0; i < pattern.size(); ++i)
        if (pattern[i] != '?' && pattern[i] != name[i]) return false;
    return true;
}

DosDevice device_name(std::string_view name) {
    if (!name.empty() && name.back() == ':') name.remove_suffix(1);
    const std::string base = dos_upper(name.substr(0, name.find('.')));
    if (base == "CON") return DosDevice::con;
    if (base == "NUL") return DosDevice::nul;
    if (base == "PRN" || base == "LPT1") return DosDevice::prn;
    if (base == "AUX") return DosDevice::aux;
    return DosDevice::none;
}

DriveC::DriveC(fs::path root) {
    // Absolute at once: the host's current directory may change while the machine runs.
    std::error_code ec;
    root_ = fs::absolute(root, ec);
    // Links in the root itself are resolved here because contained compares this path with fully
    // resolved targets.
    canonical_root_ = fs::weakly_canonical(root_, ec);
}

// Tests only whether the last component of p is a link, so the directories above it must have been
// checked before, as resolve does on its way down.
bool DriveC::contained(const fs::path& p) const {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(p, ec))) return true;
    const fs::path target = fs::canonical(p, ec);
    if (ec) return false;  // a dangling link leads nowhere DOS may go
    // Whole components are compared, so with the root /srv/c a target in /srv/c2 is outside.
    auto [root_end, target_it] = std::mismatch(canonical_root_.begin(), canonical_root_.end(), target.begin(), target.end());
    return root_end == canonical_root_.end();
}

std::optional<fs::path> DriveC::lookup(const fs::path& dir, std::string_view name) const {
    const std::string want = dos_upper(name);
    std::optional<fs::path> found;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string host_name = it->path().filename().string();
        if (!valid_83(host_name) || dos_upper(host_name) != want) continue;
        // Two host names that differ only in case: the upper-case one is DOS's, else the first by name.
        if (host_name == want) return it->path();
        // Directory order is not fixed, so the smallest path is kept to give the same answer each
        // time: Readme.txt wins over readme.txt.
        if (!found || it->path() < *found) found = it->path();
    }
    return found;
}

DriveC::Resolved DriveC::resolve(std::string_view dos_path, std::string_view cwd, bool wildcards) const {
    Resolved r;
    auto fail = [&r] {
        r.error = doserr::kPathNotFound;
        return r;
    };
    std::string_view s = dos_path;
    // Only the drive is removed: "C:X" stays relative to cwd, and "C:" alone is left empty and
    // fails.
    if (s.size() >= 2 && s[1] == ':') {
        if (s[0] != 'C' && s[0] != 'c') return fail();
        s.remove_prefix(2);
    }
    if (s.empty()) return fail();

    std::vector<std::string> parts;
    if (!is_separator(s.front())) {
        for (auto p : split(cwd))
            if (!p.empty()) parts.emplace_back(p);
    } else {
        s.remove_prefix(1);
    }
    std::vector<std::string_view> given = s.empty() ? std::vector<std::string_view>{} : split(s);
    if (!given.empty() && given.back().empty()) given.pop_back();  // a trailing backslash
    for (std::size_t i = 0; i < given.size(); ++i) {
        const auto c = given[i];
        const bool last = i + 1 == given.size();
        if (c == ".") continue;
        // Works on the text before the host is consulted, so in "NOSUCH\..\A" the directory NOSUCH
        // is never looked up.
        if (c == "..") {
            if (parts.empty()) return fail();  // above the root of C:
            parts.pop_back();
            continue;
        }
        // Must come before valid_83, which would refuse the colon in "CON:".
        if (last && device_name(c) != DosDevice::none) {
            parts.push_back(dos_upper(c.ends_with(':') ? c.substr(0, c.size() - 1) : c));
            continue;
        }
        if (!valid_83(c, wildcards && last)) return fail();
        if (!last && device_name(c) != DosDevice::none) return fail();
        parts.push_back(dos_upper(c));
    }

    // Walk the directories on the host; the last component may be missing (a new file).
    fs::path host = root_;
    std::error_code ec;
    if (!fs::is_directory(host, ec)) return fail();
    // Runs for devices and patterns too, so "NOSUCH\CON" fails when the directory is missing.
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        auto next = lookup(host, parts[i]);
        if (!next || !contained(*next) || !fs::is_directory(*next, ec)) return fail();
        host = *next;
    }
    r.host_dir = host;
    r.dos.push_back('\\');
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i) r.dos.push_back('\\');
        r.dos.append(parts[i]);
    }
    if (parts.empty()) {
        r.host = host;
        r.exists = r.is_dir = true;
        return r;
    }
    r.name = parts.back();
    // A pattern returns with host empty and exists false; host_dir and name are what a search
    // needs.
    if (wildcards && r.name.find_first_of("*?") != std::string::npos) return r;
    r.device = device_name(r.name);
    if (r.device != DosDevice::none) return r;
    if (auto entry = lookup(host, r.name)) {
        if (!contained(*entry)) return fail();
        r.host = *entry;
        const auto st = fs::status(*entry, ec);
        r.exists = !ec && fs::exists(st);
        r.is_dir = r.exists && fs::is_directory(st);
        if (!r.exists) return fail();  // a dangling link inside the drive
    } else {
        // A missing last component is no error: error stays 0 and exists false, so the caller can
        // tell a new file from a bad path.
        r.host = host / r.name;
    }
    return r;
}

}  // namespace pc
