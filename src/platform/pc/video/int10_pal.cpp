// Function 10h, the colour registers: 00h-03h palette registers, overscan and blink (EGA and VGA);
// 07h-09h reads and everything from 10h on (DAC, colour select, PEL mask) on the VGA only.
// DAC values are 6 bits; the upper two bits of what a caller passes are dropped, as the DAC does.

#include "platform/pc/bda.h"
#include "platform/pc/video/video_bios.h"

namespace pc {

namespace {
constexpr std::uint8_t kOverscanIndex = 0x11;
constexpr std::uint8_t kBlinkBit = 0x20;  // 0040:0065 bit 5
}  // namespace

void VideoBios::palette(Regs& r) {
    auto& mem = m_.mem();
    const bool vga = a_.has_dac();
    const FarPtr table{r.es, r.dx.x};
    switch (r.ax.l()) {
        case 0x00:  // palette register BL := BH
            if (r.bx.l() < 16) a_.set_palette_register(r.bx.l(), r.bx.h());
            else if (r.bx.l() == kOverscanIndex) a_.set_overscan(r.bx.h());
            break;
        case 0x01: a_.set_overscan(r.bx.h()); break;
        case 0x02:  // all 16 registers and the overscan from ES:DX
            for (int i = 0; i < 16; ++i) a_.set_palette_register(i, mem.read8(table + std::uint16_t(i)));
            a_.set_overscan(mem.read8(table + 16));
            break;
        case 0x03: {  // BL 0: background intensity, 1: blink
            if (r.bx.l() > 1) break;
            const bool on = r.bx.l() == 1;
            a_.set_blink(on);
            const std::uint8_t ctrl = mem.read8(bda::at(bda::kModeControl));
            mem.write8(bda::at(bda::kModeControl), std::uint8_t(on ? ctrl | kBlinkBit : ctrl & ~kBlinkBit));
            break;
        }
        case 0x07:
            if (vga && r.bx.l() < 16) r.bx.set_h(a_.palette_register(r.bx.l()));
            else if (vga && r.bx.l() == kOverscanIndex) r.bx.set_h(a_.overscan());
            break;
        case 0x08: if (vga) r.bx.set_h(a_.overscan()); break;
        case 0x09:
            if (!vga) break;
            for (int i = 0; i < 16; ++i) mem.write8(table + std::uint16_t(i), a_.palette_register(i));
            mem.write8(table + 16, a_.overscan());
            break;
        case 0x10:  // one DAC register: BX index, DH red, CH green, CL blue
            if (vga) a_.set_dac(r.bx.l(), r.dx.h(), r.cx.h(), r.cx.l());
            break;
        case 0x12:  // CX DAC registers from BX, three bytes each at ES:DX
            if (!vga) break;
            for (int i = 0; i < r.cx.x && r.bx.x + i < 256; ++i) {
                const FarPtr e = table + std::uint16_t(3 * i);
                a_.set_dac(r.bx.x + i, mem.read8(e), mem.read8(e + 1), mem.read8(e + 2));
            }
            break;
        case 0x13:  // colour select: BL 0 sets the paging mode BH, BL 1 the page BH
            if (!vga) break;
            if (r.bx.l() == 0) a_.set_colour_select(r.bx.h() & 1, 0);
            else if (r.bx.l() == 1) a_.set_colour_select(a_.colour_paging16(), r.bx.h());
            break;
        case 0x15:
            if (vga) {
                const auto c = a_.dac(r.bx.l());
                r.dx.set_h(c[0]);
                r.cx.set_h(c[1]);
                r.cx.set_l(c[2]);
            }
            break;
        case 0x17:
            if (!vga) break;
            for (int i = 0; i < r.cx.x && r.bx.x + i < 256; ++i) {
                const auto c = a_.dac(r.bx.x + i);
                const FarPtr e = table + std::uint16_t(3 * i);
                mem.write8(e, c[0]);
                mem.write8(e + 1, c[1]);
                mem.write8(e + 2, c[2]);
            }
            break;
        case 0x18: if (vga) a_.set_pel_mask(r.bx.l()); break;
        case 0x19: if (vga) r.bx.set_l(a_.pel_mask()); break;
        case 0x1A:
            if (vga) {
                r.bx.set_l(a_.colour_paging16() ? 1 : 0);
                r.bx.set_h(a_.colour_page());
            }
            break;
        default: break;
    }
}

}  // namespace pc
