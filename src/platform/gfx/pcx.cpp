/*
 * Decodes a PCX file held in memory into one palette index per pixel plus the palette. decode_pcx
 * validates the header first, then bounds the pixel data, expands all runs into a raw buffer and
 * only then unpacks the bits. The helpers do no range checks on the file of their own, except
 * expand_rle, and rely on those earlier tests. The caller's Picture is assigned only when
 * everything has succeeded.
 */
#include "platform/gfx/pcx.h"

#include <algorithm>

namespace gfx {

namespace {

// Header fields (all little-endian words).
constexpr std::size_t kHeaderSize = 128;
constexpr std::size_t kManufacturer = 0;
constexpr std::size_t kVersion = 1;
constexpr std::size_t kEncoding = 2;
constexpr std::size_t kBitsPerPixel = 3;
constexpr std::size_t kXMin = 4, kYMin = 6, kXMax = 8, kYMax = 10;
constexpr std::size_t kHeaderPalette = 16;  // 16 RGB triples
constexpr std::size_t kPlanes = 65;
constexpr std::size_t kBytesPerLine = 66;

constexpr std::uint8_t kPcxMark = 0x0A;
constexpr std::uint8_t kRle = 1;
constexpr std::uint8_t kVersionNoPalette = 3;
constexpr std::uint8_t kRunMark = 0xC0;         // a byte with both top bits set starts a run
constexpr std::uint8_t kRunCount = 0x3F;
constexpr std::uint8_t kPalette256Mark = 0x0C;  // 0Ch, then 256 RGB triples, at the very end
constexpr std::size_t kPalette256Size = 1 + 256 * 3;
constexpr std::size_t kMaxRun = kRunCount;  // the most bytes two bytes of data can stand for

// Needs at + 1 inside the file; decode_pcx makes sure of a full header before the first call.
int word_at(std::span<const std::uint8_t> f, std::size_t at) { return f[at] | (f[at + 1] << 8); }

// One-bit pixels may use up to four planes, giving 2 to 16 colours; deeper pixels must be packed
// in a single plane.
bool supported(int bpp, int planes) {
    if (bpp == 1) return planes >= 1 && planes <= 4;
    return planes == 1 && (bpp == 2 || bpp == 4 || bpp == 8);
}

// Expands the run-length data into exactly out.size() bytes; false when the data runs out first.
// Runs may cross line and plane boundaries, as some encoders let them.
bool expand_rle(std::span<const std::uint8_t> data, std::span<std::uint8_t> out) {
    std::size_t in = 0, pos = 0;
    while (pos < out.size()) {
        if (in >= data.size()) return false;
        std::uint8_t b = data[in++];
        std::size_t count = 1;
        // C5h 7Fh stands for five bytes of 7Fh. A literal of C0h or above needs a run of one, such
        // as C1h C0h. A count of zero writes nothing but still consumes two bytes, so the loop
        // goes on towards its end.
        if ((b & kRunMark) == kRunMark) {
            if (in >= data.size()) return false;
            count = b & kRunCount;
            b = data[in++];
        }
        // A run reaching past the picture is cut off, and data left over after the last pixel is
        // ignored.
        count = std::min(count, out.size() - pos);
        std::fill_n(out.begin() + std::ptrdiff_t(pos), count, b);
        pos += count;
    }
    return true;
}

std::vector<Rgb> palette_of(std::span<const std::uint8_t> file, int version, int bpp, int planes) {
    std::vector<Rgb> pal;
    if (bpp == 8) {
        // Skips the mark byte, landing 768 bytes before the end of the file. decode_pcx has
        // already checked the size and the mark.
        const std::size_t at = file.size() - kPalette256Size + 1;
        for (std::size_t i = 0; i < 256; ++i) pal.push_back({file[at + 3 * i], file[at + 3 * i + 1], file[at + 3 * i + 2]});
        return pal;
    }
    // At most 16, since 8-bit pictures returned above: four 1-bit planes or one 4-bit plane. Both
    // the header's 16 triples and the standard colours therefore suffice.
    const std::size_t n = std::size_t(1) << (bpp * planes);
    // The first two standard colours are black and blue, so two-colour pictures get black and
    // white here instead.
    if (n == 2 && version == kVersionNoPalette) return {Rgb{0, 0, 0}, Rgb{255, 255, 255}};
    if (version == kVersionNoPalette) {
        const auto std16 = standard_colours();
        pal.assign(std16.begin(), std16.begin() + std::ptrdiff_t(n));
        return pal;
    }
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t at = kHeaderPalette + 3 * i;
        pal.push_back({file[at], file[at + 1], file[at + 2]});
    }
    // Many monochrome files leave the header palette empty: show those white on black.
    if (n == 2 && pal[0] == pal[1]) pal = {Rgb{0, 0, 0}, Rgb{255, 255, 255}};
    return pal;
}

}  // namespace

std::string_view describe(PcxError e) {
    switch (e) {
        case PcxError::none: return "no error";
        case PcxError::too_short: return "file shorter than a PCX header";
        case PcxError::not_pcx: return "not a PCX file";
        case PcxError::not_rle: return "PCX file not run-length encoded";
        case PcxError::bad_size: return "PCX picture size out of range";
        case PcxError::unsupported: return "PCX colour format not supported";
        case PcxError::bad_line_length: return "PCX line length too short for the picture width";
        case PcxError::truncated: return "PCX pixel data cut short";
        case PcxError::missing_palette: return "256-colour PCX without its palette";
    }
    return "unknown PCX error";
}

std::array<Rgb, 16> standard_colours() {
    // rgbRGB: low-intensity bits give 0AAh, high-intensity 55h; brown has its green halved.
    return {{{0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
             {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
             {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
             {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF}}};
}

PcxError decode_pcx(std::span<const std::uint8_t> file, Picture& out) {
    if (file.size() < kHeaderSize) return PcxError::too_short;
    if (file[kManufacturer] != kPcxMark) return PcxError::not_pcx;
    if (file[kEncoding] != kRle) return PcxError::not_rle;

    const int xmin = word_at(file, kXMin), ymin = word_at(file, kYMin);
    const int xmax = word_at(file, kXMax), ymax = word_at(file, kYMax);
    if (xmax < xmin || ymax < ymin) return PcxError::bad_size;
    // The window's bounds are inclusive: 0 to 639 is 640 pixels.
    const int width = xmax - xmin + 1, height = ymax - ymin + 1;
    if (width > kMaxPcxSide || height > kMaxPcxSide) return PcxError::bad_size;

    const int bpp = file[kBitsPerPixel], planes = file[kPlanes];
    if (!supported(bpp, planes)) return PcxError::unsupported;
    const std::size_t bpl = std::size_t(word_at(file, kBytesPerLine));
    // Guarantees that the unpacking below stays within its line: 640 one-bit pixels need at least
    // 80 bytes per plane. Longer lines are accepted and their padding skipped.
    if (bpl * 8 < std::size_t(width) * std::size_t(bpp)) return PcxError::bad_line_length;

    std::size_t data_end = file.size();
    if (bpp == 8) {
        if (file.size() < kHeaderSize + kPalette256Size) return PcxError::missing_palette;
        // The palette is kept out of the pixel data, so that expand_rle cannot take it for runs.
        data_end = file.size() - kPalette256Size;
        if (file[data_end] != kPalette256Mark) return PcxError::missing_palette;
    }

    const std::size_t line = bpl * std::size_t(planes);
    // Data too short to cover the window even in longest runs is cut short; refusing it here keeps a
    // header with a false line length from claiming gigabytes.
    const std::size_t data = data_end - kHeaderSize;
    // Every two bytes yield at most 63, and an odd last byte at most one: 1000 bytes of data can
    // fill no more than 31500. The test comes before the allocation.
    if (line * std::size_t(height) > data / 2 * kMaxRun + data % 2) return PcxError::truncated;
    std::vector<std::uint8_t> raw(line * std::size_t(height));
    if (!expand_rle(file.subspan(kHeaderSize, data_end - kHeaderSize), raw)) return PcxError::truncated;

    Picture pic;
    pic.width = width;
    pic.height = height;
    pic.palette = palette_of(file, file[kVersion], bpp, planes);
    pic.pixels.resize(std::size_t(width) * std::size_t(height));
    const unsigned mask = (1u << bpp) - 1;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = raw.data() + std::size_t(y) * line;
        std::uint8_t* dst = pic.pixels.data() + std::size_t(y) * std::size_t(width);
        for (int x = 0; x < width; ++x) {
            unsigned v = 0;
            if (bpp == 1) {
                // Plane p supplies bit p of the index: a pixel set in planes 0 and 2 has colour 5.
                // The leftmost pixel is the top bit, so x = 10 is bit 5 of byte 1.
                for (int p = 0; p < planes; ++p) v |= ((row[std::size_t(p) * bpl + std::size_t(x / 8)] >> (7 - x % 8)) & 1u) << p;
            } else {
                const int bit = x * bpp;
                // Packed pixels also start at the top bits: at 2 bits each, x = 5 begins at bit
                // 10, so byte 1 is shifted right by 4. At 8 bits the shift is 0.
                v = (row[std::size_t(bit / 8)] >> (8 - bpp - bit % 8)) & mask;
            }
            dst[x] = std::uint8_t(v);
        }
    }
    out = std::move(pic);
    return PcxError::none;
}

}  // namespace gfx
