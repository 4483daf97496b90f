/*
 * Exercises the character, cursor, scroll and pixel calls of INT 10h and compares three views of
 * the result: the registers a later call returns, the bytes in text memory, and the adapter or
 * renderer state. Calls count rows and columns from 0, while the renderer counts from 1, so the
 * same cell appears under two numbers. Cursor and screen carry over from call to call within a
 * test, which makes the order of the calls part of each case.
 */
#include <string>

#include "platform/pc/bda.h"
#include "video_fixture.h"

namespace pc::test {
namespace {

TEST(Int10Char, WrittenCharacterReadsBack) {
    struct Case {
        AdapterKind kind;
        int page, row, col;
        std::uint8_t ch, attr;
        std::uint16_t segment;
    } cases[] = {
        {AdapterKind::vga, 0, 0, 0, 'A', 0x1F, 0xB800},
        {AdapterKind::vga, 0, 24, 79, 0xDB, 0x8E, 0xB800},
        {AdapterKind::vga, 3, 12, 40, 0x00, 0x00, 0xB800},
        {AdapterKind::ega, 0, 5, 7, 0xC4, 0x70, 0xB800},
        {AdapterKind::cga, 1, 2, 3, 'z', 0x4E, 0xB800},
        {AdapterKind::mda, 0, 10, 10, 'm', 0x07, 0xB000},
    };
    for (const auto& c : cases) {
        Video v(c.kind);
        // The page number goes in BH, and the write below adds the attribute in BL.
        const std::uint16_t page = std::uint16_t(c.page << 8);
        v.int10(0x0200, page, 0, std::uint16_t(c.row << 8 | c.col));
        v.int10(std::uint16_t(0x0900 | c.ch), std::uint16_t(page | c.attr), 1);
        const Regs r = v.int10(0x0800, page);
        EXPECT_EQ(r.ax.l(), c.ch) << to_string(c.kind) << " row " << c.row;
        EXPECT_EQ(r.ax.h(), c.attr) << to_string(c.kind) << " row " << c.row;
        // The character lives in text memory, where programs write it directly.
        const FarPtr at{c.segment, std::uint16_t(c.page * 0x1000 + (c.row * 80 + c.col) * 2)};
        // Character in the low byte, attribute in the high one. Pages are 1000h bytes apart and
        // rows 160: page 3, row 12, column 40 is at 12288 + 2000 = 14288.
        EXPECT_EQ(v.m.mem().read16(at), c.ch | c.attr << 8) << to_string(c.kind);
    }
}

TEST(Int10Char, RepeatCountRunsOnPastTheRowAndLeavesTheCursor) {
    Video v;
    v.int10(0x0200, 0, 0, 0x004E);           // row 0, column 78
    v.int10(0x0900 | 'x', 0x0017, 4);        // 4 times
    v.int10(0x0A00 | 'y', 0x00FF, 1);        // character only
    // The four x fill columns 78 and 79 of row 0 and 0 and 1 of row 1. The cursor did not move, so
    // the y replaced the first of them.
    EXPECT_EQ(v.renderer().char_at(1, 79), 'y');
    EXPECT_EQ(v.renderer().char_at(1, 80), 'x');
    EXPECT_EQ(v.renderer().char_at(2, 2), 'x');
    EXPECT_EQ(v.renderer().char_at(2, 3), ' ');
    EXPECT_EQ(v.int10(0x0800).ax.x, 0x1700 | 'y');  // 0Ah kept the attribute
    EXPECT_EQ(v.int10(0x0300).dx.x, 0x004E);
}

TEST(Int10Char, CursorPositionAndShapeRoundTrip) {
    Video v;
    v.int10(0x0100, 0, 0x2000);  // hidden
    v.int10(0x0200, 0x0200, 0, 0x0A14);
    Regs r = v.int10(0x0300, 0x0200);
    EXPECT_EQ(r.dx.x, 0x0A14);
    EXPECT_EQ(r.cx.x, 0x2000);
    // One word for each page, so page 2 is 4 bytes in, with the column in the low byte and the row
    // in the high one.
    EXPECT_EQ(v.m.mem().read16(bda::at(bda::kCursorPos + 4)), 0x0A14);
    EXPECT_EQ(v.int10(0x0300, 0).dx.x, 0);  // page 0 has its own cursor
    EXPECT_FALSE(v.adapter().cursor().enabled);
}

TEST(Int10Char, CursorShapeIsScaledToTheCell) {
    struct Case {
        AdapterKind kind;
        // Start line in the high byte, end line in the low one. Shapes made for an 8-line cell are
        // stretched: 0607h becomes 13 to 14 in 16 lines and 11 to 12 in 14, and 0007h still fills
        // the cell. Shapes that already suit the taller cell, 0D0Eh and 0B0Ch, stay as they are.
        std::uint16_t shape;
        int start, end;
    } cases[] = {
        {AdapterKind::vga, 0x0607, 13, 14}, {AdapterKind::vga, 0x0007, 0, 15}, {AdapterKind::vga, 0x0D0E, 13, 14},
        {AdapterKind::ega, 0x0607, 11, 12}, {AdapterKind::cga, 0x0607, 6, 7},  {AdapterKind::mda, 0x0B0C, 11, 12},
    };
    for (const auto& c : cases) {
        Video v(c.kind);
        v.int10(0x0100, 0, c.shape);
        EXPECT_EQ(v.adapter().cursor().start, c.start) << to_string(c.kind) << " " << c.shape;
        EXPECT_EQ(v.adapter().cursor().end, c.end) << to_string(c.kind) << " " << c.shape;
    }
}

std::string row_text(Video& v, int row) {
    std::string s;
    for (int c = 1; c <= 80; ++c) s += char(v.renderer().char_at(row, c));
    // In a blank row nothing is found, and npos + 1 wraps to 0, which gives an empty string.
    return s.substr(0, s.find_last_not_of(' ') + 1);
}

TEST(Int10Char, TeletypeWrapsAndScrollsWithTheCursorCellsAttribute) {
    Video v;
    v.int10(0x0200, 0, 0, 0x1800);  // last row
    // Colour the whole row, so that the line scrolled in has an attribute to inherit.
    for (int c = 0; c < 80; ++c) v.put(24, c, ' ', 0x1E);
    // The return lets c overwrite a. The line feed scrolls but keeps column 1, and the backspace
    // steps to column 0, where d lands.
    for (char c : std::string("ab\rc\n\bd")) v.int10(std::uint16_t(0x0E00 | std::uint8_t(c)));
    EXPECT_EQ(row_text(v, 24), "cb");
    EXPECT_EQ(row_text(v, 25), "d");
    // Odd offsets are attributes. This one is column 50, which no character was written to after
    // the scroll.
    EXPECT_EQ(v.m.mem().read8(FarPtr{0xB800, 24 * 160 + 101}), 0x1E);  // the new line's attribute
    EXPECT_EQ(v.int10(0x0300).dx.x, 0x1801);
}

TEST(Int10Char, ScrollWindowUpAndDown) {
    Video v;
    for (int r = 0; r < 4; ++r) v.put(r, 1, std::uint8_t('0' + r), 0x07);
    v.int10(0x0601, 0x4F00, 0x0001, 0x0301);  // up 1 in rows 0-3, column 1
    EXPECT_EQ(v.renderer().char_at(1, 2), '1');
    EXPECT_EQ(v.renderer().char_at(3, 2), '3');
    // Moves the cursor to the row the scroll left empty, for the read below, and checks on the way
    // that the call leaves AX alone.
    EXPECT_EQ(v.int10(0x0200, 0, 0, 0x0301).ax.x, 0x0200);
    EXPECT_EQ(v.int10(0x0800).ax.x, 0x4F20);
    v.int10(0x0702, 0x1700, 0x0001, 0x0301);  // down 2
    // The column held 1, 2, 3 and a blank, so moving down 2 leaves two blanks, then 1 and 2.
    EXPECT_EQ(v.renderer().char_at(3, 2), '1');
    EXPECT_EQ(v.renderer().char_at(1, 2), ' ');
    v.int10(0x0600, 0x0700, 0x0000, 0xFFFF);  // AL 0 blanks; a window past the screen is clipped
    EXPECT_EQ(v.renderer().char_at(3, 2), ' ');
}

TEST(Int10Char, WriteStringWithAttributes) {
    Video v;
    const std::uint8_t text[] = {'H', 0x1F, 'i', 0x2E};
    v.m.mem().write_block(FarPtr{0x2000, 0x10}, text);
    Regs r;
    r.ax.x = 0x1303;  // attributes inline, move the cursor
    // Counts characters, not bytes: two pairs of character and attribute.
    r.cx.x = 2;
    r.dx.x = 0x0205;
    r.es = 0x2000;
    r.bp = 0x10;
    v.m.interrupt(0x10, r);
    EXPECT_EQ(v.m.mem().read16(FarPtr{0xB800, (2 * 80 + 5) * 2}), 0x1F00 | 'H');
    EXPECT_EQ(v.m.mem().read16(FarPtr{0xB800, (2 * 80 + 6) * 2}), 0x2E00 | 'i');
    EXPECT_EQ(v.int10(0x0300).dx.x, 0x0207);
}

TEST(Int10Char, PixelsInGraphicsMode) {
    Video v;
    v.int10(0x0012);
    v.int10(0x0C05, 0, 639, 479);
    // Bit 7 of the colour asks for XOR with the pixel there: 5 XOR 3 is 6.
    v.int10(0x0C83, 0, 639, 479);  // XOR
    EXPECT_EQ(v.int10(0x0D00, 0, 639, 479).ax.l(), 0x06);
    v.int10(0x0C0F, 0, 640, 0);  // outside: ignored
    EXPECT_EQ(v.adapter().gfx_pixels()[639 + 479 * 640], 0x06);
}

TEST(Int10Char, TeletypeDrawsTheRomGlyphInGraphicsMode) {
    Video v;
    v.int10(0x0012);
    v.int10(0x0E00 | 0xDB, 0x000C);  // full block in colour 12
    const auto px = v.adapter().gfx_pixels();
    EXPECT_EQ(px[0], 12);
    // The last pixel of the 8 by 16 cell, which the full block covers to its edges. Pixel 8 is the
    // first of the next cell and must stay background.
    EXPECT_EQ(px[7 + 15 * 640], 12);
    EXPECT_EQ(px[8], 0);
    EXPECT_EQ(v.int10(0x0300).dx.x, 0x0001);
}

}  // namespace
}  // namespace pc::test
