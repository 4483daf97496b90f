/*
 * Checks the pixels, timing and text dumps that the renderer makes from the adapter's state. A
 * test writes cells with put or through emulated memory, sets modes, cursor and palette through
 * interrupt 10h, then renders into v.frame at a chosen time. The time decides the cursor and blink
 * phases, so tests that sample cell 0,0 often hide the cursor first. The result of render tells
 * whether anything was redrawn, and several tests depend on what earlier calls already drew into
 * the same frame.
 */
#include <string>

#include "video_fixture.h"

namespace pc::test {
namespace {

constexpr std::uint32_t kBlack = argb(0, 0, 0), kGrey = argb(0xAA, 0xAA, 0xAA), kWhite = argb(0xFF, 0xFF, 0xFF);

TEST(Render, FrameAndCellSizeFollowTheAdapter) {
    struct Case {
        AdapterKind kind;
        // The sizes follow from 80 columns and 25 rows: 80 x 9 = 720 by 25 x 16 = 400 on the VGA,
        // and 80 x 8 = 640 by 25 x 14 = 350 on the EGA.
        int width, height, cell_w, cell_h;
    } cases[] = {{AdapterKind::vga, 720, 400, 9, 16},
                 {AdapterKind::ega, 640, 350, 8, 14},
                 {AdapterKind::cga, 640, 200, 8, 8},
                 {AdapterKind::mda, 720, 350, 9, 14}};
    for (const auto& c : cases) {
        Video v(c.kind);
        const auto& f = v.render();
        EXPECT_EQ(f.width, c.width) << to_string(c.kind);
        EXPECT_EQ(f.height, c.height) << to_string(c.kind);
        EXPECT_EQ(f.cell_width, c.cell_w) << to_string(c.kind);
        EXPECT_EQ(f.cell_height, c.cell_h) << to_string(c.kind);
        EXPECT_EQ(f.pixels.size(), std::size_t(c.width * c.height)) << to_string(c.kind);
    }
}

TEST(Render, GraphicsModesAtTheirSize) {
    struct Case {
        AdapterKind kind;
        std::uint16_t mode;
        int width, height;
    } cases[] = {{AdapterKind::vga, 0x12, 640, 480}, {AdapterKind::vga, 0x10, 640, 350}, {AdapterKind::ega, 0x10, 640, 350}};
    for (const auto& c : cases) {
        Video v(c.kind);
        v.int10(c.mode);
        ASSERT_TRUE(v.adapter().graphics());
        // Sets the sixth pixel of the last line; in 640x480 that is index 640 x 479 + 5 = 306565.
        // Using the last line also shows that the whole height is drawn.
        v.adapter().gfx_pixels()[std::size_t(c.width * (c.height - 1) + 5)] = 6;
        // The pixel went straight into the adapter's buffer, so the change has to be announced
        // before rendering.
        v.adapter().mark_dirty();
        const auto& f = v.render();
        EXPECT_EQ(f.width, c.width);
        EXPECT_EQ(f.height, c.height);
        // A graphics frame has no character cells, which a width of 0 expresses.
        EXPECT_EQ(f.cell_width, 0);
        EXPECT_EQ(v.pixel(5, c.height - 1), argb(0xAA, 0x55, 0)) << to_string(c.kind) << " " << c.mode;
        EXPECT_EQ(v.pixel(6, c.height - 1), kBlack);
    }
}

TEST(Render, NinthColumnRepeatsTheEighthOnlyForLineCharacters) {
    struct Case {
        // The codes sit on both sides of the range C0h to DFh, whose glyphs must join up across
        // the nine-pixel cell.
        std::uint8_t code;
        bool repeats;
    } cases[] = {{0xBF, false}, {0xC0, true}, {0xC4, true}, {0xDF, true}, {0xE0, false}, {'A', false}};
    Video v;
    // Every glyph under test gets its eighth column set in every row.
    std::vector<std::uint8_t> glyph(16, 0x01);
    v.m.mem().write_block(FarPtr{0x3000, 0}, glyph);
    for (int i = 0; i < int(std::size(cases)); ++i) {
        Regs r;
        r.ax.x = 0x1100;
        // BH = 16 bytes per glyph, BL = font block 0. The same bitmap at 3000:0000 serves each
        // code in turn.
        r.bx.x = 0x1000;
        r.cx.x = 1;
        r.dx.x = cases[i].code;
        r.es = 0x3000;
        v.m.interrupt(0x10, r);
        v.put(0, i, cases[i].code, 0x1F);
    }
    v.render();
    const std::uint32_t blue = argb(0, 0, 0xAA);
    for (int i = 0; i < int(std::size(cases)); ++i) {
        EXPECT_EQ(v.cell_pixel(0, i, 7, 5), kWhite) << std::hex << int(cases[i].code);
        // Column 8 has no bit in the font: it copies column 7 (white) or takes the background
        // (blue).
        EXPECT_EQ(v.cell_pixel(0, i, 8, 5), cases[i].repeats ? kWhite : blue) << std::hex << int(cases[i].code);
    }
}

TEST(Render, BlinkingCharactersFollowThePhase) {
    struct Case {
        AdapterKind kind;
        // A VGA blink phase lasts 16 frames, about 228,291 microseconds. So 228,000 is still in
        // the first, visible phase, 229,000 is in the hidden one, and 457,000 is past the second
        // change at about 456,582. The MDA still shows the character at 310,000, so its phase is
        // longer.
        Micros at;
        bool shown;
    } cases[] = {{AdapterKind::vga, kBlinkOn, true},  {AdapterKind::vga, kBlinkOff, false},
                 {AdapterKind::vga, Micros{228'000}, true}, {AdapterKind::vga, Micros{229'000}, false},
                 {AdapterKind::vga, Micros{457'000}, true}, {AdapterKind::ega, kBlinkOff, false},
                 {AdapterKind::cga, kBlinkOff, false}, {AdapterKind::mda, Micros{310'000}, true},
                 {AdapterKind::mda, kBlinkOff, false}};
    for (const auto& c : cases) {
        Video v(c.kind);
        v.int10(0x0100, 0, 0x2000);  // no cursor
        v.put(0, 0, 0xDB, 0x8F);     // blinking white block on black
        v.put(0, 1, 0xDB, 0x0F);     // steady
        v.render(c.at);
        // The steady neighbour in the same frame supplies the colour to compare with.
        const std::uint32_t white = v.cell_pixel(0, 1, 2, 2);
        EXPECT_EQ(v.cell_pixel(0, 0, 2, 2), c.shown ? white : kBlack) << to_string(c.kind) << " at " << c.at.count();
    }
}

TEST(Render, BlinkPhaseChangeRedrawsOnlyWhenSomethingBlinks) {
    Video v;
    v.int10(0x0100, 0, 0x2000);
    v.render(kBlinkOn);
    EXPECT_FALSE(v.renderer().render(v.frame, kBlinkOff)) << "nothing blinks";
    v.put(5, 5, 'B', 0x87);
    EXPECT_TRUE(v.renderer().render(v.frame, kBlinkOff));
    // The phase is the same as in the call before, so there is nothing left to redraw.
    EXPECT_FALSE(v.renderer().render(v.frame, kBlinkOff));
    // 460,000 microseconds falls in the third phase, where the character shows again.
    EXPECT_TRUE(v.renderer().render(v.frame, Micros{460'000}));
}

TEST(Render, HardwareCursorBlinksInTheCellsForeground) {
    struct Case {
        AdapterKind kind;
        int line;  // a scan line of the default underline cursor
    } cases[] = {{AdapterKind::vga, 13}, {AdapterKind::ega, 11}, {AdapterKind::cga, 7}, {AdapterKind::mda, 12}};
    for (const auto& c : cases) {
        Video v(c.kind);
        v.put(2, 3, ' ', 0x0F);
        // DX = 0203h puts the cursor at row 2, column 3, on the cell written above. That cell is a
        // space, so any white in it comes from the cursor.
        v.int10(0x0200, 0, 0, 0x0203);
        v.render(kBlinkOn);
        EXPECT_EQ(v.cell_pixel(2, 3, 4, c.line), kWhite) << to_string(c.kind);
        EXPECT_EQ(v.cell_pixel(2, 3, 4, 1), kBlack) << to_string(c.kind);
        EXPECT_EQ(v.cell_pixel(2, 4, 4, c.line), kBlack) << to_string(c.kind);
        EXPECT_TRUE(v.renderer().render(v.frame, kCursorOff)) << to_string(c.kind);
        EXPECT_EQ(v.cell_pixel(2, 3, 4, c.line), kBlack) << to_string(c.kind);
    }
}

TEST(Render, VgaShowsNoCursorWhenStartIsBelowEnd) {
    for (AdapterKind kind : {AdapterKind::vga, AdapterKind::ega}) {
        Video v(kind);
        v.put(0, 0, ' ', 0x0F);
        v.int10(0x0100, 0, 0x0D02);
        v.render(kBlinkOn);
        const bool wraps = kind != AdapterKind::vga;
        EXPECT_EQ(v.cell_pixel(0, 0, 0, 0), wraps ? kWhite : kBlack) << to_string(kind);
        EXPECT_EQ(v.cell_pixel(0, 0, 0, 13), wraps ? kWhite : kBlack) << to_string(kind);
        EXPECT_EQ(v.cell_pixel(0, 0, 0, 7), kBlack) << to_string(kind);
    }
}

TEST(Render, MonochromeAttributes) {
    struct Case {
        std::uint8_t attr;
        std::uint32_t glyph, background, underline;  // pixel colours
    } cases[] = {
        {0x07, kGrey, kBlack, kBlack},  {0x0F, kWhite, kBlack, kBlack}, {0x01, kGrey, kBlack, kGrey},
        {0x09, kWhite, kBlack, kWhite}, {0x70, kBlack, kGrey, kGrey},   {0x00, kBlack, kBlack, kBlack},
        {0x88, kBlack, kBlack, kBlack}, {0x17, kGrey, kBlack, kBlack},
    };
    for (const auto& c : cases) {
        Video v(AdapterKind::mda);
        v.int10(0x0100, 0, 0x2000);
        v.put(0, 0, 'H', c.attr);  // 'H': rows 2-3 hold pixels at column 0
        v.render(kBlinkOn);
        EXPECT_EQ(v.cell_pixel(0, 0, 0, 3), c.glyph) << std::hex << int(c.attr);
        // Column 3 of row 3 lies between the uprights of the H, so it shows the background.
        EXPECT_EQ(v.cell_pixel(0, 0, 3, 3), c.background) << std::hex << int(c.attr);
        EXPECT_EQ(v.cell_pixel(0, 0, 3, 12), c.underline) << std::hex << int(c.attr);
    }
}

TEST(Render, TextPointerIsDrawnButNotRead) {
    Video v;
    v.put(4, 10, 'k', 0x1E);
    TextPointer p;
    p.visible = true;
    p.row = 4;
    p.col = 10;
    // The cell word is ANDed with the screen mask, then XORed with the cursor mask: 1E6Bh becomes
    // 1000h, then 1FDBh, a white block on the old blue background.
    p.screen_mask = 0xF000;
    p.cursor_mask = 0x0FDB;  // full block in white, keep background and blink
    v.adapter().set_text_pointer(p);
    v.render();
    EXPECT_EQ(v.cell_pixel(4, 10, 3, 3), kWhite);
    EXPECT_EQ(v.cell_pixel(4, 10, 8, 3), kWhite);  // DBh: ninth column repeats
    EXPECT_EQ(v.int10(0x0200, 0, 0, 0x040A).ax.x, 0x0200);
    // Reading the cell gives the stored 1E6Bh, not the pointer's 1FDBh.
    EXPECT_EQ(v.int10(0x0800).ax.x, 0x1E00 | 'k');
    EXPECT_EQ(v.renderer().char_at(5, 11), 'k');
    // A dumped line is 80 characters and a newline, so row 4, column 10 is at 4 x 81 + 10 = 334.
    EXPECT_EQ(v.renderer().dump_screen().substr(std::size_t(4 * 81 + 10), 1), "k");

    p.visible = false;
    v.adapter().set_text_pointer(p);
    // Text memory did not change, so hiding the pointer must by itself mark its cell for
    // redrawing.
    EXPECT_TRUE(v.renderer().render(v.frame, Micros{0}));
    EXPECT_EQ(v.cell_pixel(4, 10, 3, 3), argb(0, 0, 0xAA));
}

// What a waiting host asks: when the picture next changes by itself. The VGA's 70.086 Hz gives
// cursor phases of 8 frames (114.1 ms) and blink phases of 16 (228.3 ms).
TEST(Render, TellsWhenItNextChangesByItself) {
    Video v;
    v.render(Micros{0});
    const auto cursor = v.renderer().next_change(Micros{0});  // the cursor at 0,0 shows
    ASSERT_TRUE(cursor);
    EXPECT_NEAR(double(cursor->count()), 114'146, 2);
    // Rendering at exactly the reported time must already give the new picture; otherwise a host
    // that sleeps until then would wake to no change.
    EXPECT_TRUE(v.renderer().render(v.frame, *cursor)) << "the cursor went off then";
    EXPECT_NEAR(double(v.renderer().next_change(*cursor)->count()), 228'292, 2);

    v.int10(0x0100, 0, 0x2000);  // no cursor, nothing blinks
    v.render(Micros{0});
    // An empty result means that time alone will not change the picture.
    EXPECT_FALSE(v.renderer().next_change(Micros{0}));
    v.put(3, 3, 'B', 0x87);  // a blinking character
    v.render(Micros{0});
    EXPECT_NEAR(double(v.renderer().next_change(Micros{0})->count()), 228'292, 2);
    // The cell still has bit 7 set; the changed meaning of that bit is what ends the blinking.
    v.int10(0x1003, 0x0000);  // bit 7 a bright background: nothing blinks
    v.render(Micros{0});
    EXPECT_FALSE(v.renderer().next_change(Micros{0}));

    v.int10(0x0012);  // graphics: no cursor, no blink
    v.render(Micros{0});
    EXPECT_FALSE(v.renderer().next_change(Micros{0}));
}

TEST(Render, RedrawsOnlyWhatChanged) {
    Video v;
    v.int10(0x0100, 0, 0x2000);
    EXPECT_TRUE(v.renderer().render(v.frame, Micros{0}));
    EXPECT_FALSE(v.renderer().render(v.frame, Micros{0}));
    // A direct write to text memory shows in the next frame.
    v.m.mem().write16(FarPtr{0xB800, 2 * (10 * 80 + 20)}, 0x4FDB);
    EXPECT_TRUE(v.renderer().render(v.frame, Micros{0}));
    // The word 4FDBh holds the character in its low byte and the attribute, white on red, in its
    // high byte.
    EXPECT_EQ(v.cell_pixel(10, 20, 0, 0), kWhite);
    EXPECT_EQ(v.frame.changed_top, 10 * 16) << "the frame says which pixel rows it drew";
    // The bottom is exclusive: text row 10 covers pixel rows 160 to 175, reported as 160 and 176.
    EXPECT_EQ(v.frame.changed_bottom, 11 * 16);
    // Rows that did not change are left alone: scribble on one and see it stay.
    v.frame.pixels[0] = 0x12345678;
    v.put(12, 0, 'x', 0x07);
    v.renderer().render(v.frame, Micros{0});
    EXPECT_EQ(v.frame.pixels[0], 0x12345678u);
    // A palette change repaints everything.
    v.int10(0x1010, 0, 0, 0);
    // Register 0 was already 0, 0, 0, so the write itself causes the repaint, whether or not the
    // colour differs.
    EXPECT_TRUE(v.renderer().render(v.frame, Micros{0}));
    EXPECT_EQ(v.frame.pixels[0], kBlack);
    // So does a frame the renderer has not drawn before.
    host::Frame other;
    EXPECT_TRUE(v.renderer().render(other, Micros{0}));
    EXPECT_EQ(other.pixels, v.frame.pixels);
}

TEST(Render, DisplayedPageFollowsPageSelect) {
    Video v;
    // Pages lie 1000h bytes apart, so this is the first cell of page 1. char_at still reads page 0
    // until the page is selected.
    v.m.mem().write16(FarPtr{0xB800, 0x1000}, 0x0700 | 'P');
    EXPECT_EQ(v.renderer().char_at(1, 1), ' ');
    v.int10(0x0501);
    EXPECT_EQ(v.renderer().char_at(1, 1), 'P');
    EXPECT_EQ(v.int10(0x0F00).bx.h(), 1);
    // The frame shows page 1 as page 0 would show the same text.
    Video same;
    same.put(0, 0, 'P', 0x07);
    v.int10(0x0200, 0x0100);  // page 1's cursor where page 0's is
    EXPECT_EQ(v.render().pixels, same.render().pixels);
}

TEST(Render, DumpsAreDocumentedText) {
    Video v;
    v.put(0, 0, 0x01, 0x1F);  // smiling face
    v.put(0, 1, 0xC9, 0x07);  // box corner
    v.put(24, 79, 'z', 0x70);
    const std::string s = v.renderer().dump_screen();
    const std::string first = s.substr(0, s.find('\n'));
    // Each of the two symbols takes three bytes in UTF-8, hence 6 here, and the whole line has 6 +
    // 78 = 84 bytes.
    EXPECT_EQ(first.substr(0, 6), "\u263A\u2554");
    EXPECT_EQ(first.size(), std::string("\u263A\u2554").size() + 78);
    // A blank line parts the characters from the attributes, which are written as two hex digits
    // per cell.
    const auto attrs = s.substr(s.find("\n\n") + 2);
    EXPECT_EQ(attrs.substr(0, 6), "1F0707");
    EXPECT_EQ(attrs.substr(attrs.size() - 3), "70\n");
    // 25 text lines, the blank line and 25 attribute lines make 51 newlines.
    EXPECT_EQ(std::count(s.begin(), s.end(), '\n'), 51);

    const std::string pal = v.renderer().dump_palette();
    EXPECT_EQ(pal.substr(0, pal.find('\n')), "palette 00 01 02 03 04 05 14 07 38 39 3A 3B 3C 3D 3E 3F");
    EXPECT_NE(pal.find("\nblink on\n"), std::string::npos);
    // Register 14h is brown, with levels 42, 21, 0 printed in hex. The EGA has no DAC, so its dump
    // leaves these lines out.
    EXPECT_NE(pal.find("\ndac 14 2A 15 00\n"), std::string::npos);
    EXPECT_EQ(Video(AdapterKind::ega).renderer().dump_palette().find("dac"), std::string::npos);

    const std::string font = v.renderer().dump_font();
    EXPECT_NE(font.find("glyph DB\n########\n"), std::string::npos);
    // Each of the 256 glyphs takes a heading and 16 rows, 17 lines in all.
    EXPECT_EQ(std::count(font.begin(), font.end(), '\n'), 256 * 17);
}

}  // namespace
}  // namespace pc::test
