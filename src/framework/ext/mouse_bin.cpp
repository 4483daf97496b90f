// MOUSE.BIN: the mouse routines. Cells are rows 1-25 and columns 1-80; the driver counts 8 virtual
// pixels per cell. Buttons are 1 left, 2 right, 3 middle (the driver numbers them one lower).
//
// Every press query collects the driver's press count for its button (INT 33h 05h resets it): an odd
// count is a new press and latches its cell; an even count keeps the latched cell. The latch is what
// the hit tests compare, until CLEARBTNPRS or INITMSE empties it.
//
// Without a driver (INITMSE found none) the module asks the driver nothing: queries see no press and
// no button down, the latches stay as they are, and the pointer calls have no effect.

#include "framework/ext/mouse_bin.h"

#include <string>

#include "framework/ext/mouse_bin_video.h"
#include "platform/rt/runtime.h"

namespace fw::ext {

namespace {

using namespace mouse_bin;
using rt::ModuleCall;
using rt::RoutineKind;
using rt::SlotKind;

constexpr std::uint8_t kIntMouse = 0x33, kIntKeyboard = 0x16;

pc::FarPtr data(ModuleCall& c, std::uint16_t off) { return c.module().data(off); }
bool present(ModuleCall& c) { return c.mem().read16(data(c, kPresent)) != 0; }

pc::Regs mouse(ModuleCall& c, std::uint16_t ax, std::uint16_t bx = 0, std::uint16_t cx = 0,
               std::uint16_t dx = 0) {
    pc::Regs r;
    r.ax.x = ax;
    r.bx.x = bx;
    r.cx.x = cx;
    r.dx.x = dx;
    c.machine().interrupt(kIntMouse, r);
    return r;
}

void answer_short(ModuleCall& c, int v) {
    c.mem().write16(data(c, kResult), std::uint16_t(v));
    c.answer(SlotKind::short_, std::uint16_t(c.module().data_offset() + kResult), 2);
}

void clear_latches(ModuleCall& c) { c.mem().fill(data(c, kPressLatch), 6 * kLatchSize, 0); }

// A latch: new flag, row, column.
struct Latch {
    std::uint8_t fresh = 0, row = 0, col = 0;
};

Latch read_latch(ModuleCall& c, pc::FarPtr at) {
    return {c.mem().read8(at), c.mem().read8(at + 1), c.mem().read8(at + 2)};
}

// The press (05h) or release (06h) query for button b; nullopt for a button outside 1-3.
std::optional<Latch> query(ModuleCall& c, int b, bool release) {
    if (b < 1 || b > 3) return std::nullopt;
    const pc::FarPtr at = data(c, std::uint16_t((release ? kReleaseLatch : kPressLatch) + (b - 1) * kLatchSize));
    if (present(c)) {
        const pc::Regs r = mouse(c, release ? 0x06 : 0x05, std::uint16_t(b - 1));
        auto& mem = c.mem();
        mem.write8(at, 0);
        if (r.bx.x % 2 == 1) {
            mem.write8(at, 1);
            mem.write8(at + 1, std::uint8_t(r.dx.x / 8 + 1));
            mem.write8(at + 2, std::uint8_t(r.cx.x / 8 + 1));
        }
    }
    return read_latch(c, at);
}

int in_rect(const std::optional<Latch>& l, int row, int col, int rows, int cols) {
    if (!l || l->col == 0) return 0;
    const auto r1 = std::uint8_t(row), c1 = std::uint8_t(col);
    const auto r2 = std::uint8_t(r1 + std::uint8_t(rows) - 1), c2 = std::uint8_t(c1 + std::uint8_t(cols) - 1);
    return r1 <= l->row && l->row <= r2 && c1 <= l->col && l->col <= c2;
}

// The button's bit in the driver's status word: bit 0 for 1, bit 1 for 2, bit 2 for any other value.
bool button_down(ModuleCall& c, int b) {
    if (!present(c)) return false;
    const std::uint16_t bit = b == 1 ? 1 : b == 2 ? 2 : 4;
    return mouse(c, 0x03).bx.x & bit;
}

void set_keycode(ModuleCall& c, int code) {
    c.mem().write16(c.data_item(rt::Runtime::kItemKeyCode), std::uint16_t(code));
}

void VTMCURSOR(ModuleCall& c) {
    auto& mem = c.mem();
    mem.write8(data(c, kPointerChar), 7);
    if (const int rows = video::glyph_rows(c)) {
        video::load_glyph(c, data(c, kArrow), rows, kPointerGlyph);
        mem.write8(data(c, kPointerChar), kPointerGlyph);
    }
    if (present(c)) mouse(c, 0x0A, 0, 0xF000, std::uint16_t(0x0F00 + mem.read8(data(c, kPointerChar))));
}

void INITMSE(ModuleCall& c) {
    clear_latches(c);
    c.mem().write8(data(c, kShown), 0);
    if (mouse(c, 0x00).ax.x != 0) c.mem().write16(data(c, kPresent), 1);
}

void SHOWMSEPTR(ModuleCall& c) {
    if (c.mem().read8(data(c, kShown)) == 1) return;
    if (present(c)) mouse(c, 0x01);
    c.mem().write8(data(c, kShown), 1);
}

void HIDEMSEPTR(ModuleCall& c) {
    if (c.mem().read8(data(c, kShown)) == 0) return;
    if (present(c)) mouse(c, 0x02);
    c.mem().write8(data(c, kShown), 0);
}

// The pointer's cell now; 0 without a driver.
int pointer(ModuleCall& c, bool column) {
    if (!present(c)) return 0;
    const pc::Regs r = mouse(c, 0x03);
    return column ? r.cx.x / 8 + 1 : r.dx.x / 8 + 1;
}

void SETPTRLIMIT(ModuleCall& c) {
    if (!present(c)) return;
    const int top = c.short_arg(0), left = c.short_arg(1), rows = c.short_arg(2), cols = c.short_arg(3);
    mouse(c, 0x08, 0, std::uint16_t((top - 1) * 8), std::uint16_t((top + rows - 2) * 8));
    mouse(c, 0x07, 0, std::uint16_t((left - 1) * 8), std::uint16_t((left + cols - 2) * 8));
}

void POSMSEPTR(ModuleCall& c) {
    if (!present(c)) return;
    mouse(c, 0x04, 0, std::uint16_t((c.short_arg(1) - 1) * 8), std::uint16_t((c.short_arg(0) - 1) * 8));
}

int FFSHIFTSTATE(ModuleCall& c) {
    const auto mask = std::uint8_t(c.short_arg(0));
    pc::Regs r;
    r.ax.set_h(0x02);
    c.machine().interrupt(kIntKeyboard, r);
    const std::uint8_t flags = r.ax.l();
    if (flags == 0) return 0;
    if ((flags & mask) == mask) return 1;
    const auto rest = std::uint8_t(mask & ~0x03);
    if ((mask & 0x03) == 0x03 && (flags & 0x03) && (flags & rest) == rest) return 1;
    return 0;
}

// FSBTNPRSICON's text goes to the icon buffer; it may set the key code of the text's hot letter.
void FSBTNPRSICON(ModuleCall& c) {
    const auto latch = query(c, c.short_arg(0), false);
    std::string text;
    if (latch && latch->row != 0 && latch->col != 0) text = video::icon_text(c, latch->row, latch->col);
    auto& mem = c.mem();
    mem.write_string(data(c, kIconText), text);
    mem.write16(data(c, kIconLength), std::uint16_t(text.size()));
    c.answer(SlotKind::string, std::uint16_t(c.module().data_offset() + kIconText), std::uint16_t(text.size()));
}

void POLLBAR(ModuleCall& c) {
    const int top = c.short_arg(0), length = c.short_arg(1), column = c.short_arg(2);
    const auto latch = query(c, c.short_arg(3), false);
    if (!latch || latch->col == 0 || length <= 1) return;
    if (latch->row < top || latch->row > top + length - 1 || latch->col != column) return;
    const int p = top + length - latch->row;
    const int h = length / 2;
    int code = 0;
    if (p == 1)
        code = 269;  // Down
    else if (p == length)
        code = 262;  // Up
    else if (p <= h)
        code = 270;  // PgDn
    else if (p >= h + 2)
        code = 263;  // PgUp
    if (code) set_keycode(c, code);
}

rt::RoutineDef proc(const char* name, std::vector<SlotKind> params, void (*body)(ModuleCall&)) {
    return {name, RoutineKind::procedure, std::move(params), body};
}
rt::RoutineDef func(const char* name, std::vector<SlotKind> params, int (*body)(ModuleCall&)) {
    return {name, RoutineKind::function, std::move(params), [body](ModuleCall& c) { answer_short(c, body(c)); }};
}

constexpr SlotKind S = SlotKind::short_;

}  // namespace

rt::ModuleDef MOUSE_BIN() {
    rt::ModuleDef d;
    d.file_name = "MOUSE.BIN";
    d.data_size = kDataSize;
    d.routines = {
        proc("VTMCURSOR", {}, VTMCURSOR),
        proc("POLLBAR", {S, S, S, S}, POLLBAR),
        proc("DRAWBAR", {S, S, S, S, S, SlotKind::string}, video::DRAWBAR),
        proc("INITMSE", {}, INITMSE),
        proc("SHOWMSEPTR", {}, SHOWMSEPTR),
        proc("HIDEMSEPTR", {}, HIDEMSEPTR),
        proc("SETKEYCODE", {S}, [](ModuleCall& c) { set_keycode(c, c.short_arg(0)); }),
        func("FFMSEPRESENT", {}, [](ModuleCall& c) { return int(present(c)); }),
        func("FLBTNPRSCOL", {S}, [](ModuleCall& c) { auto l = query(c, c.short_arg(0), false); return l ? int(l->col) : 0; }),
        func("FLBTNPRSROW", {S}, [](ModuleCall& c) { auto l = query(c, c.short_arg(0), false); return l ? int(l->row) : 0; }),
        func("FLMSEPTRCOL", {}, [](ModuleCall& c) { return pointer(c, true); }),
        func("FLMSEPTRROW", {}, [](ModuleCall& c) { return pointer(c, false); }),
        func("FFBTNPRSIN", {S, S, S, S, S}, [](ModuleCall& c) {
            return in_rect(query(c, c.short_arg(4), false), c.short_arg(0), c.short_arg(1), c.short_arg(2), c.short_arg(3));
        }),
        proc("CLEARBTNPRS", {}, clear_latches),
        func("FLBTNRLSCOL", {S}, [](ModuleCall& c) { auto l = query(c, c.short_arg(0), true); return l ? int(l->col) : 0; }),
        func("FLBTNRLSROW", {S}, [](ModuleCall& c) { auto l = query(c, c.short_arg(0), true); return l ? int(l->row) : 0; }),
        func("FFBTNRLSIN", {S, S, S, S, S}, [](ModuleCall& c) {
            return in_rect(query(c, c.short_arg(4), true), c.short_arg(0), c.short_arg(1), c.short_arg(2), c.short_arg(3));
        }),
        func("FFBTNPRS", {S}, [](ModuleCall& c) { auto l = query(c, c.short_arg(0), false); return l ? int(l->fresh) : 0; }),
        func("FFBTNRLS", {S}, [](ModuleCall& c) { auto l = query(c, c.short_arg(0), true); return l ? int(l->fresh) : 0; }),
        func("FFBTNDOWN", {S}, [](ModuleCall& c) { return int(button_down(c, c.short_arg(0))); }),
        func("FFBTNUP", {S}, [](ModuleCall& c) { return int(!button_down(c, c.short_arg(0))); }),
        proc("SETPTRLIMIT", {S, S, S, S}, SETPTRLIMIT),
        proc("POSMSEPTR", {S, S}, POSMSEPTR),
        func("FFSHIFTSTATE", {S}, FFSHIFTSTATE),
        {"FSBTNPRSICON", RoutineKind::function, {S}, FSBTNPRSICON},
        proc("SHOWOPTIONS", {SlotKind::string, S, S}, video::SHOWOPTIONS),
    };
    d.init = [](pc::Memory& mem, const rt::Module& m) {
        mem.fill(m.data(), kDataSize, 0);
        for (std::uint16_t i = 0; i < 16; ++i) mem.write8(m.data(std::uint16_t(kArrow + i)), kArrowGlyph[i]);
    };
    return d;
}

}  // namespace fw::ext
