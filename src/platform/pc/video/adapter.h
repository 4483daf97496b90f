#pragma once
// The display adapter as the hardware holds it: the displayed mode, text memory (inside emulated
// memory), the character generator, the attribute-controller palette, the VGA DAC, the CRTC cursor
// and start address, and the pixels of the 16-colour graphics modes. The video BIOS (INT 10h) that
// programs the adapter lives in video_bios.h; the renderer reads the state through the accessors.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/pc/machine.h"
#include "platform/pc/video/modes.h"

namespace pc {

class VideoBios;

// The mouse driver's software text pointer. The renderer applies it to the cell word at present
// time, (word AND screen_mask) XOR cursor_mask, so reading the screen never sees it.
struct TextPointer {
    bool visible = false;
    int row = 0, col = 0;  // cell, from 0
    std::uint16_t screen_mask = 0xFFFF, cursor_mask = 0x7700;
    friend bool operator==(const TextPointer&, const TextPointer&) = default;
};

// The hardware cursor as the CRTC shows it: a cell of the displayed page and the scan lines it covers.
struct HwCursor {
    int row = 0, col = 0;
    int start = 0, end = 0;  // scan lines within the cell
    bool enabled = true;     // false when the CRTC's disable bit is set
};

class Adapter {
public:
    static constexpr int kGlyphBytes = 32;  // a glyph slot of the character generator
    static constexpr int kGlyphsPerBlock = 256;
    using Glyph = std::span<const std::uint8_t, kGlyphBytes>;

    explicit Adapter(Machine& m);
    ~Adapter();
    Adapter(const Adapter&) = delete;
    Adapter& operator=(const Adapter&) = delete;

    AdapterKind kind() const { return kind_; }
    bool has_char_generator() const { return kind_ == AdapterKind::vga || kind_ == AdapterKind::ega; }
    bool has_dac() const { return kind_ == AdapterKind::vga; }
    int blocks() const;  // character-generator blocks: 8 on VGA, 4 on EGA, 1 otherwise

    // --- mode ---
    std::uint8_t mode() const { return mode_->number; }
    const ModeInfo& mode_info() const { return *mode_; }
    bool graphics() const { return mode_->graphics; }
    std::uint16_t text_segment() const { return mode_->segment; }
    int columns() const { return mode_->columns; }
    int rows() const { return rows_; }
    int char_height() const { return char_height_; }
    int cell_width() const { return mode_->cell_width; }
    int screen_width() const { return mode_->width; }
    int screen_height() const { return mode_->height; }
    // Programs the hardware for `m` (registers, fonts and colours to their defaults), clearing text
    // memory or the pixels when `clear`.
    void program_mode(const ModeInfo& m, bool clear, bool load_palette);

    // --- CRTC ---
    // Byte offset in text memory of the first displayed cell.
    std::uint16_t start_address() const { return start_address_; }
    void set_start_address(std::uint16_t off);
    HwCursor cursor() const;
    // Cursor location as a cell index from the start of text memory.
    void set_cursor_location(std::uint16_t cell);
    void set_cursor_lines(int start, int end, bool enabled);
    // Scan lines per character row; the rows shown follow from the screen height.
    void set_char_height(int lines);

    // --- character generator ---
    Glyph glyph(int block, int code) const;
    void set_glyph_row(int block, int code, int row, std::uint8_t bits);
    // Loads `count` glyphs of `height` bytes from `src`, starting at `first` in `block`; the rest of
    // each slot keeps its bytes. Glyphs past code 255 go on into the next block.
    void load_glyphs(int block, int first, int count, int height, std::span<const std::uint8_t> src);
    // The blocks that attribute bit 3 selects (0: map A, 1: map B); equal maps ignore the bit.
    int char_map(bool attr_bit3) const { return attr_bit3 ? map_b_ : map_a_; }
    void set_char_maps(int a, int b);

    // --- colours ---
    std::uint8_t palette_register(int i) const { return palette_[i & 15]; }
    void set_palette_register(int i, std::uint8_t v);
    std::uint8_t overscan() const { return overscan_; }
    void set_overscan(std::uint8_t v);
    std::array<std::uint8_t, 3> dac(int i) const { return dac_[i & 255]; }
    void set_dac(int i, std::uint8_t r, std::uint8_t g, std::uint8_t b);  // 6 bits each are kept
    std::uint8_t pel_mask() const { return pel_mask_; }
    void set_pel_mask(std::uint8_t v);
    // Colour select: paging mode (false: 4 pages of 64, true: 16 of 16) and page.
    bool colour_paging16() const { return paging16_; }
    std::uint8_t colour_page() const { return colour_page_; }
    void set_colour_select(bool paging16, std::uint8_t page);
    // The DAC entry that text or pixel colour c (0-15) shows on a VGA.
    std::uint8_t dac_index(int c) const;
    bool blink_enabled() const { return blink_; }
    void set_blink(bool on);

    // --- graphics modes (one byte per pixel holding the colour number 0-15) ---
    int gfx_width() const { return graphics() ? mode_->width : 0; }
    int gfx_height() const { return graphics() ? mode_->height : 0; }
    std::span<std::uint8_t> gfx_pixels() { return pixels_; }
    std::span<const std::uint8_t> gfx_pixels() const { return pixels_; }
    // Call after writing pixels.
    void mark_dirty() { ++pixel_generation_; }

    // --- mouse text pointer ---
    void set_text_pointer(const TextPointer& p) { pointer_ = p; }
    const TextPointer& text_pointer() const { return pointer_; }

    // Moves on every change the renderer cannot see in text memory: mode, glyphs, colours, blink,
    // start address. Pixel writes move pixel_generation().
    std::uint64_t generation() const { return generation_; }
    std::uint64_t pixel_generation() const { return pixel_generation_; }

    Machine& machine() { return m_; }

private:
    void changed() { ++generation_; }
    void load_rom_fonts_into_memory();

    Machine& m_;
    AdapterKind kind_;
    const ModeInfo* mode_;
    int rows_ = 25, char_height_ = 16;
    std::uint16_t start_address_ = 0;
    std::uint16_t cursor_cell_ = 0;
    int cursor_start_ = 0, cursor_end_ = 0;
    bool cursor_enabled_ = true;

    std::vector<std::uint8_t> chargen_;  // blocks() * 256 slots of 32 bytes
    int map_a_ = 0, map_b_ = 0;

    std::array<std::uint8_t, 16> palette_{};
    std::uint8_t overscan_ = 0;
    std::array<std::array<std::uint8_t, 3>, 256> dac_{};
    std::uint8_t pel_mask_ = 0xFF;
    bool paging16_ = false;
    std::uint8_t colour_page_ = 0;
    bool blink_ = true;

    std::vector<std::uint8_t> pixels_;
    TextPointer pointer_;
    std::uint64_t generation_ = 0, pixel_generation_ = 0;

    std::unique_ptr<VideoBios> bios_;
};

}  // namespace pc
