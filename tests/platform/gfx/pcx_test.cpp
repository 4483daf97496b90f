/*
 * Decodes PCX pictures from stored fixtures and from headers built byte by byte, and checks the
 * colours or the error that comes back. Good pictures are compared with formulas that give the
 * colour of each pixel, so no reference images are needed. Damaged input is made by changing
 * bytes, cutting the file short or flipping random bits; the decoder must then report an error or
 * still deliver a picture whose indices fit its palette.
 */
#include "platform/gfx/pcx.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>

namespace gfx {
namespace {

// A file that cannot be opened fails the test here and comes back empty. Stream buffer iterators
// take each byte as it is, including those that look like blanks.
std::vector<std::uint8_t> fixture(const std::string& name) {
    std::ifstream in(std::string(KV_SOURCE_DIR) + "/tests/fixtures/pcx/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Neighbouring pixels and rows differ, so a shifted or swapped line shows. Pixel (5, 4) has colour
// (5 + 12) % 16 = 1.
Rgb pattern16(int x, int y) { return standard_colours()[std::size_t((x + 3 * y) % 16)]; }
Rgb pattern256(int x, int y) {
    // Each channel wraps at 256: pixel (10, 6) gives 70, 174 and 300 & 255 = 44. A 33 x 7 picture
    // has 231 pixels, so its colours fit a palette of 256.
    return {std::uint8_t((x * 7) & 255), std::uint8_t((y * 29) & 255), std::uint8_t((x * y * 5) & 255)};
}
Rgb pattern_mono(int x, int y) { return (x + y) % 3 == 0 ? Rgb{255, 255, 255} : Rgb{0, 0, 0}; }

// Every index must name a palette entry, whatever the file held.
void expect_consistent(const Picture& p) {
    // A fatal failure here leaves only this helper, not the test that called it.
    ASSERT_EQ(p.pixels.size(), std::size_t(p.width) * std::size_t(p.height));
    for (auto v : p.pixels) ASSERT_LT(v, p.palette.size());
}

TEST(Pcx, DecodesPicturesOfOtherEncoders) {
    struct Case {
        const char* file;
        int width, height;
        std::size_t palette;
        std::function<Rgb(int, int)> colour;
    };
    // The odd widths leave unused bits at the end of a line: at one bit a pixel, 13 pixels take
    // two bytes and three bits remain, which must not turn into pixels.
    const Case cases[] = {
        {"planar16_37x11.pcx", 37, 11, 16, pattern16},
        {"packed16_37x11.pcx", 37, 11, 16, pattern16},
        {"indexed16_37x11.pcx", 37, 11, 256, pattern16},
        {"indexed256_33x7.pcx", 33, 7, 256, pattern256},
        {"mono_13x5.pcx", 13, 5, 2, pattern_mono},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Picture p;
        ASSERT_EQ(decode_pcx(fixture(c.file), p), PcxError::none);
        EXPECT_EQ(p.width, c.width);
        EXPECT_EQ(p.height, c.height);
        EXPECT_EQ(p.palette.size(), c.palette);
        expect_consistent(p);
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                // Colours are compared, not indices, because an encoder may order its palette as
                // it likes.
                const Rgb got = p.palette[p.at(x, y)], want = c.colour(x, y);
                ASSERT_EQ(got, want) << "pixel " << x << "," << y;
            }
    }
}

// A minimal header for hand-made files.
std::vector<std::uint8_t> header(int bpp, int planes, int width, int height, int bpl) {
    std::vector<std::uint8_t> f(128, 0);
    f[0] = 0x0A;
    f[1] = 5;
    f[2] = 1;
    f[3] = std::uint8_t(bpp);
    // The window starts at 0, 0 in the zeroed bytes before this, so its end is size - 1, low byte
    // first: a width of 4096 is stored as 0xFF, 0x0F.
    f[8] = std::uint8_t(width - 1);
    f[9] = std::uint8_t((width - 1) >> 8);
    f[10] = std::uint8_t(height - 1);
    f[11] = std::uint8_t((height - 1) >> 8);
    f[65] = std::uint8_t(planes);
    f[66] = std::uint8_t(bpl);
    f[67] = std::uint8_t(bpl >> 8);
    return f;
}

TEST(Pcx, RunsMayCrossLinesAndPlanes) {
    // 8x2 pixels, 4 planes of 1 byte: one run of 8 bytes covers both rows.
    auto f = header(1, 4, 8, 2, 1);
    f[16 + 3 * 15] = 0xFF;  // colour 15 is white
    f[16 + 3 * 15 + 1] = 0xFF;
    f[16 + 3 * 15 + 2] = 0xFF;
    // The upper two bits mark a run and the lower six hold its length, here 8; the next byte is
    // the one repeated. With every bit set in all four planes, each pixel is 1 + 2 + 4 + 8 = 15.
    f.push_back(0xC8);
    f.push_back(0xFF);
    Picture p;
    ASSERT_EQ(decode_pcx(f, p), PcxError::none);
    for (auto v : p.pixels) EXPECT_EQ(v, 15);
}

// Version 3 carries no palette: a monochrome picture is black and white, not the first two of the
// sixteen standard colours.
TEST(Pcx, MonochromeWithoutPaletteIsBlackAndWhite) {
    auto f = header(1, 1, 8, 1, 2);
    f[1] = 3;
    // A run of one 0xAA, bits 10101010, makes the even pixels white. The plain 0x00 fills the
    // second byte of the line, which lies beyond the 8 pixels.
    f.insert(f.end(), {0xC1, 0xAA, 0x00});
    Picture p;
    ASSERT_EQ(decode_pcx(f, p), PcxError::none);
    ASSERT_EQ(p.palette.size(), 2u);
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(p.palette[p.at(x, 0)], x % 2 ? (Rgb{0, 0, 0}) : (Rgb{255, 255, 255})) << x;
}

TEST(Pcx, RefusesDamagedOrForeignFiles) {
    auto with = [](std::vector<std::uint8_t> f, std::size_t at, std::uint8_t v) {
        f[at] = v;
        return f;
    };
    // Valid as a header but without pixel data, so by itself it ends in truncated. The cases
    // derived from it expect other errors, which must be found before any pixels are read.
    const auto good = header(1, 4, 8, 1, 1);
    auto reversed = good;  // xmin 9 above xmax 7
    reversed[4] = 9;
    // 4096 rows of 4 planes of 65,535 bytes are about a gigabyte, while the two runs added below
    // supply only 126 bytes. As 4096 x 4096 gets as far as truncated, 4096 is still an allowed
    // width and 4097 is not.
    auto huge_lines = header(1, 4, 4096, 4096, 0xFFFF);  // refused before anything is allocated
    huge_lines.insert(huge_lines.end(), {0xFF, 0x00, 0xFF, 0x00});
    struct Case {
        const char* what;
        std::vector<std::uint8_t> file;
        PcxError error;
    };
    const Case cases[] = {
        {"empty", {}, PcxError::too_short},
        {"header only, cut", std::vector<std::uint8_t>(good.begin(), good.begin() + 100), PcxError::too_short},
        {"not PCX", with(good, 0, 0x42), PcxError::not_pcx},
        {"uncompressed", with(good, 2, 0), PcxError::not_rle},
        {"window reversed", reversed, PcxError::bad_size},
        {"wider than the limit", header(8, 1, 4097, 1, 4098), PcxError::bad_size},
        {"24-bit", header(8, 3, 8, 1, 8), PcxError::unsupported},
        {"no planes", header(1, 0, 8, 1, 1), PcxError::unsupported},
        {"line too short", header(4, 1, 8, 1, 3), PcxError::bad_line_length},
        {"no pixel data", good, PcxError::truncated},
        {"a gigabyte of lines claimed", huge_lines, PcxError::truncated},
        {"cut mid-data", fixture("truncated_planar16.pcx"), PcxError::truncated},
        {"256 colours, palette gone", fixture("nopalette256.pcx"), PcxError::missing_palette},
    };
    for (const auto& c : cases) {
        Picture p;
        // A marker that no case has as its width.
        p.width = 99;
        EXPECT_EQ(decode_pcx(c.file, p), c.error) << c.what;
        EXPECT_EQ(p.width, 99) << c.what << ": a failed decode leaves the picture alone";
        EXPECT_FALSE(describe(c.error).empty());
    }
}

TEST(Pcx, HeaderClaimingHugePictureWithLittleDataFails) {
    // Here the line length fits the width, 4096 / 8 = 512, so nothing in the header is wrong. The
    // picture needs 8 MiB of data and gets one byte.
    auto f = header(1, 4, 4096, 4096, 512);
    f.push_back(0xC1);
    f.push_back(0x00);
    Picture p;
    EXPECT_EQ(decode_pcx(f, p), PcxError::truncated);
}

TEST(Pcx, EveryCutOfAPlanarPictureFails) {
    const auto whole = fixture("planar16_37x11.pcx");
    // Covers every length from nothing to one byte short. The 16 colours sit in the header, so the
    // file ends with pixel data and even its last byte is needed.
    for (std::size_t n = 0; n < whole.size(); ++n) {
        Picture p;
        const std::span<const std::uint8_t> cut(whole.data(), n);
        ASSERT_NE(decode_pcx(cut, p), PcxError::none) << "cut at " << n;
    }
}

// Flipped bits anywhere: decoding stays inside the buffer (the sanitizers watch) and whatever it
// accepts is a consistent picture.
TEST(Pcx, FlippedBitsNeverBreakDecoding) {
    // The fixed seed makes a failing round come back on the next run.
    std::mt19937 rng(1993);
    for (const char* name : {"planar16_37x11.pcx", "indexed256_33x7.pcx", "packed16_37x11.pcx"}) {
        const auto whole = fixture(name);
        std::uniform_int_distribution<std::size_t> pos(0, whole.size() * 8 - 1);
        for (int round = 0; round < 400; ++round) {
            auto f = whole;
            for (int k = 0; k < 1 + round % 4; ++k) {
                const auto bit = pos(rng);
                // Positions count bits over the whole file, header included: bit 83 is bit 3 of
                // byte 10. A position drawn twice flips back.
                f[bit / 8] = std::uint8_t(f[bit / 8] ^ (1u << (bit % 8)));
            }
            Picture p;
            // Either result is allowed, since a flip in the pixel data or palette can leave a
            // valid file.
            if (decode_pcx(f, p) == PcxError::none) expect_consistent(p);
        }
    }
}

}  // namespace
}  // namespace gfx
