#include "pcx_write.h"

namespace logogen {

namespace {
void put16(std::vector<std::uint8_t>& f, std::size_t at, int v) {
    f[at] = std::uint8_t(v);
    f[at + 1] = std::uint8_t(v >> 8);
}

// Runs of up to 63 equal bytes; a single byte that looks like a run count is written as a run of 1.
void encode_line(const std::vector<std::uint8_t>& line, std::vector<std::uint8_t>& out) {
    for (std::size_t i = 0; i < line.size();) {
        std::size_t n = 1;
        while (i + n < line.size() && n < 63 && line[i + n] == line[i]) ++n;
        if (n > 1 || line[i] >= 0xC0) out.push_back(std::uint8_t(0xC0 | n));
        out.push_back(line[i]);
        i += n;
    }
}
}  // namespace

std::vector<std::uint8_t> encode_pcx16(const Canvas& c, const std::array<Rgb, 16>& palette) {
    std::vector<std::uint8_t> f(128, 0);
    const int bpl = ((c.width() + 15) / 16) * 2;  // whole bytes, rounded up to an even count
    f[0] = 0x0A;
    f[1] = 5;
    f[2] = 1;
    f[3] = 1;
    put16(f, 8, c.width() - 1);
    put16(f, 10, c.height() - 1);
    put16(f, 12, 96);
    put16(f, 14, 96);
    for (std::size_t i = 0; i < 16; ++i) {
        f[16 + 3 * i] = palette[i].r;
        f[17 + 3 * i] = palette[i].g;
        f[18 + 3 * i] = palette[i].b;
    }
    f[65] = 4;
    put16(f, 66, bpl);
    put16(f, 68, 1);  // colour palette
    for (int y = 0; y < c.height(); ++y)
        for (int plane = 0; plane < 4; ++plane) {
            std::vector<std::uint8_t> line(std::size_t(bpl), 0);
            for (int x = 0; x < c.width(); ++x)
                if ((c.at(x, y) >> plane) & 1) line[std::size_t(x / 8)] |= std::uint8_t(0x80 >> (x % 8));
            encode_line(line, f);
        }
    return f;
}

}  // namespace logogen
