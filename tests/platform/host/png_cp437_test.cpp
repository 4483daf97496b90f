/*
 * Checks the PNG encoder by decoding its output with libpng, and the code page 437 tables by
 * mapping codes to Unicode and back. Frames that cannot be encoded must give no bytes.
 */
#include <gtest/gtest.h>
#include <png.h>

#include "platform/host/cp437.h"
#include "platform/host/png.h"

namespace host {
namespace {

TEST(Png, RoundTripsTheFramesColours) {
    Frame f;
    f.width = 3;
    f.height = 2;
    // Each pixel is a 0xAARRGGBB word, all of them opaque.
    f.pixels = {0xFF000000, 0xFFFFFFFF, 0xFFAA5500, 0xFF0000AA, 0xFF55FF55, 0xFF123456};
    std::string error;
    const auto bytes = encode_png(f, error);
    ASSERT_FALSE(bytes.empty()) << error;
    EXPECT_EQ(encode_png(f, error), bytes);  // the same frame, the same bytes

    // libpng's simplified interface needs a zeroed structure with its version set before the first
    // call.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()));
    // BGRA names the byte order in memory, which on a little-endian machine is that of the
    // 0xAARRGGBB words, so the result compares directly.
    image.format = PNG_FORMAT_BGRA;
    std::vector<std::uint32_t> back(6);
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, back.data(), 0, nullptr));
    EXPECT_EQ(image.width, 3u);
    EXPECT_EQ(image.height, 2u);
    EXPECT_EQ(back, f.pixels);
}

TEST(Png, AnEmptyOrInconsistentFrameIsRefused) {
    std::string error;
    EXPECT_TRUE(encode_png(Frame{}, error).empty());
    EXPECT_EQ(error, "the frame is empty");
    Frame f;
    f.width = 2;
    f.height = 2;
    // Three pixels for a 2x2 frame, which needs four.
    f.pixels.resize(3);
    EXPECT_TRUE(encode_png(f, error).empty());
}

TEST(Cp437, EveryCodeMapsBackToItself) {
    // Starts at 1 because code 0 becomes a space, and a space maps back to 20h.
    for (int c = 1; c < 256; ++c) EXPECT_EQ(unicode_to_cp437(cp437_to_unicode(std::uint8_t(c))), c) << c;
    EXPECT_EQ(cp437_to_unicode(0), U' ');  // 00h draws a blank
    EXPECT_FALSE(unicode_to_cp437(U'\u20AC').has_value());
}

TEST(Cp437, KnownGlyphsInUtf8) {
    // Codes below 20h stand for their glyphs, not for control characters: 0Dh is a note, not a
    // carriage return.
    const std::pair<std::uint8_t, std::string> cases[] = {
        {0x01, "\u263A"}, {0x0D, "\u266A"}, {0x41, "A"},      {0x7F, "\u2302"}, {0x80, "\u00C7"},
        {0xB3, "\u2502"}, {0xC9, "\u2554"}, {0xDB, "\u2588"}, {0xE1, "\u00DF"}, {0xFE, "\u25A0"},
        {0xFF, "\u00A0"},
    };
    for (const auto& [code, utf8] : cases) EXPECT_EQ(cp437_to_utf8(std::string(1, char(code))), utf8) << int(code);
}

}  // namespace
}  // namespace host
