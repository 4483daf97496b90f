/*
 * Keeps one constant table of modes per adapter kind and finds a mode in it by number. The text
 * and gfx helpers fill in the fields that their rows share, so a table row states only what
 * differs. Lookups return pointers and references into these static tables, so the result stays
 * valid for the whole run and nobody frees it.
 */
#include "platform/pc/video/modes.h"

#include <algorithm>
#include <array>
#include <span>

namespace pc {

namespace {

// Modes 02h and 03h differ only in the colour burst, which no RGB monitor shows.
constexpr ModeInfo text(std::uint8_t n, int w, int h, int ch, int cw, std::uint16_t seg, int pages,
                        std::uint8_t ctrl) {
    return {n, false, w, h, 80, 25, ch, cw, seg, 0x1000, pages, ctrl};
}
// The row count follows from the height: 350 / 14 gives 25 rows, 480 / 16 gives 30.
constexpr ModeInfo gfx(std::uint8_t n, int h, int ch, std::uint16_t page_size, int pages) {
    return {n, true, 640, h, 80, h / ch, ch, 8, 0xA000, page_size, pages, 0x29};
}

constexpr std::array kVga = {
    text(0x02, 720, 400, 16, 9, 0xB800, 8, 0x2D),
    text(0x03, 720, 400, 16, 9, 0xB800, 8, 0x29),
    gfx(0x10, 350, 14, 0x8000, 2),
    gfx(0x12, 480, 16, 0xA000, 1),
};
constexpr std::array kEga = {
    text(0x02, 640, 350, 14, 8, 0xB800, 8, 0x2D),
    text(0x03, 640, 350, 14, 8, 0xB800, 8, 0x29),
    gfx(0x10, 350, 14, 0x8000, 2),
};
constexpr std::array kCga = {
    text(0x02, 640, 200, 8, 8, 0xB800, 4, 0x2D),
    text(0x03, 640, 200, 8, 8, 0xB800, 4, 0x29),
};
constexpr std::array kMda = {
    text(0x07, 720, 350, 14, 9, 0xB000, 1, 0x29),
};

std::span<const ModeInfo> modes_of(AdapterKind kind) {
    switch (kind) {
        case AdapterKind::vga: return kVga;
        case AdapterKind::ega: return kEga;
        case AdapterKind::cga: return kCga;
        case AdapterKind::mda: return kMda;
    }
    return kVga;
}

}  // namespace

const ModeInfo* find_mode(AdapterKind kind, std::uint8_t number) {
    const auto modes = modes_of(kind);
    const auto it = std::find_if(modes.begin(), modes.end(), [&](const ModeInfo& m) { return m.number == number; });
    return it == modes.end() ? nullptr : &*it;
}

const ModeInfo& start_mode(AdapterKind kind) {
    // The lookup result is dereferenced unchecked, so the MDA table must keep mode 07h and the
    // others 03h.
    return *find_mode(kind, kind == AdapterKind::mda ? 0x07 : 0x03);
}

}  // namespace pc
