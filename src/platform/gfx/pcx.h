#pragma once
// PCX pictures: the ZSoft run-length-encoded format that paint programs of the time wrote.
//
// Decodes the kinds a 16-colour screen can show: 1 to 4 bit planes of 1 bit (monochrome, 8- and
// 16-colour planar), 2- and 4-bit packed pixels, and 256-colour pictures (8 bits, one plane, with
// the 769-byte palette block at the end of the file). Decoding reads only inside the given bytes and
// either yields the whole picture or an error: a short or damaged file gives no picture at all.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace gfx {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;  // 0-255 each
    friend bool operator==(Rgb, Rgb) = default;
};

// A decoded picture: one palette index per pixel, row by row from the top.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
    std::vector<Rgb> palette;  // 2, 4, 8, 16 or 256 entries; every index in `pixels` has one
    std::uint8_t at(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

enum class PcxError {
    none,
    too_short,         // fewer bytes than the 128-byte header
    not_pcx,           // the first byte is not 0Ah
    not_rle,           // encoding byte other than 1
    bad_size,          // window with xmax < xmin or ymax < ymin, or larger than kMaxSide
    unsupported,       // a bits-per-pixel and planes combination we do not show (24-bit among them)
    bad_line_length,   // bytes per line too small for the width
    truncated,         // the pixel data ends before the last row
    missing_palette,   // a 256-colour picture without its palette block
};

std::string_view describe(PcxError e);

// Larger pictures than this on either side are refused as damaged.
inline constexpr int kMaxPcxSide = 4096;

PcxError decode_pcx(std::span<const std::uint8_t> file, Picture& out);

// The colours a 16-colour PCX of version 3 (no palette) stands for: the EGA's standard sixteen.
std::array<Rgb, 16> standard_colours();

}  // namespace gfx
