// VTM_FONT on the emulated adapters: which glyph loads it makes, what the character generator
// holds afterwards, the cap glyphs after font 8, the beep for an unknown font, the ROM restore and
// the mouse text cursor after every call.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "framework/ext/vtm_font.h"
#include "framework/program_fixture.h"
#include "framework/video/engine_bios_log.h"
#include "framework/video/font.h"
#include "framework/video/font_set.h"
#include "platform/pc/devices/speaker.h"
#include "platform/pc/video/adapter.h"

namespace fw::test {
namespace {

using Rows = std::vector<std::uint8_t>;
using Runs = std::vector<std::pair<int, int>>;

// The environment list is taken by value and moved in, so a caller can pass a braced list or leave
// it out for an empty one.
ProgramOptions on(pc::AdapterKind kind, std::vector<std::pair<std::string, std::string>> env = {}) {
    ProgramOptions o;
    o.adapter = kind;
    o.env = std::move(env);
    return o;
}

// EGA cells are 14 rows tall. Other kinds get 16, including CGA and MDA, where the value only sets
// how many rows a comparison copies.
int height_of(pc::AdapterKind kind) { return kind == pc::AdapterKind::ega ? 14 : 16; }

// What block 0 holds for `code`, `height` rows.
Rows shown(const Program& p, int code, int height) {
    // The rows are copied, so a result taken before a font load still holds the old shape
    // afterwards. The height must not exceed the rows the adapter returns.
    const auto g = p.m->adapter().glyph(0, code);
    return Rows(g.begin(), g.begin() + height);
}

// The font number must exist, because the lookup result is dereferenced unchecked. A code the font
// lacks gives empty rows, which can never equal a shown glyph, so the comparison fails instead of
// passing by accident.
Rows font_rows(int font, int code, int height) {
    const auto g = font_glyph(*find_font(font), code, height);
    return g ? Rows(g->begin(), g->end()) : Rows{};
}

// The (first, count) pairs of the user-glyph loads, checking each one's block and height.
Runs glyph_loads(const VideoLog& log, int height) {
    Runs out;
    for (const auto& q : log.font_requests()) {
        // Other AH = 11h requests, such as the ROM set loads, carry no bitmap of ours and are left
        // out of the list.
        if (q.ax != 0x1100) continue;
        // BH holds the bytes per glyph and BL the block, so 16 rows in block 0 give 1000h and 14
        // rows give 0E00h.
        EXPECT_EQ(q.bx, height << 8) << "block 0, " << height << " bytes a glyph";
        out.emplace_back(q.dx, q.cx);
    }
    return out;
}

// Seven runs of 32 and one of 29 make 253 characters. The last run covers 225 to 253, so codes 0,
// 254 and 255 are never loaded.
const Runs kTextRuns = {{1, 32}, {33, 32}, {65, 32}, {97, 32}, {129, 32}, {161, 32}, {193, 32}, {225, 29}};
const Runs kControlRuns = {{181, 3}, {198, 2}, {208, 1}, {210, 2}, {214, 2}};
// The runs above written out code by code: 3 + 2 + 1 + 2 + 2 = 10. The two lists must change
// together.
const int kControlCodes[] = {181, 182, 183, 198, 199, 208, 210, 211, 214, 215};

TEST(VtmFont, TextFontLoadsEightRunsAndLeaves0_254_255) {
    for (auto kind : {pc::AdapterKind::vga, pc::AdapterKind::ega}) {
        const int h = height_of(kind);
        for (int font : {5, 12, 13, 14}) {
            Program p(on(kind));
            // Marks in 0, 254 and 255 that no font draws, so a load that reached them would show.
            const Rows mark(std::size_t(h), 0x5A);
            // The marks go in before the log is attached and before the font call, so they cannot
            // appear among the recorded loads.
            for (int code : {0, 254, 255}) p.m->adapter().load_glyphs(0, code, 1, h, mark);
            const Rows keep[] = {shown(p, 0, h), shown(p, 254, h), shown(p, 255, h)};
            VideoLog log(*p.m);
            VTM_FONT(*p.vtm, rt::BYTE(font));
            EXPECT_EQ(glyph_loads(log, h), kTextRuns) << "font " << font << " height " << h;
            // ASSERT stops at the first wrong glyph, which keeps one bad load from printing up to
            // 253 failures.
            for (int code = 1; code <= 253; ++code)
                ASSERT_EQ(shown(p, code, h), font_rows(font, code, h)) << "font " << font << " code " << code;
            EXPECT_EQ(shown(p, 0, h), keep[0]);
            EXPECT_EQ(shown(p, 254, h), keep[1]);
            EXPECT_EQ(shown(p, 255, h), keep[2]);
            EXPECT_TRUE(p.m->speaker().log().empty());
        }
    }
}

// NOVGA decides only the caps, not the loads: on EGA and VGA the five runs are expected with the
// variable set or unset, and on CGA the caps are still set although nothing is loaded.
TEST(VtmFont, ControlFontLoadsTenGlyphsAndSetsTheCaps) {
    struct Case {
        pc::AdapterKind kind;
        std::vector<std::pair<std::string, std::string>> env;
        bool caps;
    } cases[] = {
        {pc::AdapterKind::ega, {}, true},
        {pc::AdapterKind::vga, {}, true},
        {pc::AdapterKind::ega, {{"NOVGA", "1"}}, false},
        {pc::AdapterKind::vga, {{"NOVGA", "1"}}, false},
        {pc::AdapterKind::ega, {{"NOVGA", "  "}}, true},  // a blank value counts as unset
        {pc::AdapterKind::cga, {}, true},                 // the caps do not depend on the adapter
        {pc::AdapterKind::cga, {{"NOVGA", "YES"}}, false},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(pc::to_string(c.kind)) + (c.env.empty() ? "" : " NOVGA=" + c.env[0].second);
        Program p(on(c.kind, c.env));
        VideoLog log(*p.m);
        VTM_FONT(*p.vtm, CONTROL_GLYPH_FONT);
        if (c.kind == pc::AdapterKind::cga) {
            EXPECT_TRUE(log.font_requests().empty()) << what;
        } else {
            const int h = height_of(c.kind);
            EXPECT_EQ(glyph_loads(log, h), kControlRuns) << what;
            for (int code : kControlCodes) EXPECT_EQ(shown(p, code, h), font_rows(8, code, h)) << what << " " << code;
        }
        EXPECT_EQ(p.vtm->G.CAP_GLYPH_LEFT.str(), chr(c.caps ? 181 : 221)) << what;
        EXPECT_EQ(p.vtm->G.CAP_GLYPH_RIGHT.str(), chr(c.caps ? 198 : 222)) << what;
    }
}

TEST(VtmFont, EachLoadCoversOnlyItsOwnCharacters) {
    for (auto kind : {pc::AdapterKind::vga, pc::AdapterKind::ega}) {
        const int h = height_of(kind);
        // Font 8, then a text font: the ten characters show the text font's glyphs.
        Program p(on(kind));
        VTM_FONT(*p.vtm, CONTROL_GLYPH_FONT);
        VTM_FONT(*p.vtm, rt::BYTE(5));
        for (int code : kControlCodes) EXPECT_EQ(shown(p, code, h), font_rows(5, code, h)) << code;

        // A text font, then font 8: only its ten characters change.
        VTM_FONT(*p.vtm, rt::BYTE(13));
        // The same program carries on, so this load lands on font 13 as the call above left it.
        // Any code outside the ten that changed would no longer match font 13.
        VTM_FONT(*p.vtm, CONTROL_GLYPH_FONT);
        for (int code = 1; code <= 253; ++code) {
            const bool control = std::ranges::find(kControlCodes, code) != std::end(kControlCodes);
            EXPECT_EQ(shown(p, code, h), font_rows(control ? 8 : 13, code, h)) << code;
        }
    }
}

// The other tests compare against the font tables themselves, so an error in a table would pass
// them. These bitmaps are written out by hand to pin the result independently.
TEST(VtmFont, GivenBitmapsReachTheCharacterGenerator) {
    const Rows arrow = {0x00, 0x00, 0x00, 0x00, 0x00, 0x20, 0x30, 0x38, 0x3C, 0x3E, 0x3F, 0x3F, 0x3C, 0x36, 0x06, 0x00};
    Rows bottom(16, 0x00), top(16, 0x00);
    bottom[15] = 0xFF;
    top[0] = 0xFF;
    struct Case {
        pc::AdapterKind kind;
        int font, code;
        Rows rows;
    } cases[] = {
        {pc::AdapterKind::ega, 8, 181, {0xFE, 0xF8, 0xE0, 0xC0, 0xC0, 0x80, 0x80, 0x80, 0x80, 0xC0, 0xC0, 0xE0, 0xF8, 0xFE}},
        {pc::AdapterKind::vga, 8, 181,
         {0xFE, 0xF0, 0xE0, 0xC0, 0xC0, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0xC0, 0xC0, 0xE0, 0xF0, 0xFE}},
        {pc::AdapterKind::ega, 8, 198, {0xFF, 0x3F, 0x0F, 0x07, 0x07, 0x03, 0x03, 0x03, 0x03, 0x07, 0x07, 0x0F, 0x3F, 0xFF}},
        {pc::AdapterKind::ega, 8, 208, {0x00, 0xFF, 0xFF, 0x00, 0xC6, 0xEE, 0x7C, 0x38, 0x7C, 0xEE, 0xC6, 0x00, 0xFF, 0xFF}},
        {pc::AdapterKind::vga, 5, 145, arrow},
        {pc::AdapterKind::vga, 12, 145, arrow},
        {pc::AdapterKind::vga, 13, 220, bottom},
        {pc::AdapterKind::vga, 14, 223, top},
    };
    for (const Case& c : cases) {
        Program p(on(c.kind));
        VTM_FONT(*p.vtm, rt::BYTE(c.font));
        // The number of rows listed doubles as the cell height: 14 for the EGA cases, 16 for the
        // VGA ones.
        EXPECT_EQ(shown(p, c.code, int(c.rows.size())), c.rows) << "font " << c.font << " code " << c.code;
    }
}

TEST(VtmFont, UnknownFontBeepsOnceAndLoadsNothing) {
    // 7 and 9 are the neighbours of the valid 8, while 0 and 255 are the ends of the byte range.
    for (int font : {0, 7, 9, 255}) {
        Program p;
        VideoLog log(*p.m);
        VTM_FONT(*p.vtm, rt::BYTE(font));
        EXPECT_TRUE(log.font_requests().empty()) << "font " << font;
        EXPECT_EQ(p.m->speaker().log().size(), 1u) << "font " << font;
    }
    // No adapter to load on: no beep either.
    Program p(on(pc::AdapterKind::cga));
    VTM_FONT(*p.vtm, rt::BYTE(7));
    EXPECT_TRUE(p.m->speaker().log().empty());
}

TEST(VtmFont, WithoutAFontRestoresTheRomSet) {
    struct Case {
        pc::AdapterKind kind;
        std::uint16_t request;  // 0: none
    } cases[] = {{pc::AdapterKind::vga, 0x1104},
                 {pc::AdapterKind::ega, 0x1101},
                 {pc::AdapterKind::cga, 0},
                 {pc::AdapterKind::mda, 0}};
    for (const Case& c : cases) {
        Program p(on(c.kind));
        const int h = height_of(c.kind);
        // Taken before font 12 replaces the letter, so it is the ROM shape that the restore has to
        // bring back.
        const Rows rom_a = shown(p, 'a', h);
        VTM_FONT(*p.vtm, rt::BYTE(12));
        // Attached after the font 12 load, so that the restore is the only thing recorded.
        VideoLog log(*p.m);
        VTM_FONT(*p.vtm);
        const auto loads = log.font_requests();
        if (c.request == 0) {
            EXPECT_TRUE(loads.empty()) << pc::to_string(c.kind);
            continue;
        }
        // The next lines index the first request, so the count has to be asserted first.
        ASSERT_EQ(loads.size(), 1u) << pc::to_string(c.kind);
        EXPECT_EQ(loads[0].ax, c.request);
        EXPECT_EQ(loads[0].bx & 0xFF, 0);
        EXPECT_EQ(shown(p, 'a', h), rom_a) << pc::to_string(c.kind);
    }
}

// A program whose mouse driver answered: MOUSE_PRESENT set and MOUSE.BIN initialised.
ProgramOptions with_mouse(pc::AdapterKind kind) {
    ProgramOptions o = on(kind);
    o.mouse = true;
    return o;
}

TEST(VtmFont, MouseCursorFollowsEveryCall) {
    struct Case {
        pc::AdapterKind kind;
        std::optional<int> font;
    } cases[] = {
        {pc::AdapterKind::vga, 5}, {pc::AdapterKind::ega, 8},   {pc::AdapterKind::vga, 7},
        {pc::AdapterKind::vga, {}}, {pc::AdapterKind::ega, {}}, {pc::AdapterKind::cga, {}},
        {pc::AdapterKind::cga, 13},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(pc::to_string(c.kind)) + " font " + (c.font ? std::to_string(*c.font) : "none");
        for (bool mouse : {false, true}) {
            Program p(with_mouse(c.kind));
            p.modules().call("INITMSE");
            // Set by hand after INITMSE, so the flag is what the case asks for whatever that call
            // left in it. The log is attached later still, which keeps cursor requests made during
            // initialisation out of the count.
            p.vtm->G.MOUSE_PRESENT = mouse ? 1 : 0;
            CursorLog cursor(*p.m);
            if (c.font)
                VTM_FONT(*p.vtm, rt::BYTE(*c.font));
            else
                VTM_FONT(*p.vtm);
            // One request is expected even when nothing is loaded, as with unknown font 7 or on
            // the CGA.
            EXPECT_EQ(cursor.calls, mouse ? 1 : 0) << what << (mouse ? " with" : " without") << " a mouse";
        }
    }
}

TEST(VtmFont, PointerArrowIsBackAfterTheRomRestore) {
    for (auto kind : {pc::AdapterKind::vga, pc::AdapterKind::ega}) {
        Program p(with_mouse(kind));
        p.modules().call("INITMSE");
        p.vtm->G.MOUSE_PRESENT = 1;
        const int h = height_of(kind);
        const Rows rom_145 = shown(p, 145, h), rom_146 = shown(p, 146, h);
        VTM_FONT(*p.vtm, rt::BYTE(13));
        VTM_FONT(*p.vtm);
        // Shows that the arrow differs from the ROM glyph, so the next check cannot pass merely
        // because the restore left 145 alone. Code 146, replaced by font 13 as well, must be back
        // to its ROM shape.
        EXPECT_NE(shown(p, 145, h), rom_145);
        EXPECT_EQ(shown(p, 145, h), font_rows(13, 145, h)) << pc::to_string(kind);
        EXPECT_EQ(shown(p, 146, h), rom_146) << pc::to_string(kind);
    }
}

}  // namespace
}  // namespace fw::test
