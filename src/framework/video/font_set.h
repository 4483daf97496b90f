#pragma once
// FONT_SET: the bitmaps of the four text fonts (5, 12, 13, 14) and the control-glyph
// font 8, in both heights. The tables are generated at build time from the glyph
// sources in assets/fonts (tools/fontgen).
//
// A glyph is one byte per pixel row, top row first, bit 7 the leftmost pixel:
// 14 rows for an EGA, 16 for a VGA.

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace fw {

inline constexpr int kEgaGlyphRows = 14;
inline constexpr int kVgaGlyphRows = 16;
inline constexpr int kMaxRunGlyphs = 32;

// One load request's worth of a font. A run may store more glyphs than it loads:
// a text font's eighth run stores 225-254 and loads 29 of them.
struct FontRun {
    std::uint8_t first;
    std::uint8_t count;   // glyphs loaded
    std::uint8_t slots;   // glyphs stored
    std::span<const std::uint8_t> rows16;   // slots * 16 bytes
    std::span<const std::uint8_t> rows14;   // slots * 14 bytes

    std::span<const std::uint8_t> rows(int height) const { return height == kEgaGlyphRows ? rows14 : rows16; }
};

struct FontDef {
    std::uint8_t number;
    std::span<const FontRun> runs;   // in load order
};

// Fonts 5, 12, 13, 14 and 8, in that order.
extern const std::array<FontDef, 5> FONT_SET;

// The whole table as one block, font by font in the order above; each font is its
// run table (first, count byte pairs), its 16-row bitmaps run by run, then its
// 14-row bitmaps run by run.
extern const std::span<const std::uint8_t> FONT_SET_BYTES;

inline const FontDef* find_font(int number) {
    for (const FontDef& f : FONT_SET)
        if (f.number == number) return &f;
    return nullptr;
}

// The stored glyph of a character (a slot that is never loaded included), or nothing
// when the font has no glyph for it.
inline std::optional<std::span<const std::uint8_t>> font_glyph(const FontDef& font, int code, int height) {
    for (const FontRun& run : font.runs) {
        if (code >= run.first && code < run.first + run.slots) {
            const auto at = static_cast<std::size_t>((code - run.first) * height);
            return run.rows(height).subspan(at, static_cast<std::size_t>(height));
        }
    }
    return std::nullopt;
}

}  // namespace fw
