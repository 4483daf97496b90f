/*
 * Reads a menu option back from the screen by scanning left and right from its hot character until
 * a marker, a high character or the screen edge stops it. The queue buffer carries each option
 * over to the next call, which reads the colours the option shows once it is no longer current and
 * only then adds the record. So the previous position must survive until that is done, and the new
 * option's fields may be filled only afterwards. OPTION_RESTART suppresses the add on the first
 * call, when there is no earlier option.
 */
#include "framework/core/getopt.h"

#include <string>

#include "framework/core/keys.h"
#include "framework/core/vtm.h"
#include "platform/rt/functions.h"

namespace fw {

namespace {

using namespace option_queue;

constexpr rt::SHORT kAltMinus = 1069;
constexpr int kLastColumn = 80;

// What a scan does with the character it finds: go on (the character joins the text), or stop with
// the marker written in its place (none: left as it is) and whether a blank joins the text.
struct ScanStep {
    bool stop = false;
    int replace = -1;
    bool blank = false;
};

// Neighbouring options can share a marker, so a scan may leave something for the next one. A 1Dh
// met from the right-hand option becomes 1Bh, which the left-hand option's right scan then blanks;
// met from the other side first it becomes 1Ah, which this scan blanks. Codes from B0h up, such as
// the shading and line-drawing characters of code page 437, stop the scan and stay as they are.
ScanStep left_step(int c) {
    if (c == 0xFE || c == 0xFA) return {true, 0xFA, false};
    if (c == 0x1D) return {true, 0x1B, true};
    if (c == 0x1A || c == 0xF9) return {true, ' ', true};
    return {c >= 0xB0, -1, false};
}

ScanStep right_step(int c) {
    if (c == 0xFE) return {true, 0xFA, false};
    if (c == 0x1D) return {true, 0x1A, true};
    if (c == 0x1B || c == 0xFA) return {true, ' ', true};
    return {c >= 0xB0, -1, false};
}

}  // namespace

OptionPicker::OptionPicker(rt::Runtime& rt) : OPTION_QUEUE(rt, kSize, kLayout) {}

void GETOPT(Vtm& vtm) {
    rt::Runtime& rt = vtm.rt;
    OptionPicker& o = vtm.options;
    auto set = [&](Field f, int v) { o.field(f).assign(double(v)); };
    auto get = [&](Field f) { return int(o.field(f).number()); };
    rt::String<1> cell;
    auto char_at = [&](int row, int col) {
        rt.screen_read(row, col, rt::VarRef::of(cell));
        return rt::val(cell);
    };

    // 1.
    const int column = rt.col(), row = rt.row();
    // 2.
    if (o.OPTION_RESTART == 0) {
        set(OPT_LATER_FG, rt.fg_at(o.row, o.column));
        set(OPT_LATER_BG, rt.bg_at(o.row, o.column));
        // The buffer still describes the previous option; only its two LATER colours were added
        // just now.
        o.OPTION_QUEUE.add();
        // Option 1 is current again, so the pass is complete: its last record is in the queue and
        // nothing new is read.
        if (rt.choice() == 1) {
            PRESS(vtm, kAltMinus);
            return;
        }
    }
    // 3.
    o.row = row;
    o.column = column;
    // 4.
    if (o.OPTION_RESTART != 0) {
        o.OPTION_RESTART = 0;
        // Kept for the whole pass: step 7 uses these as the right-hand colours of an option whose
        // two sides look alike.
        o.base_fg = rt.fg_at(row, column + 1);
        o.base_bg = rt.bg_at(row, column + 1);
    }
    // 5.
    set(OPT_CHOICE, rt.choice());
    // 6.
    set(OPT_RIGHT_FG, rt.fg_at(row, column + 1));
    set(OPT_RIGHT_BG, rt.bg_at(row, column + 1));
    set(OPT_LEFT_FG, rt.fg_at(row, column - 1));
    set(OPT_LEFT_BG, rt.bg_at(row, column - 1));
    // 7.
    if (get(OPT_RIGHT_FG) == get(OPT_LEFT_FG) && get(OPT_RIGHT_BG) == get(OPT_LEFT_BG)) {
        set(OPT_RIGHT_FG, o.base_fg);
        set(OPT_RIGHT_BG, o.base_bg);
    }
    // 8.
    set(OPT_AT_FG, rt.fg_at(row, column));
    set(OPT_AT_BG, rt.bg_at(row, column));
    rt.screen_read(row, column, o.field(OPT_HOT_CHAR));
    // The text grows outwards from the hot character: the left scan inserts in front, the right
    // scan appends, so it ends in screen order.
    std::string text(1, char(char_at(row, column)));
    set(OPT_ROW, row);

    // Markers vanish into the background left of the hot character.
    auto repaint = [&](int col, const ScanStep& s) {
        if (s.replace < 0) return;
        // Foreground and background are the same, so the marker cannot be seen, yet its character
        // stays in the cell for the neighbouring option's scan to read.
        rt.set_colour(get(OPT_LEFT_BG), get(OPT_LEFT_BG));
        rt.show(row, col, std::string(1, char(s.replace)));
    };
    // 9.
    int n = 0;
    for (int i = 1;; ++i) {
        // The scan ran off the left edge: the text begins in column 1 with column - 1 characters
        // before the hot one.
        if (column - i == 0) {
            set(OPT_COLUMN, 1);
            n = column - 1;
            break;
        }
        const int c = char_at(row, column - i);
        const ScanStep s = left_step(c);
        if (!s.stop) {
            text.insert(text.begin(), char(c));
            continue;
        }
        repaint(column - i, s);
        if (s.blank) text.insert(text.begin(), ' ');
        set(OPT_COLUMN, s.blank ? column - i : column - i + 1);
        // n counts the cells left of the hot character. With the hot character in column 10 and a
        // 1Dh in column 7, i is 3: the text gains a blank for column 7, OPT_COLUMN is 7 and n is
        // 3. A marker that adds no blank there would give column 8 and n 2.
        n = s.blank ? i : i - 1;
        break;
    }
    // 10.
    for (int i = 1;; ++i) {
        // Past column 80: i - 1 characters to the right, the hot character and the n to its left
        // make n + i.
        if (column + i == kLastColumn + 1) {
            set(OPT_LENGTH, n + i);
            break;
        }
        const int c = char_at(row, column + i);
        const ScanStep s = right_step(c);
        if (!s.stop) {
            text.push_back(char(c));
            continue;
        }
        repaint(column + i, s);
        // Continuing the example with n at 3, a 1Bh in column 15 gives i 5 and a length of 3 + 5 +
        // 1 = 9, which is columns 7 to 15.
        if (s.blank) text.push_back(' ');
        set(OPT_LENGTH, s.blank ? n + i + 1 : n + i);
        break;
    }
    // OPT_LENGTH counts cells on the screen and can be greater than the 40 characters OPT_TEXT has
    // room for.
    o.field(OPT_TEXT).assign(std::string_view(text));
    // 11.
    rt.set_colour();
    // The bytes are listed one by one because a string literal would end at its leading zero.
    vtm.modules.call("PUTKBD", {std::string{'\0', '\x0F', '\0'}});
}

}  // namespace fw
