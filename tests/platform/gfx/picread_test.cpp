/*
 * Runs PICREAD on an emulated machine and checks the screen, the colour registers and the result
 * code. Most tests follow one path: build a KitMachine, put a PCX file on its drive C, call
 * SETHIRES(0), then PICREAD, then read pixels and registers back. The wanted picture comes from
 * decode_pcx and to_screen_colours on the same file, so the screen comparison covers placing,
 * drawing and colour setting and takes the decoding as given. The reduction to sixteen colours is
 * tested on a hand-made Picture with no machine at all.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "kit_fixture.h"
#include "platform/gfx/pcx.h"
#include "platform/gfx/screen_colours.h"

namespace gfx::test {
namespace {

using pc::AdapterKind;

// A file that can't be opened gives an empty vector, which shows up later as a decode error. The
// stream buffer iterators take every byte, where formatted reading would skip blanks.
std::vector<std::uint8_t> file_bytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Uses EXPECT because ASSERT can't be used in a function that returns a value; after a failed
// decode the test goes on with whatever `pic` holds.
ScreenPicture expected(const std::filesystem::path& p) {
    Picture pic;
    EXPECT_EQ(decode_pcx(file_bytes(p), pic), PcxError::none) << p;
    return to_screen_colours(pic);
}

// What colour number c shows now, as 8-bit RGB of the DAC or the EGA palette register.
Rgb shown(KitMachine& k, int c) {
    // On an adapter with a DAC the colour number goes through dac_index first, as it need not be
    // the DAC entry's own number. A DAC level has 6 bits, so shifting by 2 turns 63 into 252, not
    // 255.
    if (k.a().has_dac()) {
        const auto d = k.a().dac(k.a().dac_index(c));
        return {std::uint8_t(d[0] << 2), std::uint8_t(d[1] << 2), std::uint8_t(d[2] << 2)};
    }
    const auto v = k.a().palette_register(c);
    // Each gun has two bits in the register, one worth 0xAA and one worth 0x55. Register value
    // 0x14 has bits 2 and 4 set: red is 0xAA, green 0x55 and blue 0.
    auto level = [&](int aa_bit, int x55_bit) { return std::uint8_t(((v >> aa_bit) & 1) * 0xAA + ((v >> x55_bit) & 1) * 0x55); };
    return {level(2, 5), level(1, 4), level(0, 3)};
}

// Each picture lands with its lower-left corner on (190, 180) and sets its colours.
TEST(PicRead, ShowsPicturesWithTheirColours) {
    const char* files[] = {"planar16_37x11.pcx", "packed16_37x11.pcx", "indexed16_37x11.pcx", "indexed256_33x7.pcx",
                           "mono_13x5.pcx"};
    for (auto kind : {AdapterKind::vga, AdapterKind::ega}) {
        for (const char* f : files) {
            SCOPED_TRACE(std::string(pc::to_string(kind)) + " " + f);
            KitMachine k(kind);
            k.put_fixture(f, "PIC.PCX");
            const ScreenPicture want = expected(k.drive_c() / "PIC.PCX");
            k.kit().SETHIRES(0);
            ASSERT_EQ(k.kit().PICREAD(190, 180, 0, "PIC.PCX"), PictureResult::shown) << k.kit().last_error();
            EXPECT_TRUE(k.kit().last_error().empty());
            // The row of 180 is the picture's bottom row and belongs to it, hence the + 1: with
            // the bottom on row 300, 11 rows start at 290.
            const int left = k.kit().column(190), top = k.kit().row(180) - want.height + 1;
            for (int y = 0; y < want.height; ++y)
                for (int x = 0; x < want.width; ++x)
                    ASSERT_EQ(k.px(left + x, top + y), want.pixels[std::size_t(y * want.width + x)]) << x << "," << y;
            // The columns just left and right of the picture must still hold the background, which
            // catches a row drawn too wide, such as one that includes padding.
            EXPECT_EQ(k.px(left - 1, top), 0);
            EXPECT_EQ(k.px(left + want.width, top), 0);
            for (std::size_t c = 0; c < want.colours.size(); ++c) {
                const Rgb got = shown(k, int(c)), w = want.colours[c];
                if (kind == AdapterKind::vga) {
                    // The two low bits of each level are lost in the DAC, so 0xFF is wanted back
                    // as 0xFC.
                    EXPECT_EQ(got, (Rgb{std::uint8_t(w.r & 0xFC), std::uint8_t(w.g & 0xFC), std::uint8_t(w.b & 0xFC)}));
                } else {
                    // The register can't hold a full RGB value, so both sides are brought down to
                    // an EGA colour before they are compared.
                    EXPECT_EQ(ega_colour(got), ega_colour(w));
                }
            }
        }
    }
}

TEST(PicRead, PaletteOneKeepsTheScreenColours) {
    KitMachine k(AdapterKind::vga);
    k.put_fixture("planar16_37x11.pcx", "PIC.PCX");
    k.kit().SETHIRES(0);
    // Taken after SETHIRES, so that colours set by the mode change don't count as a change made by
    // PICREAD.
    std::vector<std::array<std::uint8_t, 3>> before;
    for (int i = 0; i < 256; ++i) before.push_back(k.a().dac(i));
    ASSERT_EQ(k.kit().PICREAD(190, 180, 1, "PIC.PCX"), PictureResult::shown);
    for (int i = 0; i < 256; ++i) EXPECT_EQ(k.a().dac(i), before[std::size_t(i)]) << i;
}

// A 256-colour picture of more than 16 colours keeps its 16 most used and maps the rest to them.
TEST(PicRead, ManyColoursAreReducedToSixteen) {
    Picture pic;
    pic.width = 20;
    pic.height = 1;
    // Entry i is red level i, so a colour in the result tells which entry it came from and the
    // nearest entry is simply the nearest number.
    for (int i = 0; i < 256; ++i) pic.palette.push_back({std::uint8_t(i), 0, 0});
    // Entries 100-115 used once each, 200 three times, 117 once: 18 entries in use.
    for (int e = 100; e < 116; ++e) pic.pixels.push_back(std::uint8_t(e));
    pic.pixels.push_back(200);
    pic.pixels.push_back(200);
    pic.pixels.push_back(200);
    pic.pixels.push_back(117);
    const ScreenPicture s = to_screen_colours(pic);
    ASSERT_EQ(s.colours.size(), 16u);
    // 200 is the most used: kept. Of the single uses, the lower entries win: 100-114 kept, 115 and 117 not.
    EXPECT_EQ(s.colours.back(), (Rgb{200, 0, 0}));
    // The most used entry, 200, comes last and 100 first: the kept colours stay in palette order,
    // not in order of use.
    EXPECT_EQ(s.colours.front(), (Rgb{100, 0, 0}));
    for (std::size_t i = 0; i < s.pixels.size(); ++i) EXPECT_LT(s.pixels[i], 16);
    // Pixel 15 holds entry 115, which is 1 away from 114 and 85 away from 200. Pixel 19 holds 117,
    // 3 away from 114 and 83 from 200.
    EXPECT_EQ(s.colours[s.pixels[15]], (Rgb{114, 0, 0})) << "115 shows as its nearest kept entry";
    EXPECT_EQ(s.colours[s.pixels[19]], (Rgb{114, 0, 0})) << "117 too";
}

// A 256-colour picture past the size limit whose last 769 bytes within the limit look like a
// palette block: read only that far it would show in colours that are not its own.
std::vector<std::uint8_t> oversized_256() {
    std::vector<std::uint8_t> f(kMaxPictureBytes + 2048, 0);
    // The header of a 4 by 1 picture with 8 bits per pixel, one plane and 4 bytes per line. The
    // largest x is 3 and the smallest 0, which makes the width 4.
    f[0] = 0x0A, f[1] = 5, f[2] = 1, f[3] = 8, f[8] = 3, f[65] = 1, f[66] = 4;
    f[128] = 0xC4;  // four pixels of entry 5
    f[129] = 0x05;
    // The palette marker stands 769 bytes before the end, ahead of 256 entries of 3 bytes. This
    // one is placed as if the file ended at the limit, the next one for the real end.
    f[kMaxPictureBytes - 769] = 0x0C;
    f[f.size() - 769] = 0x0C;
    return f;
}

TEST(PicRead, BadFilesShowNothingAndKeepTheColours) {
    struct Case {
        const char* what;
        const char* fixture;  // nullptr: `bytes`, or no file at all when those are empty
        PictureResult result;
        std::vector<std::uint8_t> bytes = {};
    };
    const Case cases[] = {
        {"no file", nullptr, PictureResult::not_found},
        {"cut short", "truncated_planar16.pcx", PictureResult::damaged},
        {"palette gone", "nopalette256.pcx", PictureResult::damaged},
        {"not a picture", "README.md", PictureResult::damaged},
        {"too large", nullptr, PictureResult::unreadable, oversized_256()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        KitMachine k(AdapterKind::vga);
        if (c.fixture) {
            std::filesystem::copy_file(std::filesystem::path(KV_SOURCE_DIR) / "tests/fixtures/pcx" / c.fixture,
                                       k.drive_c() / "PIC.PCX");
        } else if (!c.bytes.empty()) {
            // The unnamed stream closes at the end of the statement, so the whole file is on disk
            // before PICREAD opens it.
            std::ofstream(k.drive_c() / "PIC.PCX", std::ios::binary)
                .write(reinterpret_cast<const char*>(c.bytes.data()), std::streamsize(c.bytes.size()));
        }
        k.kit().SETHIRES(0);
        // Fills the screen with colour 7, so that a pixel drawn in another colour lowers the count
        // of 307,200 checked below.
        k.kit().BOXFILL(0, 0, kUnitsWide, kUnitsHigh, 0, 7);
        std::vector<std::array<std::uint8_t, 3>> before;
        for (int i = 0; i < 256; ++i) before.push_back(k.a().dac(i));
        EXPECT_EQ(k.kit().PICREAD(190, 180, 0, "PIC.PCX"), c.result);
        EXPECT_FALSE(k.kit().last_error().empty());
        EXPECT_EQ(k.count(7), std::size_t(640 * 480)) << "nothing drawn";
        for (int i = 0; i < 256; ++i) ASSERT_EQ(k.a().dac(i), before[std::size_t(i)]) << i;
    }
}

TEST(PicRead, PicturesPastTheEdgesAreClipped) {
    KitMachine k(AdapterKind::vga);
    k.put_fixture("planar16_37x11.pcx", "PIC.PCX");
    k.kit().SETHIRES(0);
    // The last pair holds the extremes of a 16-bit coordinate, where adding the picture's size
    // must not wrap round. A picture that is clipped still counts as shown.
    for (auto [x, y] : {std::pair{1330, 500}, {-30, 500}, {600, 1010}, {600, -5}, {-32768, 32767}}) {
        EXPECT_EQ(k.kit().PICREAD(std::int16_t(x), std::int16_t(y), 0, "PIC.PCX"), PictureResult::shown);
    }
    // One machine takes all five pictures, so some pixels of colour 15 must be left; clipping
    // everything away would fail here.
    EXPECT_GT(k.count(15), 0u);
}

// The picture the logo program shows: whole on both screens at the place the program puts it.
TEST(PicRead, LogoPictureFitsBothScreens) {
    const auto logo = std::filesystem::path(KV_BINARY_DIR) / "disk" / "KSL_1G.PCX";
    ASSERT_TRUE(std::filesystem::exists(logo)) << "built by the logo_picture target";
    Picture pic;
    ASSERT_EQ(decode_pcx(file_bytes(logo), pic), PcxError::none);
    EXPECT_EQ(pic.palette.size(), 16u);
    for (auto kind : {AdapterKind::vga, AdapterKind::ega}) {
        KitMachine k(kind);
        std::filesystem::copy_file(logo, k.drive_c() / "KSL_1G.PCX");
        k.kit().SETHIRES(0);
        ASSERT_EQ(k.kit().PICREAD(190, 180, 0, "KSL_1G.PCX"), PictureResult::shown);
        // The bottom row is fixed by 180, so a picture too tall for the screen would show as a
        // negative top.
        const int top = k.kit().row(180) - pic.height + 1, left = k.kit().column(190);
        EXPECT_GE(top, 0);
        EXPECT_LE(left + pic.width, k.a().gfx_width());
        k.shot(std::string("gfx_logo_") + std::string(pc::to_string(kind)));
    }
}

}  // namespace
}  // namespace gfx::test
