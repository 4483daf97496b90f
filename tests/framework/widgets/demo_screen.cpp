/*
 * Builds one screen holding a menu, two entry fields and two display fields, and runs it in two
 * stages. A first accept, with recording switched on, lets GETOPT read the menu into the option
 * queue, which is then packed into a string of fixed-size records. After that a loop draws the
 * widgets, shows the key code and choice, waits for a key and shows them again until Esc. The
 * packed string is made once and handed to SHOWOPTIONS on every pass.
 */
#include "demo_screen.h"

#include "framework/core/getopt.h"
#include "framework/core/vtm.h"
#include "framework/core/vtm_idle.h"
#include "framework/widgets/k_navigate.h"
#include "framework/widgets/k_spin.h"
#include "framework/widgets/k_status.h"

namespace fw::test {

namespace {

using namespace demo;
using rt::chr;
using rt::lit;

// Attribute bytes with the background in the high four bits: marker and label share background 3
// and differ only in foreground, 14 against 0.
constexpr std::uint8_t kWindow = 0x30, kLabel = 0x30, kMarker = 0x3E, kField = 0x1F;
constexpr int kShade = 3, kButton = 7, kGlyph = 1;
// One hot character, eight colour bytes, row, column, length and 40 characters of text: 1 + 8 + 3
// + 40 = 52.
constexpr std::size_t kRecord = 52;

rt::TextItem text(int row, int col, std::string_view t, std::uint8_t colour = kLabel) {
    return rt::TextItem{row, col, {lit(t)}, colour};
}
rt::TextItem marker(int row, int col, std::uint8_t c) { return rt::TextItem{row, col, {chr(c)}, kMarker}; }

}  // namespace

std::string option_records(Vtm& vtm, int row, int col) {
    using namespace option_queue;
    OptionPicker& o = vtm.options;
    std::string out;
    for (std::int32_t i = 1; i <= o.OPTION_QUEUE.records(); ++i) {
        // Entries count from 1, and the field reads below take their values from the entry loaded
        // here.
        o.OPTION_QUEUE.get(i);
        auto b = [&](Field f) { return char(int(o.field(f).number()) & 0x0F); };
        // Capped at 40, the room for text in a record; the cap also limits how far the next option
        // is moved along.
        const int length = std::min(int(o.field(OPT_LENGTH).number()), 40);
        std::string r(kRecord, ' ');
        r[0] = o.field(OPT_HOT_CHAR).text()[0];
        const char looks[] = {b(OPT_AT_FG), b(OPT_AT_BG), b(OPT_RIGHT_FG), b(OPT_RIGHT_BG),
                              b(OPT_LATER_FG), b(OPT_LATER_BG), b(OPT_LATER_FG), b(OPT_LATER_BG)};
        std::copy(std::begin(looks), std::end(looks), r.begin() + 1);
        r[9] = char(row);
        r[10] = char(col);
        r[11] = char(length);
        // The text takes offsets 12 to 51. The record keeps its 52 bytes as long as the field's
        // text is 40 characters long, since replace inserts whatever length it is given.
        r.replace(12, 40, o.field(OPT_TEXT).text());
        out += r;
        // An option of length 4 at column 12 puts the next one at column 18.
        col += length + 2;
    }
    return out;
}

// The menu's procedure captures this object, and the entry fields refer to its count and name, so
// it must stay in place while the screen is in use.
Demo::Demo(Vtm& vtm) : vtm_(vtm) {
    screen_.row = 1;
    screen_.col = 1;
    screen_.colour = kWindow;
    screen_.cleared = true;
    rt::MenuField menu;
    menu.options = {{kMenuRow, kMenuCol, "Open", 1},
                    {kMenuRow + 1, kMenuCol, "Save", 1},
                    {kMenuRow + 2, kMenuCol, "Print", 1},
                    {kMenuRow + 3, kMenuCol, "Quit", 1}};
    menu.normal = 0x30;
    menu.hot_normal = 0x34;
    menu.current = 0x1F;
    menu.hot_current = 0x1E;
    menu.option_proc = [this] {
        // Only the recording pass calls GETOPT; later passes over the menu leave the recorded
        // options alone.
        if (recording_) GETOPT(vtm_);
    };
    // Order counts here: the display fields are addressed by position, key code first and choice
    // second. Right markers sit just past the label, hence +5 for the five letters of "Print" and
    // +4 for the others.
    screen_.items = {
        text(3, 3, "The framework's stock: the option picker and the widgets. Esc ends."),
        marker(kMenuRow, kMenuCol - 1, 0xFE), marker(kMenuRow, kMenuCol + 4, 0xFE),
        marker(kMenuRow + 1, kMenuCol - 1, 0x1A), marker(kMenuRow + 1, kMenuCol + 4, 0x1B),
        marker(kMenuRow + 2, kMenuCol - 1, 0x1D), marker(kMenuRow + 2, kMenuCol + 5, 0x1D),
        marker(kMenuRow + 3, kMenuCol - 1, 0xF9), marker(kMenuRow + 3, kMenuCol + 4, 0xF9),
        text(kMenuRow, 16, "A menu: GETOPT read it back, SHOWOPTIONS draws it"),
        text(kMenuRow + 1, 16, "below; its markers are gone into the background."),
        text(kCountRow, 3, "Count"),
        text(kNameRow, 3, "Name"),
        text(kVcrRow, 3, "Records"),
        text(kOptionBarRow, 3, "Options"),
        text(kKeyRow, 3, "Key"),
        text(kKeyRow, kChoiceCol - 8, "Choice"),
        std::move(menu),
        rt::EntryField{kCountRow, kCountCol, kField, rt::Picture::text(6), rt::VarRef::of(count)},
        rt::EntryField{kNameRow, kNameCol, kField, rt::Picture::text(10), rt::VarRef::of(name)},
        rt::DisplayField{kKeyRow, kKeyCol, 5, kField, true},
        rt::DisplayField{kKeyRow, kChoiceCol, 3, kField, true},
    };
}

void Demo::draw_widgets() {
    auto& m = vtm_.modules;
    K_MEM(vtm_, 1, 15, 4, 14, 2, 10);
    K_IDLE(vtm_, "KESTROFX", 1, 3, 4, 1, 15, 4, 14);
    K_SPIN(vtm_, rt::VarRef::of(count), kCountRow, kSpinCol, kSpinLength, 100, 0, 10, kShade, kButton, 14, 1);
    K_SPIN2(vtm_, rt::VarRef::of(count), kCountRow, kSpin2Col, kShade, kButton);
    K_VCR(vtm_, kVcrRow, kVcrCol, kShade, kButton, kGlyph);
    K_LOOKUP(vtm_, 3, kNameRow, kLookupCol, kShade, kButton, kGlyph, kLookupKey);
    m.call("DRAWBAR", {kBarTop, kBarLength, kBarCol, 15, 1, std::string{'\x18', '\xB1', '\xDB', '\xB1', '\x19'}});
    m.call("POLLBAR", {kBarTop, kBarLength, kBarCol, 1});
    // Stays 0 when no recorded option has the current choice.
    int selected = 0;
    for (std::int32_t i = 1; i <= vtm_.options.OPTION_QUEUE.records(); ++i) {
        vtm_.options.OPTION_QUEUE.get(i);
        if (int(vtm_.options.field(option_queue::OPT_CHOICE).number()) == vtm_.rt.choice()) selected = i;
    }
    m.call("SHOWOPTIONS", {options_, vtm_.options.OPTION_QUEUE.records(), selected});
    K_SCROLL(vtm_, kScrollRow, kScrollCol, kScrollHeight, kShade, kButton, kGlyph);
}

void Demo::show_codes(const rt::Window& w) {
    vtm_.rt.set_display(w, 0, rt::number_text(vtm_.rt.keycode()));
    vtm_.rt.set_display(w, 1, rt::number_text(vtm_.rt.choice()));
}

void Demo::run() {
    auto& rt = vtm_.rt;
    rt::Window w = rt.open_screen(screen_);
    rt.set_idle([this] { VTM_IDLE(vtm_); }, 0);
    // Every key a widget delivers ends the field, so that the loop shows it.
    rt.alert(256, 257);
    rt.alert(262, 263);
    rt.alert(269, 270);
    rt.alert(284);
    rt.alert(288);
    rt.alert(1069);
    rt.alert(1085);
    rt.alert(kLookupKey);

    // One pass of the option picker over the menu, which stands on option 1.
    vtm_.options.OPTION_RESTART = 1;
    recording_ = true;
    rt.select(1);
    rt.accept();
    recording_ = false;
    // Has to follow the accept, which fills the queue, and come before the loop, whose drawing
    // passes the result on.
    options_ = option_records(vtm_, kOptionBarRow, kOptionBarCol);
    // Sends the loop's first accept back to the menu.
    rt.select(1);

    for (;;) {
        draw_widgets();  // POLLBAR sets KEYCODE() for a press on its bar
        show_codes(w);
        rt.accept();
        // The codes are shown again straight after this wait, before the next round of drawing can
        // change KEYCODE(); Esc is shown too before the loop ends.
        show_codes(w);
        if (rt.keycode() == rt::key::esc) return;
    }
}

}  // namespace fw::test
