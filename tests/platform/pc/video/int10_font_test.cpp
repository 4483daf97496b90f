#include <algorithm>
#include <array>
#include <vector>

#include "platform/pc/bda.h"
#include "platform/pc/video/romfont.h"
#include "video_fixture.h"

namespace pc::test {
namespace {

// Loads `rows` bytes per glyph for `count` glyphs from `first` through 1100h.
Regs load_user(Video& v, std::vector<std::uint8_t> bitmaps, int height, int count, int first, int block = 0) {
    v.m.mem().write_block(FarPtr{0x3000, 0}, bitmaps);
    Regs r;
    r.ax.x = 0x1100;
    r.bx.set_h(std::uint8_t(height));
    r.bx.set_l(std::uint8_t(block));
    r.cx.x = std::uint16_t(count);
    r.dx.x = std::uint16_t(first);
    r.es = 0x3000;
    r.bp = 0;
    v.m.interrupt(0x10, r);
    return r;
}

std::vector<std::uint8_t> pattern(int height, std::uint8_t seed) {
    std::vector<std::uint8_t> g(static_cast<std::size_t>(height));
    for (int i = 0; i < height; ++i) g[std::size_t(i)] = std::uint8_t(seed + i * 17);
    return g;
}

TEST(Int10Font, LoadedGlyphShowsInTheNextFrame) {
    Video v;
    v.put(3, 4, 'A', 0x0F);
    v.render();
    // A checkerboard of alternate pixels replaces 'A'.
    std::vector<std::uint8_t> glyph(16);
    for (int y = 0; y < 16; ++y) glyph[std::size_t(y)] = y % 2 ? 0x55 : 0xAA;
    load_user(v, glyph, 16, 1, 'A');
    EXPECT_TRUE(v.renderer().render(v.frame, Micros{0}));
    const std::uint32_t white = argb(0xFF, 0xFF, 0xFF), black = argb(0, 0, 0);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 9; ++x) {
            const bool on = x < 8 && (glyph[std::size_t(y)] & (0x80 >> x));
            ASSERT_EQ(v.cell_pixel(3, 4, x, y), on ? white : black) << "x " << x << " y " << y;
        }
}

TEST(Int10Font, UserLoadKeepsTheCharacterHeightAndTheSlotTail) {
    Video v;
    load_user(v, pattern(14 * 2, 1), 14, 2, 0x80);
    EXPECT_EQ(v.adapter().char_height(), 16);
    EXPECT_EQ(v.m.mem().read16(bda::at(bda::kCharHeight)), 16);
    const auto g = v.adapter().glyph(0, 0x81);
    const auto src = pattern(28, 1);
    for (int y = 0; y < 14; ++y) EXPECT_EQ(g[std::size_t(y)], src[std::size_t(14 + y)]) << y;
    // Rows 14 and 15 still hold the ROM glyph's.
    EXPECT_EQ(g[14], romfont::k8x16[0x81 * 16 + 14]);
    EXPECT_EQ(g[15], romfont::k8x16[0x81 * 16 + 15]);
}

TEST(Int10Font, LoadPastTheLastCodeGoesOnIntoTheNextBlock) {
    Video v;
    load_user(v, pattern(16 * 3, 7), 16, 3, 0xFF, 1);
    EXPECT_EQ(v.adapter().glyph(1, 0xFF)[0], pattern(48, 7)[0]);
    EXPECT_EQ(v.adapter().glyph(2, 0x00)[0], pattern(48, 7)[16]);
    EXPECT_EQ(v.adapter().glyph(2, 0x01)[0], pattern(48, 7)[32]);
    EXPECT_EQ(v.adapter().glyph(0, 0x00)[2], romfont::k8x16[2]);  // block 0 untouched
}

TEST(Int10Font, RomSetsReload) {
    struct Case {
        AdapterKind kind;
        std::uint16_t ax;
        int height;  // 0: the request is not there
    } cases[] = {
        {AdapterKind::vga, 0x1101, 14}, {AdapterKind::vga, 0x1102, 8}, {AdapterKind::vga, 0x1104, 16},
        {AdapterKind::ega, 0x1101, 14}, {AdapterKind::ega, 0x1102, 8}, {AdapterKind::ega, 0x1104, 0},
    };
    for (const auto& c : cases) {
        Video v(c.kind);
        load_user(v, std::vector<std::uint8_t>(256 * 16, 0x3C), 16, 256, 0);
        v.int10(c.ax, 0x0000);
        const auto rom = romfont::set(c.height);
        for (int code : {0x00, 0x41, 0xDB, 0xFF}) {
            const auto g = v.adapter().glyph(0, code);
            for (int y = 0; y < (c.height ? c.height : 16); ++y) {
                const std::uint8_t want = c.height ? rom[std::size_t(code * c.height + y)] : 0x3C;
                ASSERT_EQ(g[std::size_t(y)], want) << to_string(c.kind) << " " << std::hex << c.ax << " code " << code;
            }
        }
        EXPECT_EQ(v.adapter().char_height(), c.kind == AdapterKind::vga ? 16 : 14) << "height is not reprogrammed";
    }
}

TEST(Int10Font, CgaAndMdaIgnoreTheCharacterGenerator) {
    for (AdapterKind kind : {AdapterKind::cga, AdapterKind::mda}) {
        Video v(kind);
        const auto before = std::vector<std::uint8_t>(v.adapter().glyph(0, 'A').begin(), v.adapter().glyph(0, 'A').end());
        const Regs r = load_user(v, std::vector<std::uint8_t>(16, 0xFF), 16, 1, 'A');
        v.int10(0x1104);
        v.int10(0x1101);
        const auto g = v.adapter().glyph(0, 'A');
        EXPECT_EQ(std::vector<std::uint8_t>(g.begin(), g.end()), before) << to_string(kind);
        EXPECT_EQ(r.ax.x, 0x1100) << to_string(kind);
        // 12h/10h and 1A00h go unanswered: the framework's adapter test finds neither.
        EXPECT_EQ(v.int10(0x1200, 0x0010).bx.x, 0x0010) << to_string(kind);
        EXPECT_EQ(v.int10(0x1A00).ax.x, 0x1A00) << to_string(kind);
    }
}

TEST(Int10Font, HeightChangingLoadGivesMoreRows) {
    Video v;
    v.int10(0x1112);  // 8x8 on 400 lines
    EXPECT_EQ(v.adapter().rows(), 50);
    EXPECT_EQ(v.renderer().text_rows(), 50);
    EXPECT_EQ(v.m.mem().read8(bda::at(bda::kRows)), 49);
    EXPECT_EQ(v.render().cell_height, 8);
    v.int10(0x0003);
    EXPECT_EQ(v.adapter().rows(), 25);
}

TEST(Int10Font, BlockSelectPicksTheFontByAttributeBit3) {
    Video v;
    load_user(v, std::vector<std::uint8_t>(16, 0xFF), 16, 1, 'Q', 1);
    v.int10(0x1103, 0x0004);  // map A block 0, map B block 1
    v.put(0, 0, 'Q', 0x0F);   // bit 3 set: block 1's solid glyph
    v.put(0, 1, 'Q', 0x07);   // block 0: the ROM glyph
    v.render();
    EXPECT_EQ(v.cell_pixel(0, 0, 0, 0), argb(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(v.cell_pixel(0, 1, 0, 0), argb(0, 0, 0));
}

TEST(Int10Font, FontInformationPointsAtTheRomSets) {
    struct Case {
        AdapterKind kind;
        std::uint8_t selector;
        int height;
    } cases[] = {{AdapterKind::vga, 6, 16}, {AdapterKind::vga, 2, 14}, {AdapterKind::vga, 3, 8}, {AdapterKind::ega, 2, 14}};
    for (const auto& c : cases) {
        Video v(c.kind);
        const Regs r = v.int10(0x1130, std::uint16_t(c.selector << 8));
        EXPECT_EQ(r.cx.x, c.kind == AdapterKind::vga ? 16 : 14);
        EXPECT_EQ(r.dx.l(), 24);
        const auto rom = romfont::set(c.height);
        const FarPtr p{r.es, r.bp};
        for (int i : {0, 0x41 * c.height + 3, 255 * c.height + c.height - 1})
            ASSERT_EQ(v.m.mem().read8(p + std::uint16_t(i)), rom[std::size_t(i)]) << to_string(c.kind) << " " << i;
    }
}

// What a readable ROM set has, in each height: a blank 00h, solid and half blocks (the 8x16 set's
// upper half is 7 rows, its lower 9, as IBM drew them), box lines that
// run from edge to edge, and no two printable ASCII characters alike (OR-ing rows of the 8x16 set
// made the small "e" a "c").
TEST(RomFont, EachSetIsAReadableDesign) {
    for (const int h : {16, 14, 8}) {
        SCOPED_TRACE(h);
        const auto set = romfont::set(h);
        auto row = [&](int code, int y) { return set[std::size_t(code * h + y)]; };
        for (int y = 0; y < h; ++y) {
            EXPECT_EQ(row(0x00, y), 0);
            EXPECT_EQ(row(0xDB, y), 0xFF);                       // full block
            EXPECT_EQ(row(0xDF, y) ^ row(0xDC, y), 0xFF);        // upper and lower half blocks
            EXPECT_TRUE(row(0xDF, y) == 0xFF || row(0xDF, y) == 0x00);
            EXPECT_EQ(row(0xB3, y), row(0xB3, 0));               // | the same in every row
            EXPECT_EQ(row(0xC5, 0), row(0xB3, 0));               // + meets it top and bottom
            EXPECT_EQ(row(0xC5, h - 1), row(0xB3, 0));
        }
        EXPECT_NE(row(0xB3, 0), 0);
        EXPECT_EQ(row(0xDF, 0), 0xFF);
        EXPECT_EQ(row(0xDC, h - 1), 0xFF);
        EXPECT_LE(std::abs(std::count(set.begin() + 0xDF * h, set.begin() + 0xE0 * h, 0xFF) - h / 2), 1);
        EXPECT_EQ(std::count_if(set.begin() + 0xC4 * h, set.begin() + 0xC5 * h, [](std::uint8_t b) { return b == 0xFF; }),
                  std::ptrdiff_t(std::count(set.begin() + 0xCD * h, set.begin() + 0xCE * h, std::uint8_t(0xFF))) / 2)
            << "the double line is two single ones";
        for (int a = 0x21; a < 0x7F; ++a)
            for (int b = a + 1; b < 0x7F; ++b)
                ASSERT_FALSE(std::equal(set.begin() + a * h, set.begin() + (a + 1) * h, set.begin() + b * h))
                    << char(a) << " and " << char(b) << " look alike";
    }
}

// The 8x14 and 8x8 designs have every character of code page 437 at its code but the cent and yen
// signs (9Bh, 9Dh: code pages 850 and 865 hold other letters there); those two are derived.
TEST(RomFont, WhatNoDesignHasIsDerivedFromThe8x16Set) {
    for (const int code : {0x9B, 0x9D}) {
        const std::uint8_t* g16 = &romfont::k8x16[std::size_t(code) * 16];
        const bool keep_top = g16[0] && !g16[14] && !g16[15];
        for (int y = 0; y < 14; ++y)
            EXPECT_EQ(romfont::k8x14[std::size_t(code * 14 + y)], g16[y + (keep_top ? 0 : 1)]) << code;
        for (int y = 0; y < 8; ++y)
            EXPECT_EQ(romfont::k8x8[std::size_t(code * 8 + y)], g16[2 * y] | g16[2 * y + 1]) << code;
    }
}

// The small e and c as the PC's 8x8 and 8x14 sets draw them: the e keeps its eye and its bar apart.
TEST(RomFont, TheSmallEAndCAreThePcDesigns) {
    auto glyph = [](int h, char c) {
        const auto set = romfont::set(h);
        return std::vector<std::uint8_t>(set.begin() + c * h, set.begin() + (c + 1) * h);
    };
    using G = std::vector<std::uint8_t>;
    EXPECT_EQ(glyph(8, 'e'), (G{0x00, 0x00, 0x7C, 0xC6, 0xFE, 0xC0, 0x7C, 0x00}));
    EXPECT_EQ(glyph(8, 'c'), (G{0x00, 0x00, 0x7C, 0xC6, 0xC0, 0xC6, 0x7C, 0x00}));
    EXPECT_EQ(glyph(14, 'e'), (G{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x7C, 0xC6, 0xFE, 0xC0, 0xC6, 0x7C, 0x00, 0x00}));
    EXPECT_EQ(glyph(14, 'c'), (G{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x7C, 0xC6, 0xC0, 0xC0, 0xC6, 0x7C, 0x00, 0x00}));
}

}  // namespace
}  // namespace pc::test
