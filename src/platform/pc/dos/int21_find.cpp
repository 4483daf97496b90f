// Directory search into the disk transfer area.
//   1Ah set the transfer address to DS:DX, 2Fh get it in ES:BX
//   4Eh find first: DS:DX pattern (wildcards in its last part), CX attributes: hidden (2), system
//       (4) and directories (10h) are found only when asked for; normal files always
//   4Fh find next, from the record at the transfer address
// The 43-byte find record: 21 reserved bytes (ours: +0 drive, +1 the pattern in directory-entry
// form, +12 attributes asked, +13 word position, +15 dword search number), then the attribute
// byte at 21, time word at 22, date word at 24, size dword at 26 and the NUL-terminated name at 30.
// A search keeps what matched at find first; the last kSearches searches stay available.
// Errors: 3 a bad path, 2 no such name, 18 nothing (more) matching a pattern.

#include <sys/stat.h>

#include <algorithm>

#include "platform/pc/dos/dos.h"
#include "platform/pc/dos/errors.h"

namespace pc {

namespace fs = std::filesystem;

namespace {
constexpr std::uint16_t kDrive = 0;
constexpr std::uint16_t kPattern = 1;
constexpr std::uint16_t kAsked = 12;
constexpr std::uint16_t kPosition = 13;
constexpr std::uint16_t kSearchId = 15;
constexpr std::uint16_t kAttribute = 21;
constexpr std::uint16_t kTime = 22;
constexpr std::uint16_t kDate = 24;
constexpr std::uint16_t kSize = 26;
constexpr std::uint16_t kName = 30;
constexpr std::size_t kNameBytes = 13;
constexpr std::uint8_t kDriveC = 3;
constexpr std::size_t kPatternMax = 128;

FcbName dot_name(std::string_view dots) {
    FcbName n;
    n.fill(' ');
    std::copy(dots.begin(), dots.end(), n.begin());
    return n;
}
}  // namespace

std::uint16_t Dos::find_from(const Search& s, std::uint16_t index) {
    Memory& mem = m_.mem();
    for (; index < s.entries.size(); ++index) {
        const auto& [host, name] = s.entries[index];
        struct stat st{};
        if (::stat(host.c_str(), &st) != 0) continue;  // gone since the search began
        const bool dir = S_ISDIR(st.st_mode);
        const std::uint8_t a = dir ? attr::kDirectory : host_attributes(host).value_or(attr::kArchive);
        std::error_code ec;
        const std::uint32_t stamp = dos_stamp(fs::last_write_time(host, ec));
        mem.write16(dta_ + kPosition, std::uint16_t(index + 1));
        mem.write8(dta_ + kAttribute, a);
        mem.write16(dta_ + kTime, std::uint16_t(stamp));
        mem.write16(dta_ + kDate, std::uint16_t(stamp >> 16));
        mem.write32(dta_ + kSize, dir ? 0 : std::uint32_t(std::min<std::uint64_t>(std::uint64_t(st.st_size), 0xFFFFFFFF)));
        mem.fill(dta_ + kName, kNameBytes, 0);
        mem.write_string(dta_ + kName, name.substr(0, kNameBytes - 1));
        return 0;
    }
    mem.write16(dta_ + kPosition, index);
    return doserr::kNoMoreFiles;
}

void Dos::find_services(Regs& r) {
    Memory& mem = m_.mem();
    switch (r.ax.h()) {
        case 0x1A:
            dta_ = FarPtr{r.ds, r.dx.x};
            return;
        case 0x2F:
            r.es = dta_.seg;
            r.bx.x = dta_.off;
            return;
        case 0x4E: {
            const auto p = drive_.resolve(mem.read_asciiz(FarPtr{r.ds, r.dx.x}, kPatternMax), cwd_, true);
            if (p.error) {
                fail(r, p.error);
                return;
            }
            const bool wild = p.name.find_first_of("*?") != std::string::npos;
            const std::uint8_t asked = r.cx.l();
            Search s;
            s.id = next_search_id_++;
            if (p.device == DosDevice::none && !p.name.empty() && asked != attr::kVolume) {
                s.pattern = fcb_name(p.name);
                auto wanted = [&](std::uint8_t a) {
                    return (a & (attr::kHidden | attr::kSystem | attr::kDirectory) & ~asked) == 0;
                };
                if ((asked & attr::kDirectory) && p.host_dir != drive_.root()) {
                    for (std::string_view dots : {".", ".."})
                        if (fcb_match(s.pattern, dot_name(dots)))
                            s.entries.emplace_back(dots == "." ? p.host_dir : p.host_dir.parent_path(), std::string(dots));
                }
                std::vector<std::pair<fs::path, std::string>> found;
                std::error_code ec;
                for (fs::directory_iterator it(p.host_dir, ec), end; !ec && it != end; it.increment(ec)) {
                    const std::string host_name = it->path().filename().string();
                    if (!valid_83(host_name) || !fcb_match(s.pattern, fcb_name(host_name))) continue;
                    if (!drive_.contained(it->path())) continue;  // links out of C: stay unseen
                    const auto a = host_attributes(it->path());
                    if (!a || !wanted(*a)) continue;
                    std::string name = dos_upper(host_name);
                    if (!name.empty() && name.back() == '.') name.pop_back();
                    found.emplace_back(it->path(), name);
                }
                std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
                // Two host names for one DOS name: DOS sees one of them.
                found.erase(std::unique(found.begin(), found.end(),
                                        [](const auto& a, const auto& b) { return a.second == b.second; }),
                            found.end());
                s.entries.insert(s.entries.end(), found.begin(), found.end());
            }
            if (s.entries.empty()) {
                fail(r, wild ? doserr::kNoMoreFiles : doserr::kFileNotFound);
                return;
            }
            mem.fill(dta_, kAttribute, 0);
            mem.write8(dta_ + kDrive, kDriveC);
            mem.write_block(dta_ + kPattern, std::span(reinterpret_cast<const std::uint8_t*>(s.pattern.data()), 11));
            mem.write8(dta_ + kAsked, asked);
            mem.write32(dta_ + kSearchId, s.id);
            const std::uint16_t error = find_from(s, 0);
            if (searches_.size() >= kSearches) searches_.erase(searches_.begin());
            searches_.push_back(std::move(s));
            finish(r, error);
            return;
        }
        case 0x4F: {
            const std::uint32_t id = mem.read32(dta_ + kSearchId);
            const auto it = std::find_if(searches_.begin(), searches_.end(), [&](const Search& s) { return s.id == id; });
            FcbName stored;
            for (std::size_t i = 0; i < stored.size(); ++i) stored[i] = char(mem.read8(dta_ + std::uint16_t(kPattern + i)));
            if (it == searches_.end() || mem.read8(dta_ + kDrive) != kDriveC || stored != it->pattern) {
                fail(r, doserr::kNoMoreFiles);
                return;
            }
            const std::uint16_t error = find_from(*it, mem.read16(dta_ + kPosition));
            finish(r, error);
            return;
        }
        default:
            fail(r, doserr::kInvalidFunction);
            return;
    }
}

}  // namespace pc
