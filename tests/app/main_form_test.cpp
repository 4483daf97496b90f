// The main form's confirm field, its ways out and what each writes, F3 on every adapter, the form
// without a mouse, a second start, damaged and locked files, and what leaving puts back.

#include <gtest/gtest.h>

#include <fstream>

#include "app/data_files.h"
#include "app/main_screen.h"
#include "app/palettes.h"
#include "main_form_fixture.h"

namespace app::test {
namespace {

using host::Mods;
using host::Scan;

constexpr std::size_t kHeader = 32, kSlot = 1 + color::kRecordSize + 4;

std::vector<std::uint8_t> file_bytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
// Record n's 82 bytes as the file holds them; empty when it has none.
std::string record_in_file(const std::filesystem::path& p, int n = 1) {
    const auto b = file_bytes(p);
    const std::size_t at = kHeader + std::size_t(n - 1) * kSlot + 1;
    if (b.size() < at + color::kRecordSize) return {};
    return std::string(b.begin() + std::ptrdiff_t(at), b.begin() + std::ptrdiff_t(at + color::kRecordSize));
}
std::size_t records_in_file(const std::filesystem::path& p) {
    const auto n = file_bytes(p).size();
    return n < kHeader ? 0 : (n - kHeader) / kSlot;
}
std::string flags_in(const std::string& rec) { return rec.substr(0, 10); }
std::string name_in(const std::string& rec) { return rec.substr(20, 8); }

// The confirm field, reached with Enter from the list on a first start.
TEST(ConfirmField, EachKey) {
    struct Case {
        const char* what;
        Scan key;
        Mods mods;
        bool leaves;
        const char* waits;  // when it stays
        std::size_t beeps;
        const char* flags;  // in the file afterwards
    };
    const char* blank = "          ";
    const char* one = "1         ";
    const Case cases[] = {
        {"Enter", Scan::enter, {}, true, "", 0, one},
        {"Ctrl-Enter", Scan::enter, {.lctrl = true}, true, "", 0, one},
        {"F2", Scan::f2, {}, true, "", 0, one},
        {"F7", Scan::f7, {}, true, "", 0, blank},
        {"Esc", Scan::esc, {}, false, "list", 0, blank},
        {"Up", Scan::up, {}, false, "list", 0, blank},
        {"Shift-Tab", Scan::tab, {.lshift = true}, false, "list", 0, blank},
        {"Tab", Scan::tab, {}, false, "confirm", 1, blank},
        {"a letter", Scan::a, {}, false, "confirm", 1, blank},
        {"Down", Scan::down, {}, false, "confirm", 1, blank},
        {"F3", Scan::f3, {}, false, "confirm", 1, blank},
        {"F1", Scan::f1, {}, false, "confirm", 0, blank},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Form f;
        f.key(Scan::enter);
        std::size_t beeps0 = 0, dac0 = 0;
        f.then([&](Kvantir& k) {
            EXPECT_EQ(where(k), "confirm");
            beeps0 = f.beeps();
            dac0 = f.app.watch->dac.size();
        });
        f.key(c.key, c.mods);
        std::string waits = "left";
        std::size_t beeps = 0;
        f.then([&](Kvantir& k) {
            waits = where(k);
            beeps = f.beeps() - beeps0;
        });
        if (!c.leaves) f.key(Scan::f7);
        EXPECT_EQ(f.run(), 0);
        EXPECT_FALSE(f.host.ended_by_host);
        if (c.leaves) {
            EXPECT_EQ(waits, "left") << "the form did not wait again";
            EXPECT_EQ(f.app.watch->dac.size(), dac0 + 16) << "no palette but the program end's standard one";
        } else {
            EXPECT_EQ(waits, c.waits);
            EXPECT_EQ(beeps, c.beeps);
        }
        EXPECT_EQ(records_in_file(f.app.dir / "COLOR.dat"), 1u);
        const std::string rec = record_in_file(f.app.dir / "COLOR.dat");
        EXPECT_EQ(flags_in(rec), c.flags);
        EXPECT_EQ(name_in(rec), "        ");
    }
}

// F6 prints the order form, once, with no beep in the confirm field and after a beep in the list;
// afterwards the form goes on where it was, with FORM_ACTION 2, its own context in front and its
// screen exactly as before.
TEST(ConfirmField, F6PrintsTheOrderForm) {
    for (bool confirm : {true, false}) {
        SCOPED_TRACE(confirm ? "confirm field" : "palette list");
        Form f;
        if (confirm) f.key(Scan::enter);
        std::size_t beeps0 = 0;
        std::string caller;
        f.then([&](Kvantir& k) {
            beeps0 = f.beeps();
            caller = std::string(k.G.PROC_CONTEXT.CALLER_PROC_NAME().clip());
        });
        f.key(Scan::f6);
        std::string waits, diff;
        std::size_t beeps = 0;
        f.then([&](Kvantir& k) {
            waits = where(k);
            beeps = f.beeps() - beeps0;
            diff = f.differences(main_screen_grid());
            EXPECT_EQ(k.G.FORM_ACTION, 2);
            auto& ctx = k.G.PROC_CONTEXT;
            EXPECT_EQ(ctx.CURRENT_PROC_NAME().clip(), "MAIN");
            EXPECT_EQ(ctx.CURRENT_TEMPLATE().clip(), "PemraForm");
            EXPECT_EQ(ctx.CALLER_PROC_NAME().clip(), caller);
            EXPECT_EQ(ctx.SHOW_POINTER(), 1);
        });
        f.key(Scan::f7);
        EXPECT_EQ(f.run(), 0);
        EXPECT_EQ(waits, confirm ? "confirm" : "list");
        EXPECT_EQ(beeps, confirm ? 0u : 1u);
        EXPECT_EQ(diff, "");
        EXPECT_EQ(std::filesystem::file_size(f.app.dir / "LPT1.PRN"), 2426u) << "printed once";
    }
}

// F8 shows About over the form, with no beep in the confirm field; a click beside the window ends
// it, and the form waits where it was with its screen exactly as before.
TEST(ConfirmField, F8ShowsAbout) {
    Form f;
    f.key(Scan::enter);
    std::size_t beeps0 = 0;
    f.then([&](Kvantir&) { beeps0 = f.beeps(); });
    f.key(Scan::f8);
    bool about = false;
    f.step([&](host::InputSink& sink, host::Micros) {  // at a pause of the About window's marquee
        about = f.host.about_shows();
        click_cell(sink, 4, 70);
        return true;
    });
    std::string waits, diff;
    std::size_t beeps = 1;
    f.then([&](Kvantir& k) {
        waits = where(k);
        beeps = f.beeps() - beeps0;
        diff = f.differences(main_screen_grid());
        EXPECT_EQ(k.G.FORM_ACTION, 2);
        EXPECT_EQ(k.G.PROC_CONTEXT.CURRENT_PROC_NAME().clip(), "MAIN");
        EXPECT_EQ(k.G.PROC_CONTEXT.SHOW_POINTER(), 1);
    });
    f.key(Scan::f7);
    EXPECT_EQ(f.run(), 0);
    EXPECT_FALSE(f.host.ended_by_host);
    EXPECT_TRUE(about);
    EXPECT_EQ(waits, "confirm");
    EXPECT_EQ(beeps, 0u);
    EXPECT_EQ(diff, "");
}

// Enter completes the form from the confirm field without another palette: the record holds what
// the list chose, and the name the palette procedure wrote.
TEST(ConfirmField, CompletingAfterAPaletteKeepsItsName) {
    Form f;
    f.key(Scan::down).key(Scan::enter).key(Scan::enter);
    EXPECT_EQ(f.run(), 0);
    EXPECT_FALSE(f.host.ended_by_host);
    const std::string rec = record_in_file(f.app.dir / "COLOR.dat");
    EXPECT_EQ(flags_in(rec), " 1        ");
    EXPECT_EQ(name_in(rec), "Marina  ");
}

// F3 from the start's font 13 steps through 14, 5, 12 and 13; without EGA or VGA no font loads,
// but the labels and codes step the same.
TEST(FontKey, StepsThroughTheFourFonts) {
    using K = pc::AdapterKind;
    for (K adapter : {K::vga, K::ega, K::cga, K::mda}) {
        SCOPED_TRACE(pc::to_string(adapter));
        Form f({.adapter = adapter});
        std::vector<std::string> labels, codes;
        std::size_t fonts0 = 0;
        f.then([&](Kvantir&) { fonts0 = f.app.watch->fonts().size(); });
        for (int i = 0; i < 4; ++i) {
            f.key(Scan::f3);
            f.then([&](Kvantir& k) {
                std::string label, code;
                for (int c = 10; c < 24; ++c) label.push_back(char(k.rt.cell(5, c)));
                for (int c = 26; c < 28; ++c) code.push_back(char(k.rt.cell(16, c)));
                labels.push_back(label);
                codes.push_back(code);
            });
        }
        f.key(Scan::f7);
        EXPECT_EQ(f.run(), 0);
        const std::vector<std::string> want{"v22 CLEAR FACE", "v11 SMALL CAPS", "v12 CLEAR FACE", "v21 SMALL CAPS"};
        EXPECT_EQ(labels, want);
        EXPECT_EQ(codes, (std::vector<std::string>{"11", "12", "21", "22"}));
        const auto fonts = f.app.watch->fonts();
        const std::vector<int> loaded(fonts.begin() + std::ptrdiff_t(fonts0), fonts.end());
        if (adapter == K::vga || adapter == K::ega)
            EXPECT_EQ(loaded, (std::vector<int>{14, 5, 12, 13}));
        else
            EXPECT_TRUE(loaded.empty());
    }
}

// EGA has no colour registers to change, MDA and CGA neither: the palettes still run, the flags
// and the name are written and the marks move.
TEST(MainFormAdapters, PalettesWithoutColourRegisters) {
    using K = pc::AdapterKind;
    for (K adapter : {K::ega, K::cga, K::mda}) {
        SCOPED_TRACE(pc::to_string(adapter));
        Form f({.adapter = adapter});
        std::array<std::array<std::uint8_t, 3>, 256> dac{};
        f.then([&](Kvantir&) {
            for (int i = 0; i < 256; ++i) dac[std::size_t(i)] = f.m().adapter().dac(i);
        });
        f.alt(Scan::x);
        bool same = false;
        std::uint16_t mark = 0;
        f.then([&](Kvantir& k) {
            same = true;
            for (int i = 0; i < 256; ++i) same = same && dac[std::size_t(i)] == f.m().adapter().dac(i);
            mark = k.rt.cell(12, 36);
        });
        f.key(Scan::f7);
        EXPECT_EQ(f.run(), 0);
        EXPECT_TRUE(same) << "no colour changed";
        EXPECT_EQ(mark & 0xFF, 213) << "line 10 marked";
        const std::string rec = record_in_file(f.app.dir / "COLOR.dat");
        EXPECT_EQ(flags_in(rec), "         1");
        EXPECT_EQ(name_in(rec), "NewMex  ");
    }
}

// Without a mouse MAIN never shows, hides, limits or places the pointer.
TEST(MainFormAdapters, WithoutAMouse) {
    Form f({.mouse = false});
    std::size_t calls0 = 0;
    f.then([&](Kvantir& k) {
        EXPECT_EQ(k.G.MOUSE_PRESENT, 0);
        calls0 = f.app.watch->mouse.size();
    });
    f.key(Scan::down).key(Scan::enter).key(Scan::tab).key(Scan::esc).key(Scan::f3).key(Scan::f7);
    EXPECT_EQ(f.run(), 0);
    EXPECT_FALSE(f.host.ended_by_host);
    const auto& calls = f.app.watch->mouse;
    for (std::size_t i = calls0; i < calls.size(); ++i)
        EXPECT_TRUE(calls[i] != 1 && calls[i] != 2 && calls[i] != 4 && calls[i] != 7 && calls[i] != 8)
            << "INT 33h function " << calls[i];
    EXPECT_EQ(flags_in(record_in_file(f.app.dir / "COLOR.dat")), " 1        ");
}

// A second start applies the remembered palette before any key, and the list starts on its line.
TEST(MainFormRecord, SecondStartRemembers) {
    std::string file;
    {
        Form f;
        f.alt(Scan::s).key(Scan::f7);
        EXPECT_EQ(f.run(), 0);
        file = std::string(reinterpret_cast<const char*>(file_bytes(f.app.dir / "COLOR.dat").data()),
                           file_bytes(f.app.dir / "COLOR.dat").size());
    }
    Form f;
    std::ofstream(f.app.dir / "COLOR.dat", std::ios::binary) << file;
    std::size_t applied = 0;
    bool steel = false;
    std::uint16_t pos = 0;
    f.then([&](Kvantir&) {
        const auto& dac = f.app.watch->dac;
        applied = std::size_t(std::count_if(dac.begin(), dac.end(), [](const auto& d) { return d.reg == 0; }));
        steel = f.m().adapter().dac(1) == std::array<std::uint8_t, 3>{25, 24, 27};
        pos = f.m().mem().read16(pc::bda::at(pc::bda::kCursorPos));
    });
    f.key(Scan::down);
    f.key(Scan::f7);
    EXPECT_EQ(f.run(), 0);
    EXPECT_EQ(applied, 1u) << "the remembered palette, through CC";
    EXPECT_TRUE(steel);
    EXPECT_EQ(pos, std::uint16_t((10 - 1) << 8 | (40 - 1))) << "the list on line 8";
    const std::string rec = record_in_file(f.app.dir / "COLOR.dat");
    EXPECT_EQ(flags_in(rec), "        1 ");
    EXPECT_EQ(name_in(rec), "Violet  ");
}

// A record whose flags hold no "1" starts the list on line 1; nothing is written until a palette
// procedure or the completion writes.
TEST(MainFormRecord, FlagsWithoutAOne) {
    std::string file;
    {
        Form f;
        f.then([](Kvantir& k) {
            ColorRecord(k.COLOR.record()).FLAGS() = "  x";
            k.COLOR.put();
        });
        f.key(Scan::f7);
        EXPECT_EQ(f.run(), 0);
        const auto b = file_bytes(f.app.dir / "COLOR.dat");
        file.assign(b.begin(), b.end());
    }
    Form f;
    std::ofstream(f.app.dir / "COLOR.dat", std::ios::binary) << file;
    std::uint16_t pos = 0, mark = 0;
    f.then([&](Kvantir& k) {
        pos = f.m().mem().read16(pc::bda::at(pc::bda::kCursorPos));
        mark = k.rt.cell(3, 36);
    });
    f.key(Scan::f7);
    EXPECT_EQ(f.run(), 0);
    EXPECT_EQ(pos, std::uint16_t(2 << 8 | 39));
    EXPECT_EQ(mark & 0xFF, 213);
    EXPECT_EQ(flags_in(record_in_file(f.app.dir / "COLOR.dat")), "  x       ") << "F7 wrote nothing";
}

}  // namespace
}  // namespace app::test
