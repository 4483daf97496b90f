// Writes the adapter's ROM fonts as a C++ source file.
//
//   romfont_gen <font8x16.psf[.gz]> <out.cpp> [<height>:<code page>:<design.psf[.gz]>]...
//
// The 8x16 set is a PSF (version 1 or 2) console font of 8x16 glyphs in code page 437 order (glyph n
// for code n), as Debian's default8x16 is. When the font has a Unicode table, a few landmark glyphs
// are checked against it so that a font in another order fails the build instead of giving wrong
// shapes. Code 00h is always blank.
//
// The 8x14 and 8x8 sets are real designs where there are any: each code takes its glyph from the
// first design of that height (in the order given) whose code page has the same character at that
// code as code page 437. A design's code page is 437, 850 or 865 (the IBM code pages share their
// pictures of 00h-1Fh and 7Fh).
// Codes no design has are derived from the 8x16 glyph:
//   8x14: rows 1-14 of the 8x16 glyph (the top and bottom rows are dropped). A glyph that uses its top
//         row while its bottom two rows are blank (accents over capitals, ^) keeps rows 0-13.
//   8x8:  row i is the OR of rows 2i and 2i+1 of the 8x16 glyph, so no stroke is lost.
// What came from where is printed on stdout.

#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <utility>
#include <sstream>
#include <string>
#include <vector>

#include "platform/host/cp437.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

bool read_gz(const char* path, Bytes& out) {
    gzFile f = gzopen(path, "rb");
    if (!f) return false;
    std::array<std::uint8_t, 4096> buf{};
    int n = 0;
    while ((n = gzread(f, buf.data(), unsigned(buf.size()))) > 0) out.insert(out.end(), buf.begin(), buf.begin() + n);
    const bool ok = n == 0;
    gzclose(f);
    return ok;
}

std::uint32_t le32(const Bytes& b, std::size_t at) {
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
           std::uint32_t(b[at + 3]) << 24;
}

struct Psf {
    std::size_t count = 0, height = 0, glyphs_at = 0;
    std::map<char32_t, std::size_t> glyph_of;  // from the Unicode table
};

// Decodes one UTF-8 character at `i`; returns 0 and stops at a malformed byte.
char32_t utf8_at(const Bytes& b, std::size_t& i, std::size_t end) {
    const std::uint8_t c = b[i++];
    int more = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    if (more < 0) return 0;
    char32_t u = more == 0 ? c : c & (0x3F >> more);
    for (; more > 0; --more) {
        if (i >= end || (b[i] & 0xC0) != 0x80) return 0;
        u = (u << 6) | (b[i++] & 0x3F);
    }
    return u;
}

bool parse(const Bytes& b, Psf& p, std::string& err) {
    if (b.size() >= 4 && b[0] == 0x36 && b[1] == 0x04) {
        const std::uint8_t mode = b[2];
        p.count = (mode & 1) ? 512 : 256;
        p.height = b[3];
        p.glyphs_at = 4;
        std::size_t at = p.glyphs_at + p.count * p.height;
        if (at > b.size()) return err = "truncated glyph data", false;
        if (mode & 6) {
            for (std::size_t g = 0; g < p.count && at + 1 < b.size(); ++g) {
                bool sequence = false;
                for (; at + 1 < b.size(); at += 2) {
                    const char32_t u = char32_t(b[at] | b[at + 1] << 8);
                    if (u == 0xFFFF) break;
                    if (u == 0xFFFE) sequence = true;
                    if (!sequence) p.glyph_of.emplace(u, g);
                }
                at += 2;
            }
        }
        return true;
    }
    if (b.size() >= 32 && le32(b, 0) == 0x864AB572u) {
        const std::uint32_t header = le32(b, 8), flags = le32(b, 12);
        p.count = le32(b, 16);
        const std::uint32_t bytes_per_glyph = le32(b, 20);
        p.height = le32(b, 24);
        const std::uint32_t width = le32(b, 28);
        if (width != 8 || bytes_per_glyph != p.height) return err = "glyphs are not 8 pixels wide", false;
        p.glyphs_at = header;
        std::size_t at = p.glyphs_at + p.count * p.height;
        if (at > b.size()) return err = "truncated glyph data", false;
        if (flags & 1) {
            for (std::size_t g = 0; g < p.count && at < b.size(); ++g) {
                bool sequence = false;
                while (at < b.size() && b[at] != 0xFF) {
                    if (b[at] == 0xFE) {
                        sequence = true;
                        ++at;
                        continue;
                    }
                    const char32_t u = utf8_at(b, at, b.size());
                    if (!sequence && u) p.glyph_of.emplace(u, g);
                }
                ++at;
            }
        }
        return true;
    }
    return err = "not a PSF font", false;
}

// Codes whose character the Unicode table must place at the same glyph.
constexpr std::array<std::pair<int, char32_t>, 9> kLandmarks = {{
    {0x01, 0x263A}, {0x41, U'A'}, {0x7F, 0x2302}, {0x80, 0x00C7}, {0xB0, 0x2591},
    {0xC4, 0x2500}, {0xDB, 0x2588}, {0xE0, 0x03B1}, {0xFE, 0x25A0},
}};

// Code page 850 from 80h up, as Unicode; below 80h it is code page 437.
constexpr std::array<char16_t, 128> kCp850High = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C,
    0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580, 0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6,
    0x00A7, 0x00F7, 0x00B8, 0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};
// Code page 865 is 437 but for these three.
constexpr std::array<std::pair<int, char32_t>, 3> kCp865Changes = {{{0x9B, 0x00F8}, {0x9D, 0x00D8}, {0xAF, 0x00A4}}};

// A design: glyphs of one height, and which codes hold the character code page 437 has there.
struct Design {
    std::string path;
    std::size_t height = 0;
    Bytes file;
    Psf psf;
    std::array<bool, 256> same{};
};

bool parse_design(const std::string& arg, Design& d, std::string& err) {
    const auto c1 = arg.find(':'), c2 = c1 == std::string::npos ? c1 : arg.find(':', c1 + 1);
    if (c2 == std::string::npos) return err = "expected <height>:<code page>:<file>", false;
    const std::string height = arg.substr(0, c1), page = arg.substr(c1 + 1, c2 - c1 - 1);
    d.path = arg.substr(c2 + 1);
    if (height != "8" && height != "14") return err = "the height is 8 or 14", false;
    d.height = std::size_t(std::stoi(height));
    if (!read_gz(d.path.c_str(), d.file)) return err = "cannot read " + d.path, false;
    if (!parse(d.file, d.psf, err)) return err = d.path + ": " + err, false;
    if (d.psf.height != d.height || d.psf.count < 256) return err = d.path + ": not an 8x" + height + " font of 256 glyphs", false;
    for (int c = 1; c < 256; ++c) {
        const char32_t want = host::cp437_to_unicode(std::uint8_t(c));
        char32_t has = want;
        if (page == "850") {
            if (c >= 0x80) has = kCp850High[std::size_t(c - 0x80)];
        } else if (page == "865") {
            for (const auto& [code, u] : kCp865Changes)
                if (code == c) has = u;
        } else if (page != "437") {
            return err = "the code page is 437, 850 or 865", false;
        }
        d.same[std::size_t(c)] = has == want;
    }
    return true;
}

void emit(std::ostream& os, const char* name, const Bytes& data, int height) {
    os << "const std::array<std::uint8_t, 256 * " << height << "> " << name << " = {\n";
    for (int c = 0; c < 256; ++c) {
        os << "   ";
        for (int r = 0; r < height; ++r) {
            char hex[8];
            std::snprintf(hex, sizeof hex, " 0x%02X,", data[std::size_t(c * height + r)]);
            os << hex;
        }
        os << "  // " << c << "\n";
    }
    os << "};\n\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: romfont_gen <font8x16.psf[.gz]> <out.cpp> [<height>:<code page>:<design.psf[.gz]>]...\n");
        return 2;
    }
    Bytes file;
    if (!read_gz(argv[1], file)) {
        std::fprintf(stderr, "romfont_gen: cannot read %s\n", argv[1]);
        return 1;
    }
    Psf psf;
    std::string err;
    if (!parse(file, psf, err) || psf.height != 16 || psf.count < 256) {
        std::fprintf(stderr, "romfont_gen: %s: %s\n", argv[1], err.empty() ? "not an 8x16 font of 256 glyphs" : err.c_str());
        return 1;
    }

    if (!psf.glyph_of.empty()) {
        for (const auto& [code, u] : kLandmarks) {
            const auto it = psf.glyph_of.find(u);
            if (it == psf.glyph_of.end() || it->second != std::size_t(code)) {
                std::fprintf(stderr, "romfont_gen: %s is not in code page 437 order (U+%04X is not glyph %d)\n",
                             argv[1], unsigned(u), code);
                return 1;
            }
        }
    }

    std::vector<Design> designs(std::size_t(argc - 3));
    for (int i = 3; i < argc; ++i) {
        if (!parse_design(argv[i], designs[std::size_t(i - 3)], err)) {
            std::fprintf(stderr, "romfont_gen: %s: %s\n", argv[i], err.c_str());
            return 1;
        }
    }

    Bytes f16(256 * 16, 0), f14(256 * 14, 0), f8(256 * 8, 0);
    std::map<std::string, int> taken;  // "8x8 from FILE", "8x14 derived" ...
    std::map<std::size_t, std::string> derived;  // height: the codes derived, in hex
    for (int c = 1; c < 256; ++c) {
        const std::uint8_t* src = &file[psf.glyphs_at + std::size_t(c) * 16];
        std::copy(src, src + 16, &f16[std::size_t(c) * 16]);
        for (const std::size_t h : {std::size_t(14), std::size_t(8)}) {
            std::uint8_t* out = h == 14 ? &f14[std::size_t(c) * 14] : &f8[std::size_t(c) * 8];
            const Design* from = nullptr;
            for (const auto& d : designs)
                if (!from && d.height == h && d.same[std::size_t(c)]) from = &d;
            if (from) {
                const std::uint8_t* g = &from->file[from->psf.glyphs_at + std::size_t(c) * h];
                std::copy(g, g + h, out);
                ++taken["8x" + std::to_string(h) + " from " + from->path];
                continue;
            }
            char hex[4];
            std::snprintf(hex, sizeof hex, " %02X", c);
            derived[h] += hex;
            if (h == 14) {
                const bool keep_top = src[0] != 0 && src[14] == 0 && src[15] == 0;
                for (int r = 0; r < 14; ++r) out[r] = src[r + (keep_top ? 0 : 1)];
            } else {
                for (int r = 0; r < 8; ++r) out[r] = std::uint8_t(src[2 * r] | src[2 * r + 1]);
            }
        }
    }
    for (const auto& [what, n] : taken) std::printf("romfont_gen: %s: %d glyphs\n", what.c_str(), n);
    for (const auto& [h, codes] : derived)
        std::printf("romfont_gen: 8x%zu derived from the 8x16 glyph:%s\n", h, codes.c_str());

    std::ostringstream os;
    os << "// Generated by romfont_gen from " << argv[1];
    for (const auto& d : designs) os << ", " << d.path;
    os << "; do not edit.\n";
    os << "#include \"platform/pc/video/romfont.h\"\n\nnamespace pc::romfont {\n\n";
    emit(os, "k8x16", f16, 16);
    emit(os, "k8x14", f14, 14);
    emit(os, "k8x8", f8, 8);
    os << "}  // namespace pc::romfont\n";
    std::ofstream out(argv[2], std::ios::binary);
    out << os.str();
    if (!out) {
        std::fprintf(stderr, "romfont_gen: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
