// INT 10h entry: dispatch by function, the ROM fonts in memory, and the helpers that every group
// shares (pages, cursor position in the BIOS data area, the CRTC cursor).

#include <algorithm>

#include "platform/pc/bda.h"
#include "platform/pc/video/romfont.h"
#include "platform/pc/video/video_bios.h"

namespace pc {

namespace {
// Cursor emulation: with bit 0 clear, EGA and VGA BIOSes scale an 8-line cursor shape to the cell.
constexpr std::uint8_t kNoCursorEmulation = 0x01;
}  // namespace

VideoBios::VideoBios(Machine& m, Adapter& a) : m_(m), a_(a) {
    install_rom_fonts();
    if (a_.has_char_generator()) {
        m_.mem().write8(bda::at(bda::kEgaMisc), 0x60);       // 256K, cursor emulation on, colour
        m_.mem().write8(bda::at(bda::kEgaSwitches), 0x09);   // enhanced colour display
        m_.mem().write8(bda::at(bda::kVgaFlags), a_.has_dac() ? 0x11 : 0x00);  // VGA: 400 lines
        if (a_.has_dac()) m_.mem().write8(bda::at(bda::kDccIndex), 0x0B);
    }
    set_mode(a_.kind() == AdapterKind::mda ? 0x07 : 0x03);
    m_.set_handler(0x10, [this](Regs& r) { serve(r); });
}

void VideoBios::serve(Regs& r) {
    const bool ega_class = a_.has_char_generator();
    switch (r.ax.h()) {
        case 0x00: set_mode(r.ax.l()); break;
        case 0x01: set_cursor_shape(r); break;
        case 0x02: set_cursor_position(r); break;
        case 0x03: get_cursor(r); break;
        case 0x05: select_page(r); break;
        case 0x06: scroll(r, true); break;
        case 0x07: scroll(r, false); break;
        case 0x08: read_char(r); break;
        case 0x09: write_char(r, true); break;
        case 0x0A: write_char(r, false); break;
        case 0x0C: write_pixel(r); break;
        case 0x0D: read_pixel(r); break;
        case 0x0E: teletype(r); break;
        case 0x0F: get_mode(r); break;
        case 0x10: if (ega_class) palette(r); break;
        case 0x11: if (ega_class) font(r); break;
        case 0x12: if (ega_class) alternate_select(r); break;
        case 0x13: write_string(r); break;
        case 0x1A: if (a_.has_dac()) display_combination(r); break;
        default: break;
    }
}

void VideoBios::install_rom_fonts() {
    auto& mem = m_.mem();
    mem.write_block(video_rom::kSystemFont8x8, std::span(romfont::k8x8).first(128 * 8));
    if (!a_.has_char_generator()) return;
    using video_rom::kSegment;
    mem.write16(FarPtr{kSegment, 0}, 0xAA55);  // option ROM signature
    mem.write8(FarPtr{kSegment, 2}, 0x40);     // 32 KiB
    if (a_.has_dac()) mem.write_block(FarPtr{kSegment, video_rom::kFont8x16}, romfont::k8x16);
    mem.write_block(FarPtr{kSegment, video_rom::kFont8x14}, romfont::k8x14);
    mem.write_block(FarPtr{kSegment, video_rom::kFont8x8}, romfont::k8x8);
    mem.write_far(FarPtr{0, video_rom::kUpperFontVector * 4}, FarPtr{kSegment, video_rom::kFont8x8Upper});
}

std::uint8_t VideoBios::active_page() const { return m_.mem().read8(bda::at(bda::kActivePage)); }

int VideoBios::page_count() const { return a_.mode_info().pages; }

std::uint16_t VideoBios::page_start(int page) const {
    return std::uint16_t(page * m_.mem().read16(bda::at(bda::kPageSize)));
}

int VideoBios::cursor_row(int page) const {
    return m_.mem().read8(bda::at(std::uint16_t(bda::kCursorPos + 2 * (page & 7) + 1)));
}

int VideoBios::cursor_col(int page) const {
    return m_.mem().read8(bda::at(std::uint16_t(bda::kCursorPos + 2 * (page & 7))));
}

void VideoBios::store_cursor(int page, int row, int col) {
    m_.mem().write16(bda::at(std::uint16_t(bda::kCursorPos + 2 * (page & 7))), std::uint16_t((row << 8) | (col & 0xFF)));
    if ((page & 7) == active_page()) sync_cursor();
}

FarPtr VideoBios::cell(int page, int row, int col) const {
    return FarPtr{a_.text_segment(), std::uint16_t(page_start(page) + (row * a_.columns() + col) * 2)};
}

void VideoBios::sync_cursor() {
    const int page = active_page();
    const int start_cell = m_.mem().read16(bda::at(bda::kPageStart)) / 2;
    a_.set_cursor_location(std::uint16_t(start_cell + cursor_row(page) * a_.columns() + cursor_col(page)));

    const std::uint16_t shape = m_.mem().read16(bda::at(bda::kCursorShape));
    const std::uint8_t ch = std::uint8_t(shape >> 8), cl = std::uint8_t(shape);
    int start = ch & 0x1F, end = cl & 0x1F;
    const bool ega_class = a_.has_char_generator();
    const bool disabled = ega_class ? (ch & 0x20) != 0 : (ch & 0x60) == 0x20;
    const int h = a_.char_height();
    const bool emulate = ega_class && !(m_.mem().read8(bda::at(bda::kEgaMisc)) & kNoCursorEmulation);
    if (emulate && h > 8 && start <= 7 && end <= 7 && start <= end) {
        // A shape meant for an 8-line cell: the lower part keeps its place above the cell's last
        // line (06h-07h becomes the usual underline), a shape from the upper half is stretched.
        if (start >= 4) {
            start = h - 9 + start;
            end = h - 9 + end;
        } else {
            start = start * h / 8;
            end = (end + 1) * h / 8 - 1;
        }
    }
    a_.set_cursor_lines(start, end, !disabled);
}

}  // namespace pc
