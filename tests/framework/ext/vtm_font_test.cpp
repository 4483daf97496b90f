// VTM_FONT.BIN through the module table: the glyph-load request LOADFONT makes, and how CHECKVIDEO
// and CLEARFONT read the adapter from the BIOS's answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "framework/program_fixture.h"
#include "framework/video/engine_bios_log.h"
#include "platform/pc/video/adapter.h"

namespace fw::test {
namespace {

ProgramOptions on(pc::AdapterKind kind) {
    ProgramOptions o;
    o.adapter = kind;
    return o;
}

// Two glyphs of 16 rows with every byte different, as a text argument.
std::string two_glyphs() {
    // The bytes run from 0x81 to 0xA0 without a repeat, so a glyph read from the wrong offset
    // cannot pass. With 14 rows the second glyph starts at byte 14, with 16 rows at byte 16.
    std::string s(32, '\0');
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = char(0x81 + i);
    return s;
}

TEST(LoadFont, OneGlyphRequestAtTheArgumentsText) {
    struct Case {
        int adapter;
        int height;  // 0: no request
    } cases[] = {{0, 0}, {1, 14}, {2, 16}, {3, 16}};
    // A new Program for each case keeps requests and glyphs from carrying over. The emulated
    // adapter is the same throughout; the glyph height follows the routine's first argument.
    for (const Case& c : cases) {
        Program p;
        VideoLog log(*p.m);
        const std::string bitmap = two_glyphs();
        p.modules().call("LOADFONT", {c.adapter, 65, 2, bitmap});
        const auto loads = log.font_requests();
        if (c.height == 0) {
            // Adapter 0 must make no video request of any kind, not just no font request.
            EXPECT_TRUE(log.requests.empty()) << "adapter " << c.adapter;
            continue;
        }
        ASSERT_EQ(loads.size(), 1u) << "adapter " << c.adapter;
        EXPECT_EQ(log.requests.size(), 1u) << "adapter " << c.adapter;
        EXPECT_EQ(loads[0].ax, 0x1100);
        // BH holds the height and BL the block, so 14 rows give 0x0E00 and 16 rows give 0x1000.
        EXPECT_EQ(loads[0].bx, c.height << 8) << "block 0, BH bytes per glyph";
        EXPECT_EQ(loads[0].cx, 2);
        EXPECT_EQ(loads[0].dx, 65);
        // The glyphs come from the text itself, c.height bytes each.
        const auto& a = p.m->adapter();
        for (int g = 0; g < 2; ++g)
            for (int row = 0; row < c.height; ++row)
                EXPECT_EQ(a.glyph(0, 65 + g)[std::size_t(row)], std::uint8_t(bitmap[std::size_t(g * c.height + row)]))
                    << "adapter " << c.adapter << " glyph " << g << " row " << row;
    }
}

TEST(LoadFont, NeverReadsPastItsBitmap) {
    // The count is held to what the text holds: a 40-byte text has room for two glyphs of 16 rows
    // and two of 14; a negative count loads none.
    struct Case {
        int adapter, count, loaded;
    } cases[] = {{2, 32, 2}, {1, 32, 2}, {2, 2, 2}, {2, 1, 1}, {2, -1, 0}, {2, 0, 0}};
    for (const Case& c : cases) {
        Program p;
        VideoLog log(*p.m);
        // Character 67 follows the two that fit, 65 and 66, so it would change first if a partial
        // third glyph were loaded.
        const auto before = p.m->adapter().glyph(0, 67);
        const std::vector<std::uint8_t> keep(before.begin(), before.end());
        p.modules().call("LOADFONT", {c.adapter, 65, c.count, std::string(40, char(0xFF))});
        const auto loads = log.font_requests();
        ASSERT_EQ(loads.size(), 1u);
        EXPECT_EQ(loads[0].cx, c.loaded) << "adapter " << c.adapter << " count " << c.count;
        const auto after = p.m->adapter().glyph(0, 67);
        EXPECT_TRUE(std::ranges::equal(after, keep)) << "adapter " << c.adapter << " count " << c.count;
    }
}

TEST(CheckVideoAndClearFont, FollowTheBiosAnswers) {
    struct Case {
        const char* what;
        pc::AdapterKind kind;
        Detection bios;
        // 2 for VGA, 1 for EGA and 0 for neither, the same numbers LOADFONT takes as its adapter.
        int kind_answer;
        std::uint16_t restore;  // CLEARFONT's request, 0 for none
    } cases[] = {
        {"VGA", pc::AdapterKind::vga, {}, 2, 0x1104},
        {"VGA, monochrome display", pc::AdapterKind::vga, {7, true}, 2, 0x1104},
        {"EGA", pc::AdapterKind::ega, {}, 1, 0x1101},
        {"CGA", pc::AdapterKind::cga, {}, 0, 0},
        {"MDA", pc::AdapterKind::mda, {}, 0, 0},
        // A display code other than 7 or 8 falls through to the EGA request.
        {"VGA BIOS, EGA display", pc::AdapterKind::vga, {4, true}, 1, 0x1101},
        {"display code 2, no EGA BIOS", pc::AdapterKind::vga, {2, false}, 0, 0},
    };
    for (const Case& c : cases) {
        Program p(on(c.kind));
        // The log also stands in for the BIOS's detection answers, which lets a VGA machine report
        // another display. With display code 4 and an EGA BIOS present, the answer is 1 although
        // the adapter is a VGA.
        VideoLog log(*p.m, c.bios);
        EXPECT_EQ(p.modules().call("CHECKVIDEO").as_number(), c.kind_answer) << c.what;
        EXPECT_EQ(p.modules().call("CHECKVIDEO").kind, rt::SlotKind::short_) << c.what;
        // Detection alone must leave the character set as it is.
        EXPECT_TRUE(log.font_requests().empty()) << c.what;

        // The log has no font request up to here, so what it holds next comes from CLEARFONT:
        // 0x1104 loads the ROM's 16-row set and 0x1101 the 14-row set.
        p.modules().call("CLEARFONT");
        const auto loads = log.font_requests();
        if (c.restore == 0) {
            EXPECT_TRUE(loads.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(loads.size(), 1u) << c.what;
        EXPECT_EQ(loads[0].ax, c.restore) << c.what;
        // Only BL is compared, as it names the block.
        EXPECT_EQ(loads[0].bx & 0xFF, 0) << c.what << ": block 0";
    }
}

TEST(ClearFont, PutsTheRomSetBackInBlockZero) {
    for (auto [kind, adapter] : {std::pair{pc::AdapterKind::vga, 2}, std::pair{pc::AdapterKind::ega, 1}}) {
        Program p(on(kind));
        auto& a = p.m->adapter();
        // The comparison covers the rows a character has on this adapter; glyph() may hand back
        // more than that.
        const auto rows = std::size_t(a.char_height());
        auto block0 = [&] {
            std::vector<std::uint8_t> out;
            for (int code = 0; code < 256; ++code) out.insert(out.end(), a.glyph(0, code).begin(), a.glyph(0, code).begin() + long(rows));
            return out;
        };
        const auto rom = block0();
        // 64 bytes are enough for four glyphs of 16 rows or of 14. They go to characters 0 to 3
        // and 252 to 255, so both ends of the set must be restored.
        const std::string junk(64, char(0x5A));
        p.modules().call("LOADFONT", {adapter, 0, 4, junk});
        p.modules().call("LOADFONT", {adapter, 252, 4, junk});
        // Without this check the test would also pass if LOADFONT had changed nothing.
        ASSERT_NE(block0(), rom);
        p.modules().call("CLEARFONT");
        EXPECT_EQ(block0(), rom) << pc::to_string(kind);
    }
}

}  // namespace
}  // namespace fw::test
