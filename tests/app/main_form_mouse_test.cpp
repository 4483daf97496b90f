// The main form and the mouse, click by click: from the palette list and from the confirm field,
// what each place on the screen does (flags, palette, beeps, where the form waits, whether it
// leaves); the pointer moved off the field that waits; a click made before the form was up.

#include <gtest/gtest.h>

#include "app/data_files.h"
#include "app/main_screen.h"
#include "main_form_fixture.h"
#include "platform/pc/mouse/mouse.h"

namespace app::test {
namespace {

using host::MouseButton;
using host::Scan;

std::size_t palettes_since(const fw::test::BiosWatch& w, std::size_t from) {
    return std::size_t(std::count_if(w.dac.begin() + std::ptrdiff_t(from), w.dac.end(),
                                     [](const fw::test::DacRequest& d) { return d.reg == 0; }));
}

TEST(MainFormMouse, ClickByClick) {
    struct Case {
        const char* what;
        bool from_confirm;  // the click comes while the confirm field waits (else the list)
        int row, col;
        MouseButton button;
        bool leaves;
        const char* waits;
        std::size_t beeps, palettes;
        const char* flags;  // in the record buffer afterwards
        int font;           // the font loaded last afterwards (0: none)
    };
    const char* f1 = "1         ";
    const MouseButton L = MouseButton::left, R = MouseButton::right, M = MouseButton::middle;
    const Case cases[] = {
        // While the confirm field waits.
        {"radio mark of line 4", true, 6, 36, L, false, "confirm", 0, 1, "   1      ", 0},
        {"radio mark of line 10, second cell", true, 12, 37, L, false, "confirm", 0, 1, "         1", 0},
        {"radio mark of line 1", true, 3, 36, L, false, "confirm", 0, 1, f1, 0},
        // The middle button is the mouse-click key too, but the hit tests look at the left press only.
        {"middle button on a radio mark", true, 6, 37, M, false, "confirm", 1, 0, f1, 0},
        {"name of line 4", true, 6, 42, L, false, "confirm", 1, 0, f1, 0},
        {"blank before a name", true, 8, 38, L, false, "confirm", 1, 0, f1, 0},
        {"row 24, column 3: the last field", true, 24, 3, L, true, "", 0, 0, f1, 0},
        {"row 24, column 12", true, 24, 12, L, true, "", 0, 0, f1, 0},
        {"row 3, column 34: the list", true, 3, 34, L, false, "list", 0, 0, f1, 0},
        {"row 3, column 35", true, 3, 35, L, false, "list", 0, 0, f1, 0},
        {"close box", true, 1, 2, L, true, "", 0, 0, f1, 0},
        {"close box, second cell", true, 1, 3, L, true, "", 0, 0, f1, 0},
        {"Change Font", true, 23, 40, L, false, "confirm", 2, 0, f1, 14},
        {"Done", true, 23, 76, L, true, "", 1, 0, f1, 0},
        {"right button", true, 10, 60, R, true, "", 0, 0, f1, 0},
        {"a blank of the advertising text", true, 4, 70, L, false, "confirm", 1, 0, f1, 0},
        // While the list waits.
        {"list: radio mark of line 4", false, 6, 36, L, false, "confirm", 0, 0, f1, 0},
        {"list: name of line 7", false, 9, 41, L, false, "confirm", 0, 0, f1, 0},
        {"list: close box", false, 1, 2, L, true, "", 0, 0, f1, 0},
        {"list: Change Font", false, 23, 34, L, false, "list", 1, 0, f1, 14},
        {"list: Done", false, 23, 79, L, true, "", 1, 0, f1, 0},
        {"list: right button", false, 20, 10, R, true, "", 1, 0, f1, 0},
        {"list: a blank of the font box", false, 20, 10, L, false, "list", 0, 0, f1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Form f;
        if (c.from_confirm) f.key(Scan::enter);
        std::size_t beeps0 = 0, dac0 = 0, fonts0 = 0;
        f.then([&](Kvantir&) {
            beeps0 = f.beeps();
            dac0 = f.app.watch->dac.size();
            fonts0 = f.app.watch->fonts().size();
        });
        f.click(c.row, c.col, c.button);
        std::string waits = "left", flags;
        std::size_t beeps = 0, palettes = 0;
        int font = 0;
        f.then([&](Kvantir& k) {
            waits = where(k);
            beeps = f.beeps() - beeps0;
            palettes = palettes_since(*f.app.watch, dac0);
            flags = ColorRecord(k.COLOR.record()).FLAGS().str();
            const auto fonts = f.app.watch->fonts();
            if (fonts.size() > fonts0) font = fonts.back();
        });
        if (!c.leaves) f.key(Scan::f7);
        EXPECT_EQ(f.run(), 0);
        EXPECT_FALSE(f.host.ended_by_host);
        if (c.leaves) {
            EXPECT_EQ(waits, "left");
            continue;
        }
        EXPECT_EQ(waits, c.waits);
        EXPECT_EQ(beeps, c.beeps);
        EXPECT_EQ(palettes, c.palettes);
        EXPECT_EQ(flags, c.flags);
        EXPECT_EQ(font, c.font);
    }
}

// A click on a radio mark while the list waits only sends the form to the confirm field; the
// click stays pending, and the first pick field the form later passes through takes it: its own
// line's flag, its palette, and back to the list where the click came from.
TEST(MainFormMouse, PendingClickActsOnTheNextPickField) {
    Form f;
    f.click(6, 36);                    // line 4's mark: to the confirm field, nothing applied
    f.key(Scan::esc).key(Scan::down);  // back to the list, then line 2
    std::size_t dac0 = 0;
    f.then([&](Kvantir& k) {
        EXPECT_EQ(ColorRecord(k.COLOR.record()).FLAGS().str(), " 1        ");
        dac0 = f.app.watch->dac.size();
    });
    f.key(Scan::a);  // not the list's: on through the pick fields, and line 1's takes the click
    std::string waits, flags, name;
    std::size_t palettes = 0;
    f.then([&](Kvantir& k) {
        waits = where(k);
        flags = ColorRecord(k.COLOR.record()).FLAGS().str();
        name = std::string(ColorRecord(k.COLOR.record()).PALETTE().clip());
        palettes = palettes_since(*f.app.watch, dac0);
    });
    f.key(Scan::f7);
    EXPECT_EQ(f.run(), 0);
    EXPECT_EQ(waits, "list");
    EXPECT_EQ(flags, "1         ");
    EXPECT_EQ(name, "Kestro");
    EXPECT_EQ(palettes, 1u);
}

// Before it waits, the form moves a pointer that rests on the waiting field two columns to its left.
TEST(MainFormMouse, PointerMovedOffTheField) {
    struct Case {
        const char* what;
        int row, col;
        int want_row, want_col;
    };
    for (const Case& c : {Case{"on the list's marker", 3, 34, 3, 32}, Case{"on the next column", 3, 35, 3, 32},
                          Case{"one row below", 4, 34, 3, 32}, Case{"two columns right", 3, 36, 3, 36},
                          Case{"elsewhere", 10, 60, 10, 60}}) {
        SCOPED_TRACE(c.what);
        Form f;
        f.move(c.row, c.col).key(Scan::esc);  // Esc: the list again, through a new pass
        int row = 0, col = 0;
        f.then([&](Kvantir&) {
            row = f.m().mouse().y() / 8 + 1;
            col = f.m().mouse().x() / 8 + 1;
        });
        f.key(Scan::f7);
        EXPECT_EQ(f.run(), 0);
        EXPECT_EQ(row, c.want_row);
        EXPECT_EQ(col, c.want_col);
    }
}

// A click during the logo is forgotten when the form comes up.
TEST(MainFormMouse, ClickBeforeTheFormIsForgotten) {
    Form f;
    bool clicked = false;
    f.step(
        [&](host::InputSink& sink, host::Micros) {
            if (!f.m().adapter().graphics()) return false;
            click_cell(sink, 6, 36);
            clicked = true;
            return true;
        },
        true);
    std::string waits, flags;
    std::size_t palettes = 1;
    f.then([&](Kvantir& k) {
        waits = where(k);
        flags = ColorRecord(k.COLOR.record()).FLAGS().str();
        palettes = palettes_since(*f.app.watch, 0);
    });
    f.key(Scan::f7);
    EXPECT_EQ(f.run(), 0);
    EXPECT_TRUE(clicked);
    EXPECT_EQ(waits, "list");
    EXPECT_EQ(flags, "1         ");
    EXPECT_EQ(palettes, 0u);
}

}  // namespace
}  // namespace app::test
