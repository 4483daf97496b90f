// MAIN's own pieces: the palette cursor tables, the redraw of buttons, radio marks and font label,
// the key routine (F3, F8, F6), the palette list of field 2 and the pick fields of fields 3 to 12.

#include <algorithm>
#include <array>

#include "app/about.h"
#include "app/data_files.h"
#include "app/kvantir.h"
#include "app/main_form.h"
#include "app/main_screen.h"
#include "app/order.h"
#include "app/palettes.h"
#include "framework/core/form_helpers.h"
#include "framework/core/hit_tests.h"
#include "framework/core/vtm_idle.h"
#include "framework/video/font.h"
#include "framework/widgets/k_button.h"
#include "platform/rt/functions.h"

namespace app {

namespace {

constexpr rt::SHORT kF3 = 2051, kF6 = 2054, kF7 = 2055, kF8 = 2056;

// The four text fonts in F3's order: the selector's font and label, and what F3 loads next.
struct FontStep {
    char selector;
    const char* label;
    rt::BYTE next_font;
    char next_selector;
    const char* next_code;  // the digits of the next font's label
};
constexpr std::array<FontStep, 4> kFontSteps{{
    {'1', "v11 SMALL CAPS", 12, '2', "21"},
    {'2', "v12 CLEAR FACE", 13, '3', "22"},
    {'3', "v21 SMALL CAPS", 14, '4', "11"},
    {'4', "v22 CLEAR FACE", 5, '1', "12"},
}};

const FontStep* font_step(const rt::String<1>& selector) {
    for (const FontStep& s : kFontSteps)
        if (selector.view()[0] == s.selector) return &s;
    return nullptr;
}

// Alt and the hot letter of each palette line, in line order.
constexpr std::array<rt::SHORT, 10> kHotKeys{1099, 1101, 1092, 1111, 1103, 1104, 1102, 1107, 1110, 1112};

constexpr rt::SHORT kCurrent = rt::kCurrentField;

}  // namespace

void MainForm::fill_cursor_tables() {
    for (int line = 1; line <= 11; ++line) {
        PaletteCursorRow[std::size_t(line - 1)] = rt::SHORT(line + 2);
        PaletteCursorCol[std::size_t(line - 1)] = 40;
    }
    PaletteCursorCol[5 - 1] = 41;
    PaletteCursorCol[10 - 1] = 45;
}

void MainForm::show_cursor(rt::LONG index) {
    const auto i = std::size_t(index - 1);
    k.rt.setcursor(PaletteCursorRow[i], PaletteCursorCol[i]);
}

void MainForm::redraw() {
    auto& G = k.G;
    if (field() > main_field::FIRST && EditAllMode == 1) return;
    fw::K_BUTTON(k, "Change Font", 23, 33, 1, 3, 7, 0, kF3);
    fw::K_BUTTON(k, "Print Order Form", 23, 47, 1, 3, 7, 0, kF6);
    fw::K_BUTTON(k, "About", 23, 66, 1, 3, 7, 0, kF8);
    fw::K_BUTTON(k, "Done", 23, 74, 1, 3, 7, 0, kF7);
    ColorRecord col(k.COLOR.record());
    for (int line = 1; line <= 10; ++line)
        k.rt.set_display(screen_, main_display::RadioGlyphDisplay(line),
                         col.FLAG(line).clip().empty() ? G.RADIO_OFF_GLYPHS.view() : G.RADIO_ON_GLYPHS.view());
    if (const FontStep* s = font_step(G.FONT_SELECTOR))
        k.rt.set_display(screen_, main_display::FontLabelDisplay, s->label);
}

void MainForm::key_routine() {
    auto& G = k.G;
    ProcedureCalled = 0;
    // F3: the next font. The label follows at the next redraw; the key stays F3 for the pass.
    if (key() == kF3) {
        if (const FontStep* s = font_step(G.FONT_SELECTOR)) {
            fw::VTM_FONT(k, s->next_font);
            G.FONT_SELECTOR = std::string(1, s->next_selector);
            k.rt.set_display(screen_, main_display::FontCodeDisplay, s->next_code);
        }
    }
    // F8 and F6: the window over the form, which afterwards goes on in the field it was in.
    if (key() == kF8 || key() == kF6) {
        const bool about = key() == kF8;
        SavedFormAction = G.FORM_ACTION;
        ProcedureCalled = 1;
        k.rt.select(kCurrent);
        k.rt.update(kCurrent);
        redraw();
        if (about)
            ABOUT(k);
        else
            ORDER(k);
        G.FORM_ACTION = rt::BYTE(SavedFormAction);
    }
}

void MainForm::apply_palette() {
    if (PaletteIndex >= 1 && PaletteIndex <= 10) PALETTE_PROCEDURES[std::size_t(PaletteIndex - 1)](k);
}

MainForm::FieldCode MainForm::palette_list() {
    auto& G = k.G;
    ColorRecord col(k.COLOR.record());

    // 1. The line of the flag "1"; a record with none (blank, or damaged) starts on line 1.
    PaletteIndex = rt::instring("1", col.FLAGS().view());
    if (PaletteIndex == 0) {
        col.FLAGS() = "1";
        PaletteIndex = 1;
    }
    OldPaletteIndex = PaletteIndex;
    show_cursor(PaletteIndex);
    redraw();

    // 5. The list's own wait.
    if (G.MOUSE_PRESENT != 0) k.modules.call("SHOWMSEPTR");
    k.rt.ask();
    if (G.MOUSE_PRESENT != 0) {
        fw::CKFIELDS(k);
        k.modules.call("HIDEMSEPTR");
    }

    const rt::SHORT kc = key();
    if (kc == fw::MOUSE_CLICK_KEY) return FieldCode::mouse_event;
    if (kc == rt::key::enter || kc == rt::key::tab) {
        k.rt.select(main_field::CONFIRM);
    } else if (kc == rt::key::esc) {
        k.rt.select(main_field::PALETTE_LIST);
    } else if (const auto hot = std::find(kHotKeys.begin(), kHotKeys.end(), kc); hot != kHotKeys.end()) {
        PaletteIndex = rt::LONG(hot - kHotKeys.begin()) + 1;
        apply_palette();
    } else if (kc == rt::key::left || kc == rt::key::up) {
        if (--PaletteIndex == 0) PaletteIndex = 10;
    } else if (kc == rt::key::right || kc == rt::key::down) {
        if (++PaletteIndex == 11) PaletteIndex = 1;
    }

    // 7. A new line: its flag alone, the marks moved, the cursor on its hot letter, its palette.
    if (PaletteIndex != OldPaletteIndex) {
        col.FLAGS() = rt::all(" ", int(PaletteIndex - 1)) + "1";
        redraw();
        show_cursor(PaletteIndex);
        k.rt.select(kCurrent);
        apply_palette();
    }
    return FieldCode::go_on;
}

// A pick field applies its line's palette whenever the form passes through it; the line's flag
// changes only when a click on the line is pending.
void MainForm::pick_field(int line) {
    ColorRecord col(k.COLOR.record());
    rt::Record& r = k.COLOR.record();
    fw::RADIOB(k, fw::GroupRef{r, color::FLAGS}, r.field(color::FLAG1 + std::size_t(line - 1)), "1");
    if (!col.FLAG(line).clip().empty()) col.PALETTE() = PALETTES[std::size_t(line - 1)].name;
    PALETTE_PROCEDURES[std::size_t(line - 1)](k);
}

}  // namespace app
