/*
 * Checks how interrupt 10h palette requests change the colours that reach the frame. A text
 * attribute selects one of 16 palette registers; on the VGA that register's value picks a DAC
 * register, which holds the red, green and blue levels. The tests write at one of these two
 * stages, render, and sample a pixel of a known cell. The EGA stops at the palette registers, and
 * CGA and MDA ignore both kinds of request.
 */
#include "platform/pc/bda.h"
#include "video_fixture.h"

namespace pc::test {
namespace {

// Every pixel of this glyph is foreground, so a sample anywhere in the cell gives the foreground
// colour.
constexpr std::uint8_t kFullBlock = 0xDB;

// Sets DAC register `reg` as the palette engine does: AX 1010h, BX register, DH/CH/CL.
void set_dac(Video& v, int reg, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    // Levels 63, 21, 42 go out as DX = 3F00h and CX = 152Ah.
    v.int10(0x1010, std::uint16_t(reg), std::uint16_t(g << 8 | b), std::uint16_t(r << 8));
}

TEST(Int10Palette, DacRegisterDrivesTextColourThroughTheDefaultPalette) {
    // Low colours map to the register of the same number, except 6, which uses 20 (14h); the
    // bright ones start at 56 (38h), so 15 uses 63.
    struct Case {
        int reg, colour;
    } cases[] = {{20, 6}, {56, 8}, {63, 15}, {7, 7}, {0, 0}, {5, 5}};
    for (const auto& c : cases) {
        Video v;
        v.put(0, 0, kFullBlock, std::uint8_t(c.colour));
        v.render();
        set_dac(v, c.reg, 63, 21, 42);
        v.render();
        // Six-bit levels stretch to eight bits: 63 becomes FFh, 21 becomes 55h and 42 becomes AAh.
        // The text is unchanged since the first render, so the DAC write alone must cause the
        // repaint.
        EXPECT_EQ(v.cell_pixel(0, 0, 3, 3), argb(0xFF, 0x55, 0xAA)) << "register " << c.reg;
    }
}

TEST(Int10Palette, DefaultColoursAreTheStandardSixteen) {
    Video v;
    const std::uint32_t want[16] = {argb(0, 0, 0),       argb(0, 0, 0xAA),    argb(0, 0xAA, 0),    argb(0, 0xAA, 0xAA),
                                    argb(0xAA, 0, 0),    argb(0xAA, 0, 0xAA), argb(0xAA, 0x55, 0), argb(0xAA, 0xAA, 0xAA),
                                    argb(0x55, 0x55, 0x55), argb(0x55, 0x55, 0xFF), argb(0x55, 0xFF, 0x55),
                                    argb(0x55, 0xFF, 0xFF), argb(0xFF, 0x55, 0x55), argb(0xFF, 0x55, 0xFF),
                                    argb(0xFF, 0xFF, 0x55), argb(0xFF, 0xFF, 0xFF)};
    for (AdapterKind kind : {AdapterKind::vga, AdapterKind::ega, AdapterKind::cga}) {
        Video w(kind);
        // Colour c sits in column c, so one frame covers all 16.
        for (int c = 0; c < 16; ++c) w.put(0, c, kFullBlock, std::uint8_t(c));
        w.render();
        for (int c = 0; c < 16; ++c) EXPECT_EQ(w.cell_pixel(0, c, 2, 2), want[c]) << to_string(kind) << " colour " << c;
    }
}

TEST(Int10Palette, DacRegistersKeepSixBitsAndReadBack) {
    Video v;
    // Bits 6 and 7 are dropped: FFh reads back as 3Fh, 40h as 0, and 2Ah fits unchanged.
    set_dac(v, 20, 0xFF, 0x40, 0x2A);
    const Regs r = v.int10(0x1015, 20);
    EXPECT_EQ(r.dx.h(), 0x3F);
    EXPECT_EQ(r.cx.h(), 0x00);
    EXPECT_EQ(r.cx.l(), 0x2A);

    const std::uint8_t block[] = {1, 2, 3, 4, 5, 6};
    v.m.mem().write_block(FarPtr{0x2000, 0}, block);
    Regs w;
    w.ax.x = 0x1012;
    w.bx.x = 254;
    w.cx.x = 5;  // runs past the last register: only two are set
    w.es = 0x2000;
    v.m.interrupt(0x10, w);
    EXPECT_EQ(v.adapter().dac(255), (std::array<std::uint8_t, 3>{4, 5, 6}));
    // Register 0 is still black, so the count did not wrap round from 255.
    EXPECT_EQ(v.adapter().dac(0), (std::array<std::uint8_t, 3>{0, 0, 0}));
}

TEST(Int10Palette, EgaHasPaletteRegistersButNoDac) {
    Video v(AdapterKind::ega);
    v.put(0, 0, kFullBlock, 0x06);
    v.put(0, 1, kFullBlock, 0x01);
    set_dac(v, 20, 63, 63, 63);                        // no DAC: nothing happens
    v.int10(0x1000, 0x3F01);                           // colour 1 := rgbRGB 3Fh (white)
    const Regs dcc = v.int10(0x1A00, 0x1234);          // no display combination service
    EXPECT_EQ(dcc.ax.x, 0x1A00);
    EXPECT_EQ(dcc.bx.x, 0x1234);
    v.render();
    // Colour 6 keeps its default brown, which shows that the DAC request had no effect.
    EXPECT_EQ(v.cell_pixel(0, 0, 1, 1), argb(0xAA, 0x55, 0x00));
    EXPECT_EQ(v.cell_pixel(0, 1, 1, 1), argb(0xFF, 0xFF, 0xFF));
    const Regs info = v.int10(0x1200, 0x0010);
    EXPECT_EQ(info.bx.x, 0x0003);  // colour, 256K
    EXPECT_EQ(info.cx.l(), 0x09);
}

TEST(Int10Palette, VgaIdentifiesItself) {
    Video v;
    const Regs r = v.int10(0x1A00);
    EXPECT_EQ(r.ax.l(), 0x1A);
    EXPECT_EQ(r.bx.x, 0x0008);
    // BL went in as 10h; a changed BL is the sign that the request was answered.
    EXPECT_NE(v.int10(0x1200, 0x0010).bx.l(), 0x10);
}

TEST(Int10Palette, CgaAndMdaIgnorePaletteRequests) {
    for (AdapterKind kind : {AdapterKind::cga, AdapterKind::mda}) {
        Video v(kind);
        v.put(0, 0, kFullBlock, 0x01);
        v.render();
        const std::uint32_t before = v.cell_pixel(0, 0, 1, 1);
        v.int10(0x1000, 0x3F01);
        set_dac(v, 1, 63, 0, 0);
        v.int10(0x1003, 0x0000);
        v.render();
        EXPECT_EQ(v.cell_pixel(0, 0, 1, 1), before) << to_string(kind);
        EXPECT_TRUE(v.adapter().blink_enabled()) << to_string(kind);
    }
}

TEST(Int10Palette, BlinkBitBecomesBackgroundIntensity) {
    Video v;
    v.put(0, 0, ' ', 0xC0);  // background 12 without blink, 4 blinking
    v.render(kBlinkOn);
    // Blinking takes bit 7 away from the colour, leaving background 4 (red). The cell is a space,
    // so its background shows in either blink phase.
    EXPECT_EQ(v.cell_pixel(0, 0, 0, 0), argb(0xAA, 0, 0));
    v.int10(0x1003, 0x0000);
    EXPECT_FALSE(v.adapter().blink_enabled());
    EXPECT_EQ(v.m.mem().read8(bda::at(bda::kModeControl)) & 0x20, 0);
    v.render(kBlinkOff);
    EXPECT_EQ(v.cell_pixel(0, 0, 0, 0), argb(0xFF, 0x55, 0x55));
    v.int10(0x1003, 0x0001);
    EXPECT_NE(v.m.mem().read8(bda::at(bda::kModeControl)) & 0x20, 0);
}

TEST(Int10Palette, ModeSetRestoresColoursUnlessPaletteLoadingIsOff) {
    Video v;
    set_dac(v, 20, 1, 2, 3);
    // Points colour 6 at DAC register 0, so the mode set has both a palette register and a DAC
    // register to restore.
    v.int10(0x1000, 0x0006);
    v.int10(0x0003);
    EXPECT_EQ(v.adapter().dac(20), (std::array<std::uint8_t, 3>{42, 21, 0}));
    EXPECT_EQ(v.adapter().palette_register(6), 0x14);
    // AL = 12h acknowledges the request. The setting has to outlast the next mode set, which then
    // leaves register 20 as written.
    EXPECT_EQ(v.int10(0x1201, 0x0031).ax.l(), 0x12);  // default palette loading off
    set_dac(v, 20, 1, 2, 3);
    v.int10(0x0003);
    EXPECT_EQ(v.adapter().dac(20), (std::array<std::uint8_t, 3>{1, 2, 3}));
}

}  // namespace
}  // namespace pc::test
