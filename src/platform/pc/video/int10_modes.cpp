// Mode and adapter services: 00h set mode, 05h select page, 0Fh get mode, 12h alternate select
// (EGA information and the VGA's mode-set options), 1Ah display combination (VGA).

#include "platform/pc/bda.h"
#include "platform/pc/video/video_bios.h"

namespace pc {

namespace {
constexpr std::uint8_t kKeepScreen = 0x80;           // AL bit 7 of 00h, kept in 0040:0087 bit 7
constexpr std::uint8_t kNoPaletteLoading = 0x08;     // 0040:0089 bit 3
constexpr std::uint8_t kNoCursorEmulation = 0x01;    // 0040:0087 bit 0
constexpr std::uint8_t kAlternateSelectDone = 0x12;  // AL answer of the VGA's 12h sub-functions
constexpr std::uint8_t kDisplayVgaColour = 0x08;
}  // namespace

bool VideoBios::set_mode(std::uint8_t al) {
    const bool ega_class = a_.has_char_generator();
    // Only EGA and VGA BIOSes know the keep-the-screen bit; to the others it is part of the number.
    const bool keep = ega_class && (al & kKeepScreen);
    const ModeInfo* md = find_mode(a_.kind(), ega_class ? std::uint8_t(al & 0x7F) : al);
    if (!md) return false;
    auto& mem = m_.mem();

    const bool load_palette = !(a_.has_dac() && (mem.read8(bda::at(bda::kVgaFlags)) & kNoPaletteLoading));
    a_.program_mode(*md, !keep, load_palette);

    mem.write8(bda::at(bda::kVideoMode), md->number);
    mem.write16(bda::at(bda::kColumns), std::uint16_t(md->columns));
    mem.write16(bda::at(bda::kPageSize), md->page_size);
    mem.write16(bda::at(bda::kPageStart), 0);
    for (int p = 0; p < 8; ++p) mem.write16(bda::at(std::uint16_t(bda::kCursorPos + 2 * p)), 0);
    mem.write8(bda::at(bda::kActivePage), 0);
    mem.write16(bda::at(bda::kCrtcPort), a_.kind() == AdapterKind::mda ? 0x3B4 : 0x3D4);
    mem.write8(bda::at(bda::kModeControl), md->mode_control);
    mem.write8(bda::at(bda::kPaletteReg), 0x30);
    if (ega_class) {
        mem.write8(bda::at(bda::kRows), std::uint8_t(md->rows - 1));
        mem.write16(bda::at(bda::kCharHeight), std::uint16_t(md->char_height));
        const std::uint8_t misc = mem.read8(bda::at(bda::kEgaMisc));
        mem.write8(bda::at(bda::kEgaMisc), std::uint8_t((misc & 0x7F) | (keep ? kKeepScreen : 0)));
        // The graphics modes draw characters from the font of their height, the text modes from
        // the 8x8 set (for programs that switch to a CGA mode themselves).
        const std::uint16_t font = !md->graphics ? 0 : md->char_height == 16 ? video_rom::kFont8x16 : video_rom::kFont8x14;
        const FarPtr vec = font ? FarPtr{video_rom::kSegment, font} : video_rom::kSystemFont8x8;
        mem.write_far(FarPtr{0, video_rom::kGraphicsFontVector * 4}, vec);
    }
    mem.write16(bda::at(bda::kCursorShape), a_.kind() == AdapterKind::mda ? 0x0B0C : 0x0607);
    sync_cursor();
    return true;
}

void VideoBios::select_page(Regs& r) {
    const int page = r.ax.l();
    if (page >= page_count()) return;
    auto& mem = m_.mem();
    mem.write8(bda::at(bda::kActivePage), std::uint8_t(page));
    mem.write16(bda::at(bda::kPageStart), page_start(page));
    a_.set_start_address(page_start(page));
    sync_cursor();
}

void VideoBios::get_mode(Regs& r) {
    const auto& mem = m_.mem();
    const std::uint8_t keep = a_.has_char_generator() ? (mem.read8(bda::at(bda::kEgaMisc)) & kKeepScreen) : 0;
    r.ax.set_l(std::uint8_t(mem.read8(bda::at(bda::kVideoMode)) | keep));
    r.ax.set_h(std::uint8_t(mem.read16(bda::at(bda::kColumns))));
    r.bx.set_h(active_page());
}

void VideoBios::alternate_select(Regs& r) {
    auto& mem = m_.mem();
    switch (r.bx.l()) {
        case 0x10:  // EGA information
            r.bx.set_h(0);  // colour
            r.bx.set_l(3);  // 256 KiB
            r.cx.set_h(0);  // feature bits
            r.cx.set_l(mem.read8(bda::at(bda::kEgaSwitches)) & 0x0F);
            break;
        case 0x31:  // default palette loading at mode set: AL 0 on, 1 off
            if (!a_.has_dac() || r.ax.l() > 1) break;
            mem.write8(bda::at(bda::kVgaFlags), std::uint8_t((mem.read8(bda::at(bda::kVgaFlags)) & ~kNoPaletteLoading) |
                                                             (r.ax.l() ? kNoPaletteLoading : 0)));
            r.ax.set_l(kAlternateSelectDone);
            break;
        case 0x34:  // cursor emulation: AL 0 on, 1 off
            if (!a_.has_dac() || r.ax.l() > 1) break;
            mem.write8(bda::at(bda::kEgaMisc), std::uint8_t((mem.read8(bda::at(bda::kEgaMisc)) & ~kNoCursorEmulation) |
                                                            (r.ax.l() ? kNoCursorEmulation : 0)));
            r.ax.set_l(kAlternateSelectDone);
            sync_cursor();
            break;
        default: break;
    }
}

void VideoBios::display_combination(Regs& r) {
    if (r.ax.l() == 0x00) {
        r.ax.set_l(0x1A);
        r.bx.set_l(kDisplayVgaColour);
        r.bx.set_h(0);  // no second display
    } else if (r.ax.l() == 0x01) {
        r.ax.set_l(0x1A);  // accepted; the combination stays what the hardware is
    }
}

}  // namespace pc
