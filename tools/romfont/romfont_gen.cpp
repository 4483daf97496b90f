// Writes the adapter's ROM fonts as a C++ source file.
//
//   romfont_gen <font.psf[.gz]> <out.cpp>
//
// The input is a PSF (version 1 or 2) console font of 8x16 glyphs in code page 437 order (glyph n
// for code n), as Debian's default8x16 is. When the font has a Unicode table, a few landmark
// glyphs are checked against it so that a font in another order fails the build instead of
// giving wrong shapes. Code 00h is always blank.
//
// Derived sets:
//   8x14: rows 1-14 of the 8x16 glyph (the top and bottom rows are dropped). A glyph that uses its
//         top row while its bottom two rows are blank (accents over capitals, ^) keeps rows 0-13.
//   8x8:  row i is the OR of rows 2i and 2i+1 of the 8x16 glyph, so no stroke is lost.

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
    if (argc != 3) {
        std::fprintf(stderr, "usage: romfont_gen <font.psf[.gz]> <out.cpp>\n");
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

    Bytes f16(256 * 16, 0), f14(256 * 14, 0), f8(256 * 8, 0);
    for (int c = 1; c < 256; ++c) {
        const std::uint8_t* src = &file[psf.glyphs_at + std::size_t(c) * 16];
        std::copy(src, src + 16, &f16[std::size_t(c) * 16]);
        const bool keep_top = src[0] != 0 && src[14] == 0 && src[15] == 0;
        for (int r = 0; r < 14; ++r) f14[std::size_t(c * 14 + r)] = src[r + (keep_top ? 0 : 1)];
        for (int r = 0; r < 8; ++r) f8[std::size_t(c * 8 + r)] = std::uint8_t(src[2 * r] | src[2 * r + 1]);
    }

    std::ostringstream os;
    os << "// Generated by romfont_gen from " << argv[1] << "; do not edit.\n";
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
