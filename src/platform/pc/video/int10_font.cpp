// Function 11h, the character generator (EGA and VGA): 00h-04h load glyphs into a block without
// touching the character height; 10h-14h load and make the text mode use the glyphs' height
// (rows follow from the screen's scan lines); 03h block select; 20h-24h graphics font vectors;
// 30h font information. The 8x16 set (04h, 14h, 24h) exists on the VGA only.

#include <algorithm>
#include <vector>

#include "platform/pc/bda.h"
#include "platform/pc/video/romfont.h"
#include "platform/pc/video/video_bios.h"

namespace pc {

namespace {

FarPtr rom_font(int height) {
    using namespace video_rom;
    if (height == 16) return {kSegment, kFont8x16};
    if (height == 14) return {kSegment, kFont8x14};
    return {kSegment, kFont8x8};
}

}  // namespace

void VideoBios::font(Regs& r) {
    const std::uint8_t fn = r.ax.l();
    const bool vga = a_.has_dac();
    const int block = r.bx.l() & (vga ? 0x07 : 0x03);
    auto& mem = m_.mem();
    auto load_rom = [&](int height, bool set_height) {
        a_.load_glyphs(block, 0, 256, height, romfont::set(height));
        if (set_height) set_text_height(height);
    };
    switch (fn) {
        case 0x00:
        case 0x10: {  // user glyphs: BH bytes each, CX of them from DX, at ES:BP
            const int height = r.bx.h();
            const int count = std::min<int>(r.cx.x, a_.blocks() * Adapter::kGlyphsPerBlock);
            std::vector<std::uint8_t> bitmaps(std::size_t(count) * std::size_t(height));
            mem.read_block(FarPtr{r.es, r.bp}, bitmaps);
            a_.load_glyphs(block, r.dx.x, count, height, bitmaps);
            if (fn == 0x10 && height > 0) set_text_height(height);
            break;
        }
        case 0x01: load_rom(14, false); break;
        case 0x11: load_rom(14, true); break;
        case 0x02: load_rom(8, false); break;
        case 0x12: load_rom(8, true); break;
        case 0x04: if (vga) load_rom(16, false); break;
        case 0x14: if (vga) load_rom(16, true); break;
        case 0x03: {  // BL: map A in bits 0-1 (and 4 on a VGA), map B in bits 2-3 (and 5)
            const std::uint8_t s = r.bx.l();
            int a = s & 3, b = (s >> 2) & 3;
            if (vga) {
                a |= (s >> 2) & 4;
                b |= (s >> 3) & 4;
            }
            a_.set_char_maps(a, b);
            break;
        }
        case 0x20: mem.write_far(FarPtr{0, video_rom::kUpperFontVector * 4}, FarPtr{r.es, r.bp}); break;
        case 0x21:
        case 0x22:
        case 0x23:
        case 0x24: {  // graphics font: ES:BP with CX bytes each (21h), or a ROM set
            if (fn == 0x24 && !vga) break;
            const int height = fn == 0x21 ? r.cx.x : fn == 0x22 ? 14 : fn == 0x23 ? 8 : 16;
            const FarPtr f = fn == 0x21 ? FarPtr{r.es, r.bp} : rom_font(height);
            mem.write_far(FarPtr{0, video_rom::kGraphicsFontVector * 4}, f);
            if (a_.graphics() && height > 0) {
                mem.write16(bda::at(bda::kCharHeight), std::uint16_t(height));
                const int rows = r.bx.l() == 1 ? 14 : r.bx.l() == 2 ? 25 : r.bx.l() == 3 ? 43 : r.dx.l();
                mem.write8(bda::at(bda::kRows), std::uint8_t(std::max(rows, 1) - 1));
            }
            break;
        }
        case 0x30: {  // BH selects the pointer; CX height, DL rows - 1
            FarPtr p{};
            switch (r.bx.h()) {
                case 0: p = mem.read_far(FarPtr{0, video_rom::kUpperFontVector * 4}); break;
                case 1: p = mem.read_far(FarPtr{0, video_rom::kGraphicsFontVector * 4}); break;
                case 2: p = rom_font(14); break;
                case 3: p = rom_font(8); break;
                case 4: p = FarPtr{video_rom::kSegment, video_rom::kFont8x8Upper}; break;
                case 6:
                    if (!vga) return;
                    p = rom_font(16);
                    break;
                default: return;
            }
            r.es = p.seg;
            r.bp = p.off;
            r.cx.x = mem.read16(bda::at(bda::kCharHeight));
            r.dx.set_l(mem.read8(bda::at(bda::kRows)));
            break;
        }
        default: break;
    }
}

void VideoBios::set_text_height(int lines) {
    if (a_.graphics()) return;
    a_.set_char_height(lines);
    auto& mem = m_.mem();
    mem.write8(bda::at(bda::kRows), std::uint8_t(a_.rows() - 1));
    mem.write16(bda::at(bda::kCharHeight), std::uint16_t(a_.char_height()));
    mem.write16(bda::at(bda::kPageSize), std::uint16_t(a_.rows() * a_.columns() * 2));
    mem.write16(bda::at(bda::kCursorShape), 0x0607);
    sync_cursor();
}

}  // namespace pc
