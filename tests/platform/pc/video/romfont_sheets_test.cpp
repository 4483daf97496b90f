// The ROM's three character sets as the adapter shows them: every code in a 16 x 16 grid, in the
// text mode each set makes (VGA: 25, 28 or 50 rows of 9-dot cells; EGA: 25 or 43 rows of 8-dot
// cells). KV_ROM_SHOTS=DIR writes each sheet to DIR/rom_8xH_ADAPTER.png for a person to look at
// (build target rom_font_sheets).

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/host/png.h"
#include "platform/pc/video/romfont.h"
#include "video_fixture.h"

namespace pc::test {
namespace {

constexpr char kHex[] = "0123456789ABCDEF";

void text(Video& v, int row, int col, const std::string& s, std::uint8_t attr) {
    for (char c : s) v.put(row, col++, std::uint8_t(c), attr);
}

TEST(RomFontSheets, EverySetShowsItsGlyphsCellByCell) {
    struct Case {
        AdapterKind kind;
        int height;
        std::uint16_t load;  // INT 10h 11h: the ROM set into block 0, the mode taking its height
        int rows;
    } cases[] = {
        {AdapterKind::vga, 16, 0x1114, 25}, {AdapterKind::vga, 14, 0x1111, 28}, {AdapterKind::vga, 8, 0x1112, 50},
        {AdapterKind::ega, 14, 0x1111, 25}, {AdapterKind::ega, 8, 0x1112, 43},
    };
    const char* dir = std::getenv("KV_ROM_SHOTS");
    for (const auto& c : cases) {
        const std::string name = "rom_8x" + std::to_string(c.height) + "_" + std::string(to_string(c.kind));
        SCOPED_TRACE(name);
        Video v(c.kind);
        v.int10(0x0003);
        v.int10(c.load);
        ASSERT_EQ(v.adapter().rows(), c.rows);
        text(v, 0, 2, "ROM 8x" + std::to_string(c.height) + " set, " + std::string(to_string(c.kind)), 0x0F);
        for (int i = 0; i < 16; ++i) {
            v.put(2, 8 + i * 4, std::uint8_t(kHex[i]), 0x0E);
            v.put(4 + i * (c.rows >= 43 ? 2 : 1), 2, std::uint8_t(kHex[i]), 0x0E);
            v.put(4 + i * (c.rows >= 43 ? 2 : 1), 3, '0', 0x0E);
        }
        for (int code = 0; code < 256; ++code)
            v.put(4 + (code / 16) * (c.rows >= 43 ? 2 : 1), 8 + (code % 16) * 4, std::uint8_t(code), 0x07);
        const host::Frame& f = v.render();
        EXPECT_EQ(f.cell_height, c.height);
        // Each glyph's rows, pixel for pixel (light grey on black).
        const auto rom = romfont::set(c.height);
        for (int code : {0x65, 0x63, 0xB3, 0xDB, 0xE0}) {  // e, c, │, █, α
            const int row = 4 + (code / 16) * (c.rows >= 43 ? 2 : 1), col = 8 + (code % 16) * 4;
            for (int y = 0; y < c.height; ++y)
                for (int x = 0; x < 8; ++x) {
                    const bool ink = (rom[std::size_t(code * c.height + y)] >> (7 - x)) & 1;
                    ASSERT_EQ(v.cell_pixel(row, col, x, y), ink ? argb(0xAA, 0xAA, 0xAA) : argb(0, 0, 0))
                        << code << " " << x << "," << y;
                }
        }
        if (dir) {
            std::string error;
            EXPECT_TRUE(host::write_png(f, std::filesystem::path(dir) / (name + ".png"), error)) << error;
        }
    }
}

}  // namespace
}  // namespace pc::test
