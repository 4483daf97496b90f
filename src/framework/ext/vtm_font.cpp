// VTM_FONT.BIN. The adapter is told by two BIOS answers: a display combination code of 7 or 8
// (VGA with analogue monochrome or colour display) is a VGA; otherwise an EGA-class BIOS changes
// BL on the EGA information request. Nothing a request returns is examined beyond that.

#include "framework/ext/vtm_font.h"

#include <algorithm>

namespace fw::ext {

namespace {

using namespace vtm_font;
using rt::ModuleCall;
using rt::RoutineKind;
using rt::SlotKind;

constexpr std::uint8_t kIntVideo = 0x10;
constexpr std::uint16_t kDisplayCombination = 0x1A00;
constexpr std::uint8_t kDisplayCombinationAnswer = 0x1A;
constexpr std::uint8_t kVgaMonoDisplay = 7, kVgaColourDisplay = 8;
constexpr std::uint8_t kAlternateSelect = 0x12, kEgaInformation = 0x10;
constexpr std::uint16_t kLoadUserGlyphs = 0x1100;
constexpr std::uint16_t kLoadRom8x14 = 0x1101;
constexpr std::uint16_t kLoadRom8x16 = 0x1104;
constexpr std::uint8_t kBlock0 = 0;

bool vga_display(ModuleCall& c) {
    pc::Regs r;
    r.ax.x = kDisplayCombination;
    c.machine().interrupt(kIntVideo, r);
    return r.ax.l() == kDisplayCombinationAnswer && (r.bx.l() == kVgaMonoDisplay || r.bx.l() == kVgaColourDisplay);
}

bool ega_bios(ModuleCall& c) {
    pc::Regs r;
    r.ax.set_h(kAlternateSelect);
    r.bx.set_l(kEgaInformation);
    c.machine().interrupt(kIntVideo, r);
    return r.bx.l() != kEgaInformation;
}

int adapter_kind(ModuleCall& c) {
    if (vga_display(c)) return kVga;
    if (ega_bios(c)) return kEga;
    return kNoEgaVga;
}

// LOADFONT(adapter, first, count, bitmap): the bitmap is read where the argument's text lies. The
// count is held to the glyphs that the text has room for, so a short text or a negative count never
// has the BIOS read past the argument.
void LOADFONT(ModuleCall& c) {
    const int adapter = c.short_arg(0);
    if (adapter == kNoEgaVga) return;
    const std::uint8_t bytes_per_glyph = adapter == kEga ? 14 : 16;
    const int count = std::clamp(int(c.short_arg(2)), 0, c.length(3) / bytes_per_glyph);
    pc::Regs r;
    r.ax.x = kLoadUserGlyphs;
    r.bx.set_l(kBlock0);
    r.bx.set_h(bytes_per_glyph);
    r.cx.x = std::uint16_t(count);
    r.dx.x = std::uint16_t(c.short_arg(1));
    const pc::FarPtr bitmap = c.arg(3);
    r.es = bitmap.seg;
    r.bp = bitmap.off;
    c.machine().interrupt(kIntVideo, r);
}

void CHECKVIDEO(ModuleCall& c) {
    const int result = adapter_kind(c);
    c.mem().write16(c.module().data(kResult), std::uint16_t(result));
    c.answer(SlotKind::short_, std::uint16_t(c.module().data_offset() + kResult), 2);
}

void CLEARFONT(ModuleCall& c) {
    std::uint16_t ax = 0;
    if (vga_display(c))
        ax = kLoadRom8x16;
    else if (ega_bios(c))
        ax = kLoadRom8x14;
    else
        return;
    pc::Regs r;
    r.ax.x = ax;
    r.bx.set_l(kBlock0);
    c.machine().interrupt(kIntVideo, r);
}

}  // namespace

rt::ModuleDef VTM_FONT_BIN() {
    rt::ModuleDef d;
    d.file_name = "VTM_FONT.BIN";
    d.data_size = kDataSize;
    d.routines = {
        {"LOADFONT", RoutineKind::procedure, {SlotKind::short_, SlotKind::short_, SlotKind::short_, SlotKind::string},
         LOADFONT},
        {"CHECKVIDEO", RoutineKind::function, {}, CHECKVIDEO},
        {"CLEARFONT", RoutineKind::procedure, {}, CLEARFONT},
    };
    return d;
}

}  // namespace fw::ext
