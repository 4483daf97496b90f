// A sample screen in each font, through the adapter and the renderer: every cell shows the glyph
// of the font that was loaded last for its character, at the adapter's own height and width. With
// KV_FONT_SHOTS naming a directory the frames are also written there as PNG files for review:
//   KV_FONT_SHOTS=/tmp/shots ./tests/test_framework --gtest_filter='FontScreens.*'
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "framework/program_fixture.h"
#include "framework/video/font.h"
#include "framework/video/font_set.h"
#include "platform/host/png.h"
#include "platform/pc/video/adapter.h"
#include "platform/pc/video/render.h"

namespace fw::test {
namespace {

// Codes above 127 may turn negative in a signed char, but write_screen casts each one back to an
// unsigned byte: 219 may be stored as -37 and is written as 219 again.
std::string codes(std::initializer_list<int> list) {
    std::string s;
    for (int c : list) s += char(c);
    return s;
}
// Both ends are included, so range(128, 143) gives 16 characters.
std::string range(int first, int last) {
    std::string s;
    for (int c = first; c <= last; ++c) s += char(c);
    return s;
}

struct Text {
    int row, col;  // from 1
    std::uint8_t attr;
    std::string chars;
};

// A rectangle of blanks in one attribute, painted before the texts.
struct Band {
    // All four bounds are inclusive and count from 1: columns 38 to 79 are 42 cells.
    int top, bottom, left, right;
    std::uint8_t attr;
};

// Font 8 takes the default branch, as it is shown on top of font 5.
const char* label(int font) {
    switch (font) {
        case 5: return "v11 SMALL CAPS";
        case 12: return "v12 CLEAR FACE";
        case 13: return "v21 SMALL CAPS";
        case 14: return "v22 CLEAR FACE";
        default: return "font 8 over v11";
    }
}

// A screen in the manner of the main form: its frame of edge lines, the title bar with close box
// and word mark, the font-sample box with its special characters and background tiles, and on the
// right the face in full, the code ranges, option marks, key caps, a button and the key legend.
std::vector<Text> sample_screen(int font) {
    // Texts are painted in list order, so where two overlap the later one stays.
    std::vector<Text> t = {
        {1, 1, 0x3F, codes({219})},
        {1, 4, 0x3F, std::string(34, char(219))},
        {1, 80, 0x3F, codes({219})},
        {1, 2, 0x0F, codes({169, 170})},
        {1, 38, 0x51, "K-Vantir for Clarion 2.1 by"},
        {1, 66, 0x51, codes({208, 204, 206, 207, 182})},
        {1, 72, 0x51, "software"},
        {2, 3, 0x36, std::string(28, char(220))},
        {24, 3, 0x3F, std::string(28, char(223))},
        {4, 11, 0x1F, "Current Font"},
        {5, 8, 0x1E, label(font)},
        {7, 4, 0x1F, "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
        {8, 4, 0x1F, "abcdefghijklmnopqrstuvwxyz"},
        {9, 4, 0x1F, "1234567890"},
        {9, 15, 0x1F, codes({209, 210, 211, 212, 213, 214, 215, 216, 198, 199, 200, 187, 183})},
        {10, 4, 0x1F, codes({14, 16, 17, 24, 25, 26, 27, 29, 30, 31, ' ', 234, 235, 236, 239, 240, 244, 245, 247, 248,
                             249, 252, 189, 190, 6})},
        {11, 4, 0x1F, codes({203, ' ', 15, ' ', 19, ' ', 202, ' ', 197, ' ', 22, ' ', 28, ' ', 127, ' ', 253})},
        {12, 4, 0x1F, range(128, 143) + " " + codes({144, ' ', 146})},
        {13, 4, 0x1F, range(147, 154) + range(156, 165) + codes({168, 173})},
        {14, 4, 0x1F, codes({1, 2}) + range(224, 233) + codes({169, 170})},
        {16, 5, 0x1F, "Backgrounds"},
        {25, 2, 0x51, " F3 Search  F6 Palette  F8 Font  F7 Done"},
        {25, 80, 0x54, codes({253})},
        {3, 34, 0x3F, "ABCDEFGHIJKLMNOPQRSTUVWXYZ  0123456789"},
        {4, 34, 0x3F, "abcdefghijklmnopqrstuvwxyz  !\"#$%&'()*+,-./"},
        {5, 34, 0x3F, ":;<=>?@[\\]^_`{|}~  The quick brown fox"},
        {6, 34, 0x3F, "jumps over the lazy dog. Pack my box"},
        {8, 34, 0x3F, range(1, 31) + " " + codes({127})},
        {9, 34, 0x3F, range(128, 173)},
        {10, 34, 0x3F, range(174, 199)},
        {11, 34, 0x3F, range(200, 223)},
        {12, 34, 0x3F, range(224, 253)},
        {14, 34, 0x3F, codes({218, 196, 194, 196, 191, ' ', 201, 205, 203, 205})},
        {15, 34, 0x3F, codes({179, ' ', 179, ' ', 179, ' ', 186, ' ', 186, ' ', 186})},
        {16, 34, 0x3F, codes({192, 196, 193, 196, 197, 196, ' ', ' ', 202, 205, 188})},
        {14, 52, 0x3F, codes({209, 210}) + " Crossed  " + codes({211, 212}) + " Empty"},
        {15, 52, 0x3F, codes({213, 214}) + " Chosen   " + codes({215, 216}) + " Not chosen"},
        {16, 52, 0x3E, codes({236}) + " Search " + codes({244}) + " Palette " + codes({247}) + " Font"},
        {17, 52, 0x3E, codes({245}) + " Done   " + codes({235}) + " Enter   " + codes({145}) + " Pointer"},
        {19, 34, 0x3F, "Price " + codes({221}) + " $ 149.00 " + codes({222})},
        {20, 40, 0x3F, std::string(12, char(223))},
        {22, 52, 0x3F, std::string(15, char(220))},
        {23, 52, 0x7F, codes({221})},
        {23, 53, 0x70, " Change Font "},
        {23, 66, 0x70, codes({222})},
        {24, 52, 0x30, std::string(15, char(223))},
    };
    // The inner box has its edges at columns 3 and 30. The alphabet lines start at column 4 and
    // end at 29, so they just fit between them.
    for (int r = 2; r <= 24; ++r) {
        t.push_back({r, 1, 0x3F, codes({221})});
        t.push_back({r, 80, 0x3F, codes({222})});
        if (r >= 3 && r <= 23) t.push_back({r, 3, 0x16, codes({221})});
        if (r >= 3 && r <= 23) t.push_back({r, 30, 0x1F, codes({222})});
    }
    // Five tiles of four cells with blanks between them fill columns 5 to 28. Each is two rows
    // high, so that the joins show in both directions. Code 181 is one of font 8's ten, so under
    // that font the last tile shows the cap instead.
    for (int r : {18, 19}) t.push_back({r, 5, 0x1F, std::string(4, char(3)) + " " + std::string(4, char(5)) + " " +
                                                        std::string(4, char(176)) + " " + std::string(4, char(180)) +
                                                        " " + std::string(4, char(181))});
    for (int r : {21, 22}) t.push_back({r, 5, 0x1F, std::string(4, char(184)) + " " + std::string(4, char(185)) + " " +
                                                        std::string(4, char(217)) + " " + std::string(4, char(195)) +
                                                        " " + std::string(4, char(177))});
    return t;
}

// Painted in order. The first band covers all 2000 cells, so none keeps what was there before, and
// the others are laid over it.
const Band kBands[] = {{1, 25, 1, 80, 0x3F}, {3, 23, 4, 30, 0x1F}, {1, 1, 38, 79, 0x51}, {25, 25, 2, 52, 0x51}};

void write_screen(Program& p, const std::vector<Text>& texts) {
    auto& mem = p.m->mem();
    const std::uint16_t seg = p.m->adapter().text_segment();
    auto put = [&](int row, int col, std::uint8_t ch, std::uint8_t attr) {
        // Without this check a column past 80 would land on the next row: row 1, column 81 works
        // out to offset 160, which is row 2, column 1.
        if (row < 1 || row > 25 || col < 1 || col > 80) return;
        // Each cell takes two bytes, character then attribute. Row 2, column 3 is (80 + 2) * 2 =
        // 164, with its attribute at 165.
        const auto at = std::uint16_t(((row - 1) * 80 + (col - 1)) * 2);
        mem.write8(pc::FarPtr{seg, at}, ch);
        mem.write8(pc::FarPtr{seg, std::uint16_t(at + 1)}, attr);
    };
    for (const Band& b : kBands)
        for (int r = b.top; r <= b.bottom; ++r)
            for (int c = b.left; c <= b.right; ++c) put(r, c, ' ', b.attr);
    for (const Text& t : texts)
        for (std::size_t i = 0; i < t.chars.size(); ++i)
            put(t.row, t.col + int(i), std::uint8_t(t.chars[i]), t.attr);
    // No hardware cursor in the pictures.
    pc::Regs r;
    // Function 01h sets the cursor shape, and bit 5 of CH switches the cursor off. A visible one
    // would put ink on paper rows and make its cell count as a mismatch.
    r.ax.x = 0x0100;
    r.cx.x = 0x2000;
    p.m->interrupt(0x10, r);
}

// The cells whose ink and paper pixels disagree with `glyph_of`: ink must be one colour, paper
// another, column 8 of a 9-dot cell repeating column 7 for C0h-DFh and paper otherwise.
template <class GlyphOf>
std::vector<std::string> mismatches(Program& p, const host::Frame& f, GlyphOf glyph_of) {
    std::vector<std::string> out;
    auto& mem = p.m->mem();
    const std::uint16_t seg = p.m->adapter().text_segment();
    for (int row = 0; row < 25; ++row)
        for (int col = 0; col < 80; ++col) {
            const auto at = std::uint16_t((row * 80 + col) * 2);
            // Read back from text memory, not from the list of texts, so overlapping texts are
            // judged by what finally stands in the cell. Rows and columns count from 0 here.
            const std::uint8_t ch = mem.read8(pc::FarPtr{seg, at});
            const std::uint8_t attr = mem.read8(pc::FarPtr{seg, std::uint16_t(at + 1)});
            // With ink and paper in the same colour the glyph cannot be seen, so there is nothing
            // to compare.
            if ((attr & 0x0F) == (attr >> 4)) continue;
            // The glyph must have at least cell_height rows, as they are indexed without a check.
            const std::vector<std::uint8_t> g = glyph_of(ch);
            std::set<std::uint32_t> ink, paper;
            for (int y = 0; y < f.cell_height; ++y)
                for (int x = 0; x < f.cell_width; ++x) {
                    // Column 8 exists only in 9-dot cells. For 219 (DBh) it repeats bit 7, so a
                    // full block joins its neighbour, while for 181 (B5h) it is -1 and counts as
                    // paper.
                    const int bit = x < 8 ? x : (ch >= 0xC0 && ch <= 0xDF ? 7 : -1);
                    const bool on = bit >= 0 && (g[std::size_t(y)] & (0x80 >> bit));
                    const std::uint32_t px =
                        f.pixels[std::size_t((row * f.cell_height + y) * f.width + col * f.cell_width + x)];
                    (on ? ink : paper).insert(px);
                }
            // Each side must be a single colour. A glyph without ink, such as a blank, leaves one
            // set empty, and then only this evenness is tested. The two colours are compared with
            // each other only when both sides have pixels.
            bool bad = ink.size() > 1 || paper.size() > 1;
            if (ink.size() == 1 && paper.size() == 1) bad = bad || *ink.begin() == *paper.begin();
            if (bad) out.push_back("row " + std::to_string(row + 1) + " col " + std::to_string(col + 1) + " code " +
                                   std::to_string(int(ch)));
        }
    return out;
}

void maybe_write(const host::Frame& f, const std::string& name) {
    const char* dir = std::getenv("KV_FONT_SHOTS");
    // An unset or empty variable means no pictures, so a normal run writes nothing to disk.
    if (dir == nullptr || *dir == '\0') return;
    std::filesystem::create_directories(dir);
    std::string error;
    // A failed write counts as a test failure, but the remaining fonts are still checked.
    EXPECT_TRUE(host::write_png(f, std::filesystem::path(dir) / name, error)) << error;
}

// The font number must exist, since the lookup is dereferenced. A missing glyph comes back as an
// empty list.
std::vector<std::uint8_t> rows_of(int font, int code, int height) {
    const auto g = font_glyph(*find_font(font), code, height);
    return g ? std::vector<std::uint8_t>(g->begin(), g->end()) : std::vector<std::uint8_t>{};
}

TEST(FontScreens, EveryCellShowsItsFontsGlyph) {
    for (auto kind : {pc::AdapterKind::vga, pc::AdapterKind::ega}) {
        const std::string adapter(pc::to_string(kind));
        const int h = kind == pc::AdapterKind::ega ? 14 : 16;
        for (int font : {5, 12, 13, 14, 8}) {
            ProgramOptions o;
            o.adapter = kind;
            Program p(o);
            std::vector<std::uint8_t> rom[3];
            for (int i = 0; i < 3; ++i) {
                // The index picks codes 0, 254 and 255, which the font loads leave alone. Their
                // rows are copied before the first load and serve as the expected shapes later.
                const auto g = p.m->adapter().glyph(0, i == 0 ? 0 : 253 + i);
                rom[i].assign(g.begin(), g.begin() + h);
            }
            // Text memory holds codes and not shapes, so the screen can be written first and still
            // shows the fonts loaded afterwards.
            write_screen(p, sample_screen(font));
            // Font 8 brings only ten glyphs. Font 5 goes in first, so that the expected shape of
            // the other characters is known.
            if (font == CONTROL_GLYPH_FONT) VTM_FONT(*p.vtm, rt::BYTE(5));
            VTM_FONT(*p.vtm, rt::BYTE(font));

            host::Frame f;
            // The sample uses no attribute with bit 7 set and the cursor is off, so the picture
            // does not hang on a blink phase at this moment.
            ASSERT_TRUE(p.m->renderer().render(f, p.m->clock().now()));
            // Asserted before the comparison, which reads as many glyph rows as the frame's cell
            // height.
            ASSERT_EQ(f.cell_height, h);
            ASSERT_EQ(f.cell_width, kind == pc::AdapterKind::ega ? 8 : 9);
            const std::set<int> control = {181, 182, 183, 198, 199, 208, 210, 211, 214, 215};
            const auto bad = mismatches(p, f, [&](std::uint8_t ch) {
                // Code 0 maps to entry 0, 254 to entry 1 and 255 to entry 2, matching the order in
                // which the ROM rows were saved.
                if (ch == 0 || ch >= 254) return rom[ch == 0 ? 0 : ch - 253];
                if (font == CONTROL_GLYPH_FONT) return rows_of(control.contains(ch) ? 8 : 5, ch, h);
                return rows_of(font, ch, h);
            });
            EXPECT_TRUE(bad.empty()) << adapter << " font " << font << ": " << bad.size() << " cells, first "
                                     << (bad.empty() ? "" : bad.front());
            // The picture is written even when cells were wrong, since the check above does not
            // end the test. Font and adapter are both in the name, so no combination overwrites
            // another.
            maybe_write(f, (font == CONTROL_GLYPH_FONT ? std::string("control") : "font" + std::to_string(font)) + "_" +
                               adapter + ".png");
        }
    }
}

}  // namespace
}  // namespace fw::test
