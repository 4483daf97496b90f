// The palette list, key by key: where the list goes, the cursor, the flags and the palette's name
// in record 1, the colour registers against the palette, how often a palette was applied, the
// beeps, and where the form waits next.

#include <gtest/gtest.h>

#include "app/data_files.h"
#include "app/main_screen.h"
#include "app/palettes.h"
#include "main_form_fixture.h"

namespace app::test {
namespace {

using host::Mods;
using host::Scan;

constexpr Mods kAlt{.lalt = true};
constexpr Mods kCtrl{.lctrl = true};

// The colour register that each text colour selects in the default attribute palette.
int reg_of(int colour) { return colour == 6 ? 20 : colour >= 8 ? 56 + colour - 8 : colour; }

// The screen's colour registers show palette `line` (1-10).
std::string registers_differ(const pc::Machine& m, int line) {
    std::string out;
    for (const auto& e : PALETTES[std::size_t(line - 1)].colours) {
        const auto d = m.adapter().dac(reg_of(e.colour));
        if (d[0] != e.red || d[1] != e.green || d[2] != e.blue) out += "colour " + std::to_string(e.colour) + " ";
    }
    return out;
}

std::string flags_of(Kvantir& k) { return ColorRecord(k.COLOR.record()).FLAGS().str(); }
std::string name_of(Kvantir& k) { return std::string(ColorRecord(k.COLOR.record()).PALETTE().clip()); }

struct Seen {
    int cursor_row = 0, cursor_col = 0;
    std::string flags, name, waits, registers;
    std::size_t applied = 0, beeps = 0;
};

struct Case {
    const char* what;
    std::vector<std::pair<Scan, Mods>> before;  // keys that bring the list to its line first
    Scan key;
    Mods mods;
    int line;  // the line the list is on afterwards (0: no palette shown)
    int row, col;
    const char* flags;
    const char* name;
    std::size_t applied, beeps;
    const char* waits;
};

// Runs the keys of `c` from a first start and looks at the form once it waits again.
Seen run_case(const Case& c) {
    Form f;
    for (const auto& [s, m] : c.before) f.key(s, m);
    std::size_t dac0 = 0, beeps0 = 0;
    f.then([&](Kvantir&) {
        dac0 = f.app.watch->dac.size();
        beeps0 = f.beeps();
    });
    f.key(c.key, c.mods);
    Seen s;
    f.then([&](Kvantir& k) {
        const std::uint16_t pos = f.m().mem().read16(pc::bda::at(pc::bda::kCursorPos));
        s.cursor_row = (pos >> 8) + 1;
        s.cursor_col = (pos & 0xFF) + 1;
        s.flags = flags_of(k);
        s.name = name_of(k);
        s.waits = where(k);
        if (c.line) s.registers = registers_differ(f.m(), c.line);
        const auto& dac = f.app.watch->dac;
        s.applied = std::size_t(std::count_if(dac.begin() + std::ptrdiff_t(dac0), dac.end(),
                                              [](const fw::test::DacRequest& d) { return d.reg == 0; }));
        s.beeps = f.beeps() - beeps0;
    });
    f.key(Scan::f7);
    f.run();
    return s;
}

TEST(PaletteList, KeyByKey) {
    const std::vector<std::pair<Scan, Mods>> none, on10{{Scan::up, {}}};
    const char* f1 = "1         ";
    const char* f10 = "         1";
    const Case cases[] = {
        {"Up on line 1", none, Scan::up, {}, 10, 12, 45, f10, "NewMex", 1, 0, "list"},
        {"Left on line 1", none, Scan::left, {}, 10, 12, 45, f10, "NewMex", 1, 0, "list"},
        {"Down on line 10", on10, Scan::down, {}, 1, 3, 40, f1, "Kestro", 1, 0, "list"},
        {"Right on line 10", on10, Scan::right, {}, 1, 3, 40, f1, "Kestro", 1, 0, "list"},
        {"Down on line 1", none, Scan::down, {}, 2, 4, 40, " 1        ", "Marina", 1, 0, "list"},
        {"Alt-K on its own line", none, Scan::k, kAlt, 1, 3, 40, f1, "Kestro", 1, 1, "list"},
        {"Alt-M", none, Scan::m, kAlt, 2, 4, 40, " 1        ", "Marina", 2, 1, "list"},
        {"Alt-D", none, Scan::d, kAlt, 3, 5, 40, "  1       ", "Designer", 2, 1, "list"},
        {"Alt-W", none, Scan::w, kAlt, 4, 6, 40, "   1      ", "Western", 2, 1, "list"},
        {"Alt-O", none, Scan::o, kAlt, 5, 7, 41, "    1     ", "Dos", 2, 1, "list"},
        {"Alt-P", none, Scan::p, kAlt, 6, 8, 40, "     1    ", "Pastels", 2, 1, "list"},
        {"Alt-N", none, Scan::n, kAlt, 7, 9, 40, "      1   ", "Neon", 2, 1, "list"},
        {"Alt-S", none, Scan::s, kAlt, 8, 10, 40, "       1  ", "Steel", 2, 1, "list"},
        {"Alt-V", none, Scan::v, kAlt, 9, 11, 40, "        1 ", "Violet", 2, 1, "list"},
        {"Alt-X", none, Scan::x, kAlt, 10, 12, 45, f10, "NewMex", 2, 1, "list"},
        {"Alt-X on its own line", on10, Scan::x, kAlt, 10, 12, 45, f10, "NewMex", 1, 1, "list"},
        {"Enter", none, Scan::enter, {}, 0, 3, 40, f1, "", 0, 0, "confirm"},
        {"Tab", none, Scan::tab, {}, 0, 3, 40, f1, "", 0, 0, "confirm"},
        {"Esc", none, Scan::esc, {}, 0, 3, 40, f1, "", 0, 0, "list"},
        {"F1", none, Scan::f1, {}, 0, 3, 40, f1, "", 0, 1, "list"},
        {"Alt-A, no line's letter", none, Scan::a, kAlt, 0, 3, 40, f1, "", 0, 1, "list"},
        {"F3", none, Scan::f3, {}, 0, 3, 40, f1, "", 0, 1, "list"},
        // Keys the list does not take: the form passes through every pick field to the confirm
        // field, each applying its line's palette; the flags stay.
        {"a letter", none, Scan::a, {}, 10, 3, 40, f1, "NewMex", 10, 0, "confirm"},
        {"Home", none, Scan::home, {}, 10, 3, 40, f1, "NewMex", 10, 0, "confirm"},
        {"PgDn", none, Scan::page_down, {}, 10, 3, 40, f1, "NewMex", 10, 0, "confirm"},
        // After Esc the list's next key that it does not take goes no further than the list.
        {"a letter after Esc", {{Scan::esc, {}}}, Scan::a, {}, 0, 3, 40, f1, "", 0, 0, "list"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Seen s = run_case(c);
        EXPECT_EQ(s.cursor_row, c.row);
        EXPECT_EQ(s.cursor_col, c.col);
        EXPECT_EQ(s.flags, c.flags);
        EXPECT_EQ(s.name, c.name);
        EXPECT_EQ(s.registers, "");
        EXPECT_EQ(s.applied, c.applied);
        EXPECT_EQ(s.beeps, c.beeps);
        EXPECT_EQ(s.waits, c.waits);
    }
}

}  // namespace
}  // namespace app::test
