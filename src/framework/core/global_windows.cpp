/*
 * Builds the screen definitions as data; nothing is drawn here. Each accessor makes its definition
 * on the first call, in a function-local static, and then returns the same object by reference, so
 * the callers share it and the reference stays good until the program ends. The helpers at the top
 * supply the common parts: size and place, the shadowed box, the block frame, the caution title
 * and the one-row word box. Items are listed from the background up, painted areas before the text
 * that stands on them, and their rows and columns count from 1 inside the window.
 */
#include "framework/core/global_windows.h"

namespace fw {

namespace {

using rt::chr;
using rt::lit;
using rt::PaintArea;
using rt::TextItem;

constexpr std::uint8_t kFullBlock = 219, kLowerHalf = 220, kUpperHalf = 223;
constexpr std::uint8_t kLeftHalf = 221, kRightHalf = 222;

// A screen-saving window of a size and place, with no items.
rt::ScreenDef saving(int rows, int cols, int row, int col) {
    // Only size and place are set; colour, clearing and items keep the defaults of ScreenDef until
    // the caller changes them.
    rt::ScreenDef d;
    d.rows = rows;
    d.cols = cols;
    d.row = row;
    d.col = col;
    return d;
}

// The box style of the caution windows and the report-table notice: white on red over a
// shadow on the right and bottom that keeps the characters under it.
constexpr std::uint8_t kWarnColour = 0x4F, kShadow = 0x08;
// Reads the size from d, so rows and cols must be set first. In an 8 by 58 window the red covers
// rows 1 to 7 and columns 1 to 57; the shadow takes row 8 from column 2 and column 58 from row 2,
// which sets it off by one cell.
void shadowed_box(rt::ScreenDef& d) {
    d.items.push_back(PaintArea{1, 1, d.rows - 1, d.cols - 1, kWarnColour});
    d.items.push_back(PaintArea{d.rows, 2, 1, d.cols - 1, kShadow, true});
    d.items.push_back(PaintArea{2, d.cols, d.rows - 1, 1, kShadow, true});
}

// Full blocks along the top and bottom rows of the box, half blocks down its sides.
void block_frame(rt::ScreenDef& d) {
    // The last row and column belong to the shadow, so the frame is one smaller than the window
    // each way.
    const int w = d.cols - 1, h = d.rows - 1;
    d.items.push_back(TextItem{1, 1, {chr(kFullBlock, w)}, {}});
    d.items.push_back(TextItem{h, 1, {chr(kFullBlock, w)}, {}});
    // The last argument repeats the item downwards: with 8 window rows h is 7, and the sides fill
    // the 5 rows from 2 to 6 between the top and bottom bars.
    d.items.push_back(TextItem{2, 1, {chr(kRightHalf)}, {}, h - 2});
    d.items.push_back(TextItem{2, w, {chr(kLeftHalf)}, {}, h - 2});
}

// The caution boxes: the shadowed box with a magenta title bar.
constexpr std::uint8_t kTitleBar = 0x5F;
// The caller works out title_col from the box width without the shadow: in a 60-column window the
// box has 59, and CAUTION in columns 27 to 33 leaves 26 free on each side.
rt::ScreenDef caution(int rows, int cols, int row, int col, int title_col) {
    rt::ScreenDef d = saving(rows, cols, row, col);
    d.colour = kWarnColour;
    shadowed_box(d);
    // Added after the box, because it recolours the box's first row.
    d.items.push_back(PaintArea{1, 1, 1, cols - 1, kTitleBar});
    d.items.push_back(TextItem{1, title_col, {lit("CAUTION")}, {}});
    return d;
}

// The one-row boxes: a word in white on red between yellow-on-red ends.
rt::ScreenDef word_box(std::string_view word) {
    // 14 columns from column 34 end at 47, which leaves 33 free on either side of an 80-column
    // screen.
    rt::ScreenDef d = saving(1, 14, 12, 34);
    d.colour = 0x4F;
    d.cleared = true;
    // The ends take columns 1 to 3 and 12 to 14, which leaves 4 to 11 for the word: exactly eight
    // characters, so a longer word would run into the right end.
    d.items = {PaintArea{1, 1, 1, 3, 0x4E}, PaintArea{1, 12, 1, 3, 0x4E}, TextItem{1, 4, {lit(word)}, {}}};
    return d;
}

}  // namespace

const rt::ScreenDef& RUN_WINDOW() {
    static const rt::ScreenDef def = saving(25, 80, 1, 1);
    return def;
}

const rt::ScreenDef& FULL_RUN_WINDOW() {
    static const rt::ScreenDef def = [] {
        rt::ScreenDef d = saving(8, 58, 8, 13);
        d.colour = 0x71;
        d.cleared = true;
        // The frame's top and bottom are 1 + 56 + 1 = 58 characters, and its sides repeat over the
        // 6 rows between them. The sentence on row 6 fills columns 5 to 51, so the half block in
        // column 52 follows it directly; if the wording changes, that column must change with it.
        d.items = {
            TextItem{1, 1, {chr(kFullBlock), chr(kUpperHalf, 56), chr(kFullBlock)}, {}},
            TextItem{2, 1, {chr(kFullBlock)}, {}, 6},
            TextItem{2, 58, {chr(kFullBlock)}, {}, 6},
            TextItem{8, 1, {chr(kFullBlock), chr(kLowerHalf, 56), chr(kFullBlock)}, {}},
            TextItem{2, 4, {lit("Your COMMAND.COM is not on the path, or is not being")}, {}},
            TextItem{3, 4, {lit("pointed to by the COMSPEC in your autoexec.bat file,")}, {}},
            TextItem{4, 4, {lit("or is not recognized by the Clarion Processor.")}, {}},
            TextItem{6, 5, {lit("A full RUN will be attempted, hang on a moment.")}, {}},
            TextItem{6, 52, {chr(kLowerHalf)}, 0xF4},
        };
        return d;
    }();
    return def;
}

const rt::ScreenDef& PROGRESS_WINDOW() {
    static const rt::ScreenDef def = [] {
        rt::ScreenDef d = saving(2, 5, 10, 41);
        // Both counters end in column 5: the first is 5 characters from column 1, the second 3
        // characters from column 3.
        d.items = {
            PaintArea{1, 1, 2, 4, 0x77},
            rt::DisplayField{1, 1, 5, {}, true},
            rt::DisplayField{2, 3, 3, {}, true},
        };
        return d;
    }();
    return def;
}

const rt::ScreenDef& REPORT_TABLE_NOTICE() {
    static const rt::ScreenDef def = [] {
        rt::ScreenDef d = saving(8, 58, 13, 12);
        d.colour = kWarnColour;
        shadowed_box(d);
        // The frame follows the box because it is drawn over the red area; the text then keeps to
        // rows 3 to 5, inside the frame's rows 1 and 7.
        block_frame(d);
        d.items.push_back(TextItem{3, 5, {lit("Building the report table.  Since this report is")}, {}});
        d.items.push_back(TextItem{4, 5, {lit("not frequently used, the report table is built only")}, {}});
        d.items.push_back(TextItem{5, 5, {lit("when requested.  This may take a few minutes.")}, {}});
        return d;
    }();
    return def;
}

const rt::ScreenDef& EDIT_CAUTION_WINDOW() {
    static const rt::ScreenDef def = [] {
        rt::ScreenDef d = caution(14, 60, 9, 13, 27);
        d.items.push_back(TextItem{3, 6, {lit("You \"backed out\" of the edit screen after making")}, {}});
        d.items.push_back(TextItem{4, 6, {lit("changes.  What do you want to do with the record?")}, {}});
        // The three options are padded with blanks to 40 characters each, so they cover the same
        // columns, 11 to 50.
        d.items.push_back(TextItem{8, 11, {lit("      Return to the Edit Procedure      ")}, 0x77});
        d.items.push_back(TextItem{9, 11, {lit("  Save changes to the record and LEAVE  ")}, {}});
        d.items.push_back(TextItem{10, 11, {lit("  Abort changes to the record and LEAVE ")}, {}});
        return d;
    }();
    return def;
}

const rt::ScreenDef& BUSY_BOX() {
    static const rt::ScreenDef def = word_box("Working!");
    return def;
}

const rt::ScreenDef& SCANNING_BOX() {
    static const rt::ScreenDef def = word_box("Scanning");
    return def;
}

const rt::ScreenDef& REPORT_PROGRESS_BOX() {
    static const rt::ScreenDef def = [] {
        // The frame is single along the top and left and double along the right and bottom, so two
        // of its corners need the mixed characters.
        constexpr std::uint8_t kSingleTopLeft = 218, kSingleH = 196, kSingleV = 179;
        constexpr std::uint8_t kDoubleH = 205, kDoubleV = 186, kDoubleBottomRight = 188;
        constexpr std::uint8_t kTopRight = 183, kBottomLeft = 212;  // the corners where single meets double
        rt::ScreenDef d = saving(6, 33, 9, 25);
        d.colour = 0x71;
        d.cleared = true;
        // The display fields come in the order page, line, the reverse of PROGRESS_WINDOW, so code
        // that fills them by number cannot be shared between the two. The bottom prompt is split
        // into three items to give ESC a colour of its own.
        d.items = {
            TextItem{1, 1, {chr(kSingleTopLeft), chr(kSingleH, 31), chr(kTopRight)}, {}},
            TextItem{2, 1, {chr(kSingleV)}, {}, 4},
            TextItem{2, 33, {chr(kDoubleV)}, {}, 4},
            TextItem{6, 1, {chr(kBottomLeft), chr(kDoubleH, 31), chr(kDoubleBottomRight)}, {}},
            TextItem{2, 10, {lit("Building report")}, 0xF4},
            TextItem{3, 13, {lit("Page ")}, {}},
            TextItem{4, 13, {lit("Line ")}, {}},
            rt::DisplayField{3, 18, 5, 0x7E, true},
            rt::DisplayField{4, 18, 3, 0x7E, true},
            TextItem{5, 8, {lit("(Press")}, {}},
            TextItem{5, 15, {lit("ESC")}, 0x7F},
            TextItem{5, 19, {lit("to Cancel)")}, {}},
        };
        return d;
    }();
    return def;
}

const rt::ScreenDef& FILES_NOTICE() {
    static const rt::ScreenDef def = [] {
        // Built without saving(), so row and col keep the defaults of ScreenDef.
        rt::ScreenDef d;
        d.rows = 1;
        d.cols = 24;
        d.colour = 0x4E;
        d.cleared = true;
        d.items = {TextItem{1, 5, {lit("Processing Files")}, 0x4F}};
        return d;
    }();
    return def;
}

const rt::ScreenDef& BOTTOM_SAVE_WINDOW() {
    // Four full-width rows from row 22 reach row 25, the last of the screen.
    static const rt::ScreenDef def = saving(4, 80, 22, 1);
    return def;
}

const rt::ScreenDef& CORNER_SAVE_WINDOW() {
    static const rt::ScreenDef def = saving(1, 1, 1, 1);
    return def;
}

const rt::ScreenDef& EXIT_CAUTION_WINDOW() {
    static const rt::ScreenDef def = [] {
        rt::ScreenDef d = caution(13, 57, 7, 14, 26);
        d.items.push_back(TextItem{3, 12, {lit("You have selected to exit")}, {}});
        // The sentence before it ends in column 36, so column 37 stays blank and the 8 characters
        // fill 38 to 45.
        d.items.push_back(rt::DisplayField{3, 38, 8, {}});
        d.items.push_back(TextItem{4, 8, {lit("Are you certain that you want to do this?")}, {}});
        // Both answers are padded to 45 characters, so they cover the same columns, 6 to 50.
        d.items.push_back(TextItem{7, 6, {lit("     Yes.  I'm ready to exit the program.    ")}, 0x77});
        d.items.push_back(TextItem{9, 6, {lit("         No.  I'm not finished yet.          ")}, {}});
        return d;
    }();
    return def;
}

}  // namespace fw
