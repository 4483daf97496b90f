// The generated font tables: run layout, the glyphs that other code relies on
// byte for byte, what the four text fonts share, and that box pieces meet.
#include "framework/video/font_set.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <string>
#include <vector>

namespace fw {
namespace {

using Rows = std::vector<std::uint8_t>;

Rows glyph(int font, int code, int height) {
    const FontDef* f = find_font(font);
    if (f == nullptr) return {};
    auto g = font_glyph(*f, code, height);
    if (!g) return {};
    return Rows(g->begin(), g->end());
}

constexpr int kTextFonts[] = {5, 12, 13, 14};

TEST(FontSet, FontsInOrderWithTheirRunTables) {
    ASSERT_EQ(FONT_SET.size(), 5u);
    const int order[] = {5, 12, 13, 14, 8};
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(FONT_SET[i].number, order[i]);

    const std::vector<std::pair<int, int>> text_runs = {{1, 32},   {33, 32},  {65, 32},  {97, 32}, {129, 32},
                                                        {161, 32}, {193, 32}, {225, 29}, {0, 0}};
    for (int n : kTextFonts) {
        const FontDef* f = find_font(n);
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(f->runs.size(), text_runs.size()) << "font " << n;
        for (std::size_t r = 0; r < text_runs.size(); ++r) {
            const FontRun& run = f->runs[r];
            EXPECT_EQ(run.first, text_runs[r].first) << "font " << n << " run " << r;
            EXPECT_EQ(run.count, text_runs[r].second) << "font " << n << " run " << r;
            // The eighth run stores 225-254 and loads 29 of them.
            const int slots = r == 7 ? 30 : run.count;
            EXPECT_EQ(run.slots, slots) << "font " << n << " run " << r;
            EXPECT_EQ(run.rows16.size(), static_cast<std::size_t>(slots * 16));
            EXPECT_EQ(run.rows14.size(), static_cast<std::size_t>(slots * 14));
            EXPECT_LE(run.rows16.size(), 512u);
        }
    }
    const std::vector<std::pair<int, int>> control_runs = {{181, 3}, {198, 2}, {208, 1}, {210, 2}, {214, 2}};
    const FontDef* f8 = find_font(8);
    ASSERT_NE(f8, nullptr);
    ASSERT_EQ(f8->runs.size(), control_runs.size());
    for (std::size_t r = 0; r < control_runs.size(); ++r) {
        EXPECT_EQ(f8->runs[r].first, control_runs[r].first);
        EXPECT_EQ(f8->runs[r].count, control_runs[r].second);
        EXPECT_EQ(f8->runs[r].slots, control_runs[r].second);
    }
    EXPECT_EQ(find_font(7), nullptr);
}

TEST(FontSet, ByteBlockIsRunTableThenTallThenShortBitmaps) {
    // Font 5 opens the block: its nine (first, count) pairs, then the 16-row bitmap
    // of character 1, and the 14-row bitmaps follow all 16-row ones.
    const FontDef& f5 = FONT_SET[0];
    ASSERT_GE(FONT_SET_BYTES.size(), 18u);
    for (std::size_t r = 0; r < 9; ++r) {
        EXPECT_EQ(FONT_SET_BYTES[2 * r], f5.runs[r].first);
        EXPECT_EQ(FONT_SET_BYTES[2 * r + 1], f5.runs[r].count);
    }
    EXPECT_EQ(f5.runs[0].rows16.data(), FONT_SET_BYTES.data() + 18);
    EXPECT_EQ(f5.runs[0].rows14.data(), f5.runs[7].rows16.data() + 30 * 16);
    // Font 8 comes last and its 14-row bitmaps end the block.
    const FontRun& last = FONT_SET[4].runs.back();
    EXPECT_EQ(last.rows14.data() + last.rows14.size(), FONT_SET_BYTES.data() + FONT_SET_BYTES.size());
}

TEST(FontSet, EveryTextFontHasAGlyphFor1To254Only) {
    for (int n : kTextFonts) {
        EXPECT_TRUE(glyph(n, 0, 16).empty()) << "font " << n;
        EXPECT_TRUE(glyph(n, 255, 16).empty()) << "font " << n;
        for (int code = 1; code <= 254; ++code) {
            EXPECT_EQ(glyph(n, code, 16).size(), 16u) << "font " << n << " code " << code;
            EXPECT_EQ(glyph(n, code, 14).size(), 14u) << "font " << n << " code " << code;
        }
    }
}

struct ExactGlyph {
    std::vector<int> fonts;
    int code;
    int height;
    Rows rows;
};

Rows repeat(std::uint8_t b, int n) { return Rows(static_cast<std::size_t>(n), b); }
Rows cat(Rows a, const Rows& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(FontSet, GlyphsFixedByteForByte) {
    const Rows arrow = {0x00, 0x00, 0x00, 0x00, 0x00, 0x20, 0x30, 0x38,
                        0x3C, 0x3E, 0x3F, 0x3F, 0x3C, 0x36, 0x06, 0x00};
    const std::vector<int> text(std::begin(kTextFonts), std::end(kTextFonts));
    const std::vector<ExactGlyph> cases = {
        {{8}, 181, 14, {0xFE, 0xF8, 0xE0, 0xC0, 0xC0, 0x80, 0x80, 0x80, 0x80, 0xC0, 0xC0, 0xE0, 0xF8, 0xFE}},
        {{8}, 181, 16, {0xFE, 0xF0, 0xE0, 0xC0, 0xC0, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0xC0, 0xC0, 0xE0, 0xF0, 0xFE}},
        {{8}, 198, 14, {0xFF, 0x3F, 0x0F, 0x07, 0x07, 0x03, 0x03, 0x03, 0x03, 0x07, 0x07, 0x0F, 0x3F, 0xFF}},
        {{8}, 208, 14, {0x00, 0xFF, 0xFF, 0x00, 0xC6, 0xEE, 0x7C, 0x38, 0x7C, 0xEE, 0xC6, 0x00, 0xFF, 0xFF}},
        {text, 145, 16, arrow},
        // the EGA takes the arrow's first 14 rows, as the mouse pointer does
        {text, 145, 14, Rows(arrow.begin(), arrow.begin() + 14)},
        {text, 220, 16, cat(repeat(0x00, 15), {0xFF})},
        {text, 220, 14, cat(repeat(0x00, 13), {0xFF})},
        {text, 223, 16, cat({0xFF}, repeat(0x00, 15))},
        {text, 223, 14, cat({0xFF}, repeat(0x00, 13))},
        {text, 219, 16, repeat(0xFF, 16)},
        {text, 219, 14, repeat(0xFF, 14)},
    };
    for (const ExactGlyph& c : cases)
        for (int n : c.fonts)
            EXPECT_EQ(glyph(n, c.code, c.height), c.rows) << "font " << n << " code " << c.code << " height "
                                                          << c.height;
}

TEST(FontSet, EdgeLinesHugTheirEdges) {
    // 221 and 222 run the full height along the left and right edges; 222 is in
    // the range whose column 8 the VGA repeats, so it shows as two pixels there.
    for (int n : kTextFonts) {
        for (int h : {14, 16}) {
            for (std::uint8_t b : glyph(n, 221, h)) EXPECT_EQ(b & 0x80, 0x80) << "font " << n;
            for (std::uint8_t b : glyph(n, 221, h)) EXPECT_EQ(b & 0x01, 0x00) << "font " << n;
            for (std::uint8_t b : glyph(n, 222, h)) EXPECT_EQ(b, 0x01) << "font " << n;
        }
    }
}

bool in_set_range(int code) { return code >= 128 && code <= 173; }
bool shared_in_set_range(int code) {
    return code == 145 || code == 155 || code == 166 || code == 167 || (code >= 169 && code <= 172);
}
bool face(int code) { return code >= 33 && code <= 126; }

TEST(FontSet, TextFontsShareAllButTheFaceAndTheSet) {
    // 5 and 13 have the small-capitals face, 12 and 14 the clear face; 5 and 12 the
    // lettered set, 13 and 14 the pictogram set.
    for (int h : {14, 16}) {
        for (int code = 1; code <= 254; ++code) {
            const bool set = in_set_range(code) && !shared_in_set_range(code);
            if (!face(code) && !set) {
                for (int n : {12, 13, 14}) EXPECT_EQ(glyph(n, code, h), glyph(5, code, h)) << code;
            }
            if (face(code)) {
                EXPECT_EQ(glyph(5, code, h), glyph(13, code, h)) << code;
                EXPECT_EQ(glyph(12, code, h), glyph(14, code, h)) << code;
            }
            if (set) {
                EXPECT_EQ(glyph(5, code, h), glyph(12, code, h)) << code;
                EXPECT_EQ(glyph(13, code, h), glyph(14, code, h)) << code;
            }
        }
    }
    // The faces differ in the lower case, the sets throughout.
    for (int code = 'a'; code <= 'z'; ++code) EXPECT_NE(glyph(5, code, 16), glyph(12, code, 16)) << code;
    for (int code = 128; code <= 173; ++code)
        if (!shared_in_set_range(code)) {
            EXPECT_NE(glyph(5, code, 16), glyph(13, code, 16)) << code;
        }
}

// The first and last rows with ink.
std::pair<int, int> ink_rows(const Rows& g) {
    int top = -1, bottom = -1;
    for (int r = 0; r < int(g.size()); ++r)
        if (g[std::size_t(r)] != 0) {
            if (top < 0) top = r;
            bottom = r;
        }
    return {top, bottom};
}

TEST(FontSet, EachFontHasItsOwnFace) {
    // Small capitals (5, 13): each lower-case letter is its capital made shorter, on the same
    // baseline (and q keeps Q's tail). Clear face (12, 14): ascenders rise to the capitals'
    // height, descenders drop below the baseline, the rest keep to the x-height.
    const int cap_top = ink_rows(glyph(5, 'H', 16)).first;
    const int baseline = ink_rows(glyph(5, 'H', 16)).second;
    const int x_top = ink_rows(glyph(12, 'x', 16)).first;
    ASSERT_LT(cap_top, x_top);
    for (int n : {5, 13})
        for (char c = 'a'; c <= 'z'; ++c) {
            const auto [top, bottom] = ink_rows(glyph(n, c, 16));
            const auto [cap_t, cap_b] = ink_rows(glyph(n, c - 'a' + 'A', 16));
            EXPECT_GT(top, cap_t) << "font " << n << " " << c;
            EXPECT_LT(top, x_top) << "font " << n << " " << c << " is no taller than the clear face's x-height";
            EXPECT_EQ(bottom, cap_b) << "font " << n << " " << c;
        }
    const std::string ascenders = "bdfhkl", descenders = "gjpqy", x_height = "acemnorsuvwxz";
    auto in = [](const std::string& set, char c) { return set.find(c) != std::string::npos; };
    for (int n : {12, 14})
        for (char c = 'a'; c <= 'z'; ++c) {
            const auto [top, bottom] = ink_rows(glyph(n, c, 16));
            if (in(ascenders, c)) {
                EXPECT_EQ(top, cap_top) << "font " << n << " " << c;
            }
            if (in(x_height, c)) {
                EXPECT_EQ(top, x_top) << "font " << n << " " << c;
            }
            if (in(descenders, c)) {
                EXPECT_GT(bottom, baseline) << "font " << n << " " << c;
            } else {
                EXPECT_EQ(bottom, baseline) << "font " << n << " " << c;
            }
        }
}

TEST(FontSet, LetteredSetHasItsDottedRuleOnTheTopTwoRows) {
    const Rows rule16 = glyph(5, 173, 16);   // the blank: nothing but the rule
    ASSERT_EQ(rule16.size(), 16u);
    EXPECT_NE(rule16[0], 0);
    EXPECT_NE(rule16[1], 0);
    for (int h : {14, 16}) {
        for (int code = 128; code <= 173; ++code) {
            if (shared_in_set_range(code)) continue;
            const Rows g = glyph(5, code, h);
            EXPECT_EQ(g[0], rule16[0]) << code;
            EXPECT_EQ(g[1], rule16[1]) << code;
            EXPECT_EQ(g[2], 0) << code;
            if (code != 173) {
                EXPECT_NE(std::count(g.begin() + 3, g.end(), 0), h - 3) << code << " has no letter";
            }
        }
    }
}

int ink(const Rows& g) {
    int n = 0;
    for (std::uint8_t b : g) n += std::popcount(b);
    return n;
}

TEST(FontSet, FacesAndSetsLoseNoInkInFourteenRows) {
    // The 14-row rule deletes two rows of every glyph; the letters, digits, punctuation and the
    // alternate sets are drawn clear of those rows, so none of their pixels may be cut away. (The
    // pointer arrow at 145 is the exception: the EGA takes its first 14 rows.)
    for (int n : kTextFonts)
        for (int code = 33; code <= 173; ++code) {
            if (code == 145) continue;
            EXPECT_EQ(ink(glyph(n, code, 14)), ink(glyph(n, code, 16))) << "font " << n << " code " << code;
        }
}

// A stipple row: ink on no two neighbouring pixels.
bool stipple(std::uint8_t row) { return row != 0 && (row & (row >> 1)) == 0; }

TEST(FontSet, PictogramsAndCloseBoxCastAStippledShadow) {
    // The last two drawn rows of every pictogram-set glyph and of the close box are a checker
    // stipple: each row sparse, and the two rows never inked in the same column.
    std::vector<std::pair<int, int>> cases;  // font, code
    for (int n : {13, 14})
        for (int code = 128; code <= 173; ++code)
            if (!shared_in_set_range(code)) cases.emplace_back(n, code);
    for (int n : kTextFonts)
        for (int code : {169, 170}) cases.emplace_back(n, code);
    for (auto [n, code] : cases) {
        for (int h : {14, 16}) {
            const Rows g = glyph(n, code, h);
            ASSERT_EQ(g.size(), std::size_t(h));
            const std::size_t low = h == 16 ? 13 : 12;  // the 16-row set keeps row 15 clear
            EXPECT_TRUE(stipple(g[low]) && stipple(g[low + 1]) && (g[low] & g[low + 1]) == 0)
                << "font " << n << " code " << code << " height " << h;
        }
    }
}

// Rows on which a glyph's ink touches the left or right edge, as a bit mask.
unsigned edge_rows(const Rows& g, std::uint8_t bit) {
    unsigned m = 0;
    for (std::size_t r = 0; r < g.size(); ++r)
        if (g[r] & bit) m |= 1u << r;
    return m;
}

TEST(FontSet, BoxPiecesMeetTheirNeighbours) {
    // Every line that leaves a piece through one edge meets a line that enters the
    // piece it joins: right edges of pieces that run right equal the left edges of
    // pieces that run left, and the same top to bottom.
    const int single_right[] = {192, 193, 194, 196, 197, 218};
    const int single_left[] = {191, 193, 194, 196, 197};
    const int double_right[] = {201, 202, 203, 205};
    const int double_left[] = {188, 202, 203, 205};
    for (int h : {14, 16}) {
        auto check = [&](const int* rights, std::size_t nr, const int* lefts, std::size_t nl) {
            const unsigned want = edge_rows(glyph(5, rights[0], h), 0x01);
            EXPECT_NE(want, 0u);
            for (std::size_t i = 0; i < nr; ++i) EXPECT_EQ(edge_rows(glyph(5, rights[i], h), 0x01), want) << rights[i];
            for (std::size_t i = 0; i < nl; ++i) EXPECT_EQ(edge_rows(glyph(5, lefts[i], h), 0x80), want) << lefts[i];
        };
        check(single_right, std::size(single_right), single_left, std::size(single_left));
        check(double_right, std::size(double_right), double_left, std::size(double_left));

        // Pieces that run up meet pieces that run down column for column.
        const Rows vertical = glyph(5, 179, h);
        for (int code : {192, 193, 197}) EXPECT_EQ(glyph(5, code, h).front(), vertical.front()) << code;
        for (int code : {191, 194, 197, 218}) EXPECT_EQ(glyph(5, code, h).back(), vertical.back()) << code;
        const Rows dbl = glyph(5, 186, h);
        for (int code : {188, 202}) EXPECT_EQ(glyph(5, code, h).front(), dbl.front()) << code;
        for (int code : {201, 203}) EXPECT_EQ(glyph(5, code, h).back(), dbl.back()) << code;
    }
}

TEST(FontSet, TextGlyphsKeepTheirLastColumnClear) {
    // Letters, digits and punctuation leave column 7 clear so that neighbours never
    // touch (the low line alone runs across the cell).
    for (int n : kTextFonts)
        for (int code = 33; code <= 126; ++code) {
            if (code == '_') continue;
            for (std::uint8_t b : glyph(n, code, 16)) EXPECT_EQ(b & 0x01, 0) << "font " << n << " code " << code;
        }
}

}  // namespace
}  // namespace fw
