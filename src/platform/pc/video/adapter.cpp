/*
 * Keeps the adapter's registers, glyphs, colours and pixels, and derives from them what a renderer
 * reads. A mode set goes through program_mode(), which puts most of this state back to defaults;
 * the setters then change single parts, masking or wrapping their arguments to the hardware's
 * ranges. Setters that alter the picture outside text memory advance a generation counter, so a
 * reader can tell when its cached result is stale. Text cells themselves live in emulated memory
 * and are only written here when a mode set clears them.
 */
#include "platform/pc/video/adapter.h"

#include <algorithm>

#include "platform/pc/video/romfont.h"
#include "platform/pc/video/video_bios.h"

namespace pc {

namespace {

// Attribute-controller defaults of the 16-colour modes: colour 6 shows register 20 (brown), the
// bright colours 56-63.
constexpr std::array<std::uint8_t, 16> kDefaultPalette = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
                                                         0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};

// The 64 EGA colours as DAC values: bits 0-2 primary blue, green, red (42), bits 3-5 secondary (21).
constexpr std::uint8_t ega_level(int c, int primary, int secondary) {
    // Colour 20 (010100b) has primary red and secondary green set, so it gives red 42, green 21,
    // blue 0: brown.
    return std::uint8_t(((c >> primary) & 1) * 42 + ((c >> secondary) & 1) * 21);
}

}  // namespace

// chargen_ is sized through blocks(), which reads kind_, so kind_ must stay declared before it.
// The BIOS is built last because its constructor already sets a mode on this adapter.
Adapter::Adapter(Machine& m)
    : m_(m),
      kind_(m.config().adapter),
      mode_(&start_mode(kind_)),
      chargen_(std::size_t(blocks()) * kGlyphsPerBlock * kGlyphBytes, 0) {
    // Adapters without a loadable character generator show their ROM font for ever.
    const int h = kind_ == AdapterKind::cga ? 8 : 14;
    if (!has_char_generator()) load_glyphs(0, 0, 256, h, romfont::set(h));
    bios_ = std::make_unique<VideoBios>(m, *this);
}

// Defined here, where VideoBios is a complete type, as the unique_ptr needs that to delete it.
Adapter::~Adapter() = default;

int Adapter::blocks() const {
    switch (kind_) {
        case AdapterKind::vga: return 8;
        case AdapterKind::ega: return 4;
        default: return 1;
    }
}

// Only the address of md is kept, so it must outlive its use as the current mode. Without
// load_palette the palette, overscan and DAC stay as they were.
void Adapter::program_mode(const ModeInfo& md, bool clear, bool load_palette) {
    mode_ = &md;
    char_height_ = md.char_height;
    rows_ = md.rows;
    start_address_ = 0;
    cursor_cell_ = 0;
    blink_ = true;
    if (md.graphics) {
        // Without clear, pixels that fit the new size survive by index, and added ones start at 0.
        pixels_.resize(std::size_t(md.width) * std::size_t(md.height));
        if (clear) std::fill(pixels_.begin(), pixels_.end(), std::uint8_t(0));
    } else {
        pixels_.clear();
        pixels_.shrink_to_fit();
        if (clear) {
            // The offset is 32 bits wide so that the loop still ends if the pages fill a whole 64K
            // segment. Each cell becomes a space with attribute 07h.
            for (std::uint32_t off = 0; off < std::uint32_t(md.pages) * md.page_size; off += 2)
                m_.mem().write16(FarPtr{md.segment, std::uint16_t(off)}, 0x0720);
        }
        if (has_char_generator()) {
            load_glyphs(0, 0, 256, md.char_height, romfont::set(md.char_height));
            map_a_ = map_b_ = 0;
        }
    }
    if (load_palette && has_char_generator()) {
        palette_ = kDefaultPalette;
        overscan_ = 0;
    }
    if (load_palette && has_dac()) {
        // The EGA-compatible 64 colours, repeated through the upper DAC pages.
        for (int i = 0; i < 256; ++i) {
            const int c = i & 63;
            dac_[std::size_t(i)] = {ega_level(c, 2, 5), ega_level(c, 1, 4), ega_level(c, 0, 3)};
        }
        pel_mask_ = 0xFF;
        paging16_ = false;
        colour_page_ = 0;
    }
    changed();
    mark_dirty();
}

void Adapter::set_start_address(std::uint16_t off) {
    start_address_ = off;
    changed();
}

// The start address is in bytes and the cursor in cells, hence the halving. With start 4096 and
// cursor cell 2130 in 80 columns, the difference is 82: row 1, column 2. A cursor before the
// displayed page gives -1, -1.
HwCursor Adapter::cursor() const {
    HwCursor c;
    const int cell = int(cursor_cell_) - int(start_address_ / 2);
    c.row = cell >= 0 ? cell / columns() : -1;
    c.col = cell >= 0 ? cell % columns() : -1;
    c.start = cursor_start_;
    c.end = cursor_end_;
    c.enabled = cursor_enabled_;
    return c;
}

void Adapter::set_cursor_location(std::uint16_t cell) { cursor_cell_ = cell; }

// Line numbers keep 5 bits. Cursor changes leave generation() alone, so a reader has to compare
// cursor() itself.
void Adapter::set_cursor_lines(int start, int end, bool enabled) {
    cursor_start_ = start & 0x1F;
    cursor_end_ = end & 0x1F;
    cursor_enabled_ = enabled;
}

// A 400-line text screen with 8-line characters gets 50 rows. Graphics modes keep the row count of
// their mode.
void Adapter::set_char_height(int lines) {
    char_height_ = std::clamp(lines, 1, kGlyphBytes);
    if (!graphics()) rows_ = std::max(1, screen_height() / char_height_);
    changed();
}

// Blocks wrap at the adapter's count and codes at 256, so the span stays inside chargen_: block 2,
// code 65 is slot 577 on a VGA.
Adapter::Glyph Adapter::glyph(int block, int code) const {
    const std::size_t slot = std::size_t(block % blocks()) * kGlyphsPerBlock + std::size_t(code & 0xFF);
    return Glyph(chargen_.data() + slot * kGlyphBytes, kGlyphBytes);
}

void Adapter::set_glyph_row(int block, int code, int row, std::uint8_t bits) {
    const std::size_t slot = std::size_t(block % blocks()) * kGlyphsPerBlock + std::size_t(code & 0xFF);
    chargen_[slot * kGlyphBytes + std::size_t(row & (kGlyphBytes - 1))] = bits;
    changed();
}

void Adapter::load_glyphs(int block, int first, int count, int height, std::span<const std::uint8_t> src) {
    const std::size_t total = chargen_.size() / kGlyphBytes;
    const std::size_t bytes = std::size_t(std::clamp(height, 0, kGlyphBytes));
    std::size_t slot = std::size_t(block % blocks()) * kGlyphsPerBlock + std::size_t(std::max(first, 0));
    for (int i = 0; i < count && slot < total; ++i, ++slot) {
        // The source advances by the full height even when only 32 bytes per glyph are copied. A
        // glyph that src cannot fill completely ends the load.
        const std::size_t from = std::size_t(i) * std::size_t(std::max(height, 0));
        if (from + bytes > src.size()) break;
        std::copy_n(src.begin() + std::ptrdiff_t(from), bytes, chargen_.begin() + std::ptrdiff_t(slot * kGlyphBytes));
    }
    changed();
}

void Adapter::set_char_maps(int a, int b) {
    map_a_ = a % blocks();
    map_b_ = b % blocks();
    changed();
}

void Adapter::set_palette_register(int i, std::uint8_t v) {
    palette_[std::size_t(i & 15)] = v & 0x3F;
    changed();
}

void Adapter::set_overscan(std::uint8_t v) {
    overscan_ = v;
    changed();
}

void Adapter::set_dac(int i, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    dac_[std::size_t(i & 255)] = {std::uint8_t(r & 63), std::uint8_t(g & 63), std::uint8_t(b & 63)};
    changed();
}

void Adapter::set_pel_mask(std::uint8_t v) {
    pel_mask_ = v;
    changed();
}

void Adapter::set_colour_select(bool paging16, std::uint8_t page) {
    paging16_ = paging16;
    // Page bits beyond the paging mode are cut here, so dac_index() can shift the page without
    // overflowing 8 bits.
    colour_page_ = std::uint8_t(page & (paging16 ? 0x0F : 0x03));
    changed();
}

// The page supplies the upper index bits, and the mask applies last. Palette value 20 on page 1
// gives 84 with 64-colour pages; with 16-colour pages only its low 4 bits count, giving 20.
std::uint8_t Adapter::dac_index(int c) const {
    const std::uint8_t p = palette_[std::size_t(c & 15)];
    const int idx = paging16_ ? (p & 0x0F) | (colour_page_ << 4) : (p & 0x3F) | (colour_page_ << 6);
    return std::uint8_t(idx & pel_mask_);
}

void Adapter::set_blink(bool on) {
    blink_ = on;
    changed();
}

}  // namespace pc
