/*
 * Checks what setting a video mode through interrupt 10h does to the adapter, the BIOS data area,
 * text memory and the font. Each test builds its own Video, so a case starts from its adapter's
 * power-on mode. Requests go in through v.int10, and the results are read back from the adapter,
 * the renderer and emulated memory, which have to agree. put counts rows and columns from 0, while
 * char_at counts from 1.
 */
#include "platform/pc/bda.h"
#include "platform/pc/video/romfont.h"
#include "video_fixture.h"

namespace pc::test {
namespace {

TEST(Int10Modes, PowerOnStateInTheDataArea) {
    struct Case {
        AdapterKind kind;
        std::uint8_t mode;
        std::uint16_t shape, crtc;
        std::uint8_t rows;
        std::uint16_t height;
    } cases[] = {{AdapterKind::vga, 3, 0x0607, 0x3D4, 24, 16},
                 {AdapterKind::ega, 3, 0x0607, 0x3D4, 24, 14},
                 {AdapterKind::cga, 3, 0x0607, 0x3D4, 0, 0},
                 {AdapterKind::mda, 7, 0x0B0C, 0x3B4, 0, 0}};
    for (const auto& c : cases) {
        Video v(c.kind);
        const auto& mem = v.m.mem();
        EXPECT_EQ(mem.read8(bda::at(bda::kVideoMode)), c.mode) << to_string(c.kind);
        EXPECT_EQ(mem.read16(bda::at(bda::kColumns)), 80) << to_string(c.kind);
        EXPECT_EQ(mem.read16(bda::at(bda::kCursorShape)), c.shape) << to_string(c.kind);
        EXPECT_EQ(mem.read16(bda::at(bda::kCrtcPort)), c.crtc) << to_string(c.kind);
        // The data area holds the number of the last row, so 25 rows read as 24. CGA and MDA leave
        // this byte and the character height at zero.
        EXPECT_EQ(mem.read8(bda::at(bda::kRows)), c.rows) << to_string(c.kind);
        EXPECT_EQ(mem.read16(bda::at(bda::kCharHeight)), c.height) << to_string(c.kind);
        const Regs r = v.int10(0x0F00);
        // AH returns the column count, 80 or 50h, above the mode number in AL.
        EXPECT_EQ(r.ax.x, 0x5000 | c.mode) << to_string(c.kind);
        EXPECT_EQ(v.renderer().char_at(1, 1), ' ');
        EXPECT_EQ(v.m.mem().read8(FarPtr{v.adapter().text_segment(), 1}), 0x07);
    }
}

TEST(Int10Modes, OnlyTheAdaptersOwnModesAreSet) {
    struct Case {
        AdapterKind kind;
        std::uint8_t mode;
        bool taken;
    } cases[] = {
        {AdapterKind::vga, 0x12, true},  {AdapterKind::vga, 0x10, true},  {AdapterKind::vga, 0x07, false},
        {AdapterKind::vga, 0x13, false}, {AdapterKind::ega, 0x12, false}, {AdapterKind::ega, 0x10, true},
        {AdapterKind::cga, 0x10, false}, {AdapterKind::mda, 0x03, false}, {AdapterKind::mda, 0x07, true},
        {AdapterKind::cga, 0x83, false},
    };
    for (const auto& c : cases) {
        Video v(c.kind);
        const std::uint8_t start = v.adapter().mode();
        v.put(0, 0, 'K', 0x1E);
        v.int10(c.mode);
        // Bit 7 of a request asks to keep the screen and is no part of the mode number, so it is
        // masked off.
        EXPECT_EQ(v.adapter().mode(), c.taken ? (c.mode & 0x7F) : start) << to_string(c.kind) << " " << int(c.mode);
        EXPECT_EQ(v.m.mem().read8(bda::at(bda::kVideoMode)), v.adapter().mode()) << to_string(c.kind);
        if (!c.taken) {
            EXPECT_EQ(v.renderer().char_at(1, 1), 'K') << "screen kept " << to_string(c.kind);
        }
    }
}

TEST(Int10Modes, TextModeSetClearsAndReloadsTheFont) {
    Video v;
    v.put(7, 7, 'Z', 0x4E);
    v.adapter().set_glyph_row(0, 'A', 3, 0x81);
    // Moves the cursor to row 5, column 5, so the final position of 0 proves that the mode set
    // homed it.
    v.int10(0x0200, 0, 0, 0x0505);
    v.int10(0x0003);
    EXPECT_EQ(v.renderer().char_at(8, 8), ' ');
    EXPECT_EQ(v.adapter().glyph(0, 'A')[3], romfont::k8x16['A' * 16 + 3]);
    EXPECT_EQ(v.int10(0x0300).dx.x, 0);
}

TEST(Int10Modes, KeepScreenBitLeavesTextMemory) {
    Video v;
    v.put(7, 7, 'Z', 0x4E);
    v.int10(0x0083);
    EXPECT_EQ(v.renderer().char_at(8, 8), 'Z');
    EXPECT_EQ(v.int10(0x0F00).ax.l(), 0x83);
    v.int10(0x0003);
    EXPECT_EQ(v.int10(0x0F00).ax.l(), 0x03);
}

TEST(Int10Modes, GraphicsAndBackToText) {
    Video v;
    v.int10(0x0012);
    EXPECT_EQ(v.adapter().gfx_width(), 640);
    EXPECT_EQ(v.adapter().gfx_height(), 480);
    EXPECT_EQ(v.renderer().char_at(1, 1), 0);
    EXPECT_EQ(v.renderer().dump_screen(), "graphics mode 12h 640x480\n");
    // 480 lines of 16-line characters make 30 rows, stored as 29.
    EXPECT_EQ(v.m.mem().read8(bda::at(bda::kRows)), 29);
    v.int10(0x0003);
    EXPECT_FALSE(v.adapter().graphics());
    EXPECT_TRUE(v.adapter().gfx_pixels().empty());
    EXPECT_EQ(v.render().width, 720);
}

}  // namespace
}  // namespace pc::test
