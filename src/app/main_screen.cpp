/*
 * Builds the definition of MAIN's window as a list of items, without drawing anything itself.
 * Paint areas come first, then fixed text, then the display fields; the entry and key-wait fields
 * are appended last and tied to the records of XXXFILES and COLOR. MAIN addresses the result by
 * position: set_display counts the display fields, while select and field() count the input
 * fields, using the constants in the header. Adding, removing or moving a field here therefore
 * means changing those constants as well.
 */
#include "app/main_screen.h"

#include "app/data_files.h"
#include "app/kvantir.h"

namespace app {

namespace {

using rt::chr;
using rt::DisplayField;
using rt::EntryField;
using rt::KeyWaitField;
using rt::lit;
using rt::PaintArea;
using rt::Picture;
using rt::skip;
using rt::TextItem;
using rt::TextRun;

// Block characters of code page 437. A half block puts two colours into one cell, the foreground
// on the drawn half and the background on the other, so a box edge can run through the middle of a
// cell. On the palette box's left edge, painted 0x76, kLeft shows colour 6 on its left half and
// colour 7 on its right, which joins the inside painted 0x70.
constexpr std::uint8_t kFull = 219, kLower = 220, kLeft = 221, kRight = 222, kUpper = 223;

// One run of the given character codes, or of every code from first to last.
TextRun codes(std::initializer_list<int> list) {
    std::string s;
    // The codes go in as raw bytes. One above 127 may become negative as a char but keeps its bit
    // pattern, so 208 is still byte 0xD0.
    for (const int c : list) s.push_back(char(c));
    return lit(s);
}
// Both ends are included, so code_range(209, 216) gives eight characters, and a first code above
// the last gives an empty run. The int counter lets a range end at 255, where an eight-bit counter
// would wrap and never stop.
TextRun code_range(int first, int last) {
    std::string s;
    for (int c = first; c <= last; ++c) s.push_back(char(c));
    return lit(s);
}

}  // namespace

rt::ScreenDef MainScreen(Kvantir& k) {
    rt::ScreenDef d;
    d.row = 1;
    d.col = 1;
    // Colours are text attributes with the background in the high digit and the foreground in the
    // low one, so 0x3F is colour 15 on colour 3. The top bit makes a cell blink: the price's 0xCE
    // is 0x80 + 0x4E, the same yellow on red as the box around it.
    d.colour = 0x3F;
    d.cleared = true;
    d.help = "INDEX";
    // Order matters where paint areas overlap: the heading row at 3,51 must follow the advertising
    // area, which also covers row 3. A text item's last two numbers repeat it downwards, as count
    // and row step: the font box's right edge at 15,30 with 2, 2 fills rows 15 and 17, and at
    // 20,30 with 2, 3 rows 20 and 23. Sample lines carry that edge themselves, so their cells must
    // add up: row 13 has 8 + 10 + 2 characters and 6 skipped, 26 cells from column 4 to the edge
    // at column 30.
    d.items = {
        // Paint areas, each over the ones before it.
        PaintArea{2, 3, 1, 48, 0x36},    // top edges of the font-sample and palette boxes
        PaintArea{3, 3, 21, 1, 0x16},    // left edge of the font-sample box
        PaintArea{3, 4, 21, 27, 0x1F},   // inside of the font-sample box
        PaintArea{3, 50, 12, 1, 0x7F},   // right edge of the palette box
        PaintArea{3, 33, 12, 1, 0x76},   // left edge of the palette box
        PaintArea{3, 34, 12, 16, 0x70},  // inside of the palette box
        PaintArea{1, 2, 1, 2, 0x0F},     // close box
        PaintArea{25, 80, 1, 1, 0x54},   // badge
        PaintArea{25, 2, 1, 51, 0x51},   // key legend
        PaintArea{1, 38, 1, 42, 0x51},   // title bar
        PaintArea{3, 52, 18, 28, 0x31},  // advertising text
        PaintArea{3, 51, 1, 28, 0x3F},   // its heading row
        PaintArea{15, 52, 5, 1, 0x3E},   // its bullet column

        // Frame and title bar.
        TextItem{1, 1, {chr(kFull), skip(2), chr(kFull, 34), skip(42), chr(kFull)}, {}},
        TextItem{1, 2, {chr(169), chr(170)}, {}},
        TextItem{1, 38, {lit("K-Vantir for Clarion 2.1 by")}, {}},
        TextItem{1, 66, {codes({208, 204, 206, 207, 182})}, {}},
        TextItem{1, 72, {lit("software")}, {}},
        TextItem{2, 1, {chr(kLeft), skip(78), chr(kRight)}, {}, 2},
        TextItem{4, 1, {chr(kLeft)}, {}},
        TextItem{4, 80, {chr(kRight)}, {}},
        TextItem{5, 1, {chr(kLeft), skip(78), chr(kRight)}, {}, 20},

        // Font-sample box.
        TextItem{2, 3, {chr(kLower, 28), skip(2), chr(kLower, 17)}, {}},
        TextItem{2, 50, {chr(kLower)}, {}},
        TextItem{3, 3, {chr(kLeft)}, {}, 13},
        TextItem{16, 3, {chr(kLeft)}, {}},
        TextItem{17, 3, {chr(kLeft)}, {}, 7},
        TextItem{3, 30, {chr(kRight)}, {}, 6},
        TextItem{15, 30, {chr(kRight)}, {}, 2, 2},
        TextItem{16, 30, {chr(kRight)}, {}},
        TextItem{20, 30, {chr(kRight)}, {}, 2, 3},
        TextItem{24, 3, {chr(kUpper, 28)}, {}},
        TextItem{4, 11, {lit("Current Font")}, {}},
        TextItem{7, 4, {lit("ABCDEFGHIJKLMNOPQRSTUVWXYZ")}, {}},
        TextItem{8, 4, {lit("abcdefghijklmnopqrstuvwxyz")}, {}},
        TextItem{9, 4, {lit("1234567890")}, {}},
        TextItem{9, 15, {code_range(209, 216), codes({198, 199, 200, 187, 183}), skip(2), chr(kRight)}, {}},
        TextItem{10, 4,
                 {codes({14, 16, 17, 24, 25, 26, 27, 29, 30, 31}), skip(1),
                  codes({234, 235, 236, 239, 240, 244, 245, 247, 248, 249, 252, 189, 190, 6}), skip(1), chr(kRight)},
                 {}},
        TextItem{11, 4, {chr(203), skip(1), chr(15), skip(1), chr(19), skip(1), chr(202), skip(1), chr(197), skip(1),
                         chr(22), skip(1), chr(28), skip(1), chr(127), skip(1), chr(253), skip(9), chr(kRight)}, {}},
        TextItem{12, 4, {code_range(128, 143), skip(1), chr(144), skip(1), chr(146), skip(6), chr(kRight)}, {}},
        TextItem{13, 4, {code_range(147, 154), code_range(156, 165), chr(168), chr(173), skip(6), chr(kRight)}, {}},
        TextItem{14, 4, {chr(1), chr(2), code_range(224, 233), chr(169), chr(170), skip(12), chr(kRight)}, {}},
        TextItem{16, 5, {lit("Backgrounds")}, {}},
        TextItem{18, 5, {chr(3, 4), skip(1), chr(5, 4), skip(1), chr(176, 4), skip(1), chr(180, 4), skip(1),
                         chr(181, 4), skip(1), chr(kRight)}, {}, 2},
        TextItem{21, 5, {chr(184, 4), skip(1), chr(185, 4), skip(1), chr(217, 4), skip(1), chr(195, 4), skip(1),
                         chr(177, 4), skip(1), chr(kRight)}, {}, 2},

        // Palette box: the ten names, each with its hot letter in white.
        TextItem{3, 40, {lit("K")}, 0x7F},
        TextItem{3, 41, {lit("estro")}, 0x70},
        TextItem{4, 40, {lit("M")}, 0x7F},
        TextItem{4, 41, {lit("arina")}, 0x70},
        TextItem{5, 40, {lit("D")}, 0x7F},
        TextItem{5, 41, {lit("esigner")}, 0x70},
        TextItem{6, 40, {lit("W")}, 0x7F},
        TextItem{6, 41, {lit("estern")}, 0x70},
        TextItem{7, 40, {lit("D")}, 0x70},
        TextItem{7, 41, {lit("o")}, 0x7F},
        TextItem{7, 42, {lit("s")}, 0x70},
        TextItem{8, 40, {lit("P")}, 0x7F},
        TextItem{8, 41, {lit("astels")}, 0x70},
        TextItem{9, 40, {lit("N")}, 0x7F},
        TextItem{9, 41, {lit("eon")}, 0x70},
        TextItem{10, 40, {lit("S")}, 0x7F},
        TextItem{10, 41, {lit("teel")}, 0x70},
        TextItem{11, 40, {lit("V")}, 0x7F},
        TextItem{11, 41, {lit("iolet")}, 0x70},
        TextItem{12, 40, {lit("NewMe")}, 0x70},
        TextItem{12, 45, {lit("x")}, 0x7F},
        TextItem{3, 33, {chr(kLeft)}, {}, 10},
        TextItem{13, 33, {chr(kLeft)}, {}, 2},
        TextItem{3, 50, {chr(kRight)}, {}, 12},
        // The sixteen colours as swatches on magenta: 15 down to 8, then 7 down to 0.
        TextItem{13, 34, {chr(kFull, 2)}, 0x5F},
        TextItem{13, 36, {chr(kFull, 2)}, 0x5E},
        TextItem{13, 38, {chr(kFull, 2)}, 0x5D},
        TextItem{13, 40, {chr(kFull, 2)}, 0x5C},
        TextItem{13, 42, {chr(kFull, 2)}, 0x5B},
        TextItem{13, 44, {chr(kFull, 2)}, 0x5A},
        TextItem{13, 46, {chr(kFull, 2)}, 0x59},
        TextItem{13, 48, {chr(kFull, 2)}, 0x58},
        TextItem{14, 34, {chr(kFull, 2)}, 0x57},
        TextItem{14, 36, {chr(kFull, 2)}, 0x56},
        TextItem{14, 38, {chr(kFull, 2)}, 0x55},
        TextItem{14, 40, {chr(kFull, 2)}, 0x54},
        TextItem{14, 42, {chr(kFull, 2)}, 0x53},
        TextItem{14, 44, {chr(kFull, 2)}, 0x52},
        TextItem{14, 46, {chr(kFull, 2)}, 0x51},
        TextItem{14, 48, {chr(kFull, 2)}, 0x50},
        TextItem{15, 33, {chr(kUpper)}, {}},
        TextItem{15, 34, {chr(kUpper, 17)}, {}},

        // Price box: yellow on red, the price blinking; every blank is written.
        TextItem{16, 33, {chr(kLower, 18)}, 0x3E},
        TextItem{17, 33, {chr(kLeft), skip(16), chr(kRight)}, 0x4E, 2},
        TextItem{19, 33, {chr(kLeft), skip(4), chr(16), skip(11), chr(kRight)}, 0x4E},
        TextItem{20, 33, {chr(kLeft), skip(16), chr(kRight)}, 0x4E},
        TextItem{21, 33, {chr(kUpper, 18)}, 0x3E},
        TextItem{17, 34, {lit("      ")}, 0x4E, 2, 3},
        TextItem{17, 40, {lit("  ")}, 0xCE, 2, 3},
        TextItem{17, 42, {lit("  ")}, 0x4E, 2, 3},
        TextItem{17, 44, {lit(" ")}, 0xCE, 2, 3},
        TextItem{17, 45, {lit("     ")}, 0x4E, 2, 3},
        TextItem{18, 34, {lit("     ")}, 0x4E},
        TextItem{18, 39, {lit("$")}, 0xCE},
        TextItem{18, 40, {chr(kLeft, 2), skip(1), chr(kLeft)}, 0xCE},
        TextItem{18, 42, {lit(" ")}, 0xCE},
        TextItem{18, 44, {lit("95")}, 0xCE},
        TextItem{18, 46, {lit("    ")}, 0x4E},
        TextItem{19, 34, {lit("ONLY")}, 0x4E},
        TextItem{19, 39, {lit(" ")}, 0x4E},
        TextItem{19, 40, {chr(kLeft), chr(kUpper, 2), chr(kLeft), chr(kUpper, 2)}, 0xCE},
        TextItem{19, 46, {lit("+s/h")}, 0x4E},

        // Advertising text.
        TextItem{3, 52, {lit("ATTENTION CLARION 2.1 USERS")}, {}},
        TextItem{5, 52, {lit("Now you can provide your")}, {}},
        TextItem{6, 52, {lit("customers these oustanding")}, {}},
        TextItem{7, 52, {lit("color palettes and font")}, {}},
        TextItem{8, 52, {lit("choices at an amazing low")}, {}},
        TextItem{9, 52, {lit("price.")}, {}},
        TextItem{10, 52, {lit("But best of all you can add")}, {}},
        TextItem{11, 52, {lit("these features to your 2.1")}, {}},
        TextItem{12, 52, {lit("apps. with very little")}, {}},
        TextItem{13, 52, {lit("effort.")}, {}},
        TextItem{14, 52, {lit("Includes:")}, {}},
        TextItem{15, 52, {chr(15)}, {}, 5},
        TextItem{15, 53, {lit("EXE for distribution.")}, {}},
        TextItem{16, 53, {lit("Sample program.")}, {}},
        TextItem{17, 53, {lit("Instruction Manual.")}, {}},
        TextItem{18, 53, {lit("30 days FREE support.")}, {}},
        TextItem{19, 53, {lit("A $5.00 certificate towards")}, {}},
        TextItem{20, 53, {lit("any other Kestro product.")}, {}},

        // Key legend: key caps F3, F6, F8 and F7 that the text fonts draw, separators, the badge.
        TextItem{25, 1, {chr(kFull)}, {}},
        TextItem{25, 2, {chr(236), skip(12), chr(kRight), skip(1), chr(244), skip(19), chr(247), skip(8), chr(245)}, {}},
        TextItem{25, 3, {lit("=Change Font")}, {}},
        TextItem{25, 18, {lit("=Print order Form")}, {}},
        TextItem{25, 35, {chr(kRight), skip(8), chr(kRight), skip(7), chr(kRight)}, {}},
        TextItem{25, 38, {lit("=About")}, {}},
        TextItem{25, 47, {lit("=Done")}, {}},
        TextItem{25, 53, {chr(kFull)}, {}},
        TextItem{25, 54, {chr(kFull, 26)}, {}},
        TextItem{25, 80, {chr(253)}, {}},

        // Display fields.
        DisplayField{3, 36, 3, {}},  // radio mark of line 1
        DisplayField{4, 36, 3, {}},  // line 2
        DisplayField{5, 10, 14, 0x1E},  // font label
        DisplayField{5, 36, 3, {}},  // lines 3 to 10
        DisplayField{6, 36, 3, {}},
        DisplayField{7, 36, 3, {}},
        DisplayField{8, 36, 3, {}},
        DisplayField{9, 36, 3, {}},
        DisplayField{10, 36, 3, {}},
        DisplayField{11, 36, 3, {}},
        DisplayField{12, 36, 3, {}},
        DisplayField{16, 26, 2, 0x11},  // font code, blue on blue
    };

    // Fields.
    rt::Record& col = k.COLOR.record();
    d.items.push_back(EntryField{16, 28, {}, Picture::none(), {}});
    d.items.push_back(EntryField{3, 34, 0x77, Picture::marker(237), k.XXXFILES.record().field(xxxfiles::MARK)});
    for (int line = 1; line <= 10; ++line)
        d.items.push_back(
            EntryField{line + 2, 35, 0x77, Picture::marker(238), col.field(color::PICK1 + std::size_t(line - 1))});
    // Attribute 0x33 has the same foreground and background, so the text cannot be seen against
    // the screen's own background 3. After two fields and ten pick fields this is number 13, the
    // field palette_list selects on Enter or Tab.
    d.items.push_back(KeyWaitField{24, 2, 0x33, "."});
    // This field and the next share cell 24,3, so only their order tells them apart: 14 must be
    // pushed before 15.
    d.items.push_back(EntryField{24, 3, {}, Picture::none(), {}});
    d.items.push_back(KeyWaitField{24, 3, {}, ""});
    return d;
}

}  // namespace app
