// Host key events to BIOS keystrokes and shift flags.

#include "platform/pc/keyboard/keyboard.h"

#include "platform/pc/bda.h"
#include "platform/pc/devices/speaker.h"

namespace pc {

namespace {

using host::Scan;

// 0040:0097 LED bits.
constexpr std::uint8_t kLedScroll = 0x01;
constexpr std::uint8_t kLedNum = 0x02;
constexpr std::uint8_t kLedCaps = 0x04;

constexpr std::uint16_t kBreakKeystroke = 0x0000;
constexpr std::uint8_t kBreakBit = 0x80;
constexpr std::uint8_t kBreakVector = 0x1B;
constexpr std::uint8_t kInsScan = 0x52;  // Ins, grey or on the keypad; Ctrl-Ins and Alt-Ins have their own

// Returns the new byte and leaves the store to the caller. A false `on` clears the bit, so a flag
// follows its key both ways: 0x0C with bit 0x04 off becomes 0x08.
std::uint8_t set_bit(std::uint8_t v, std::uint8_t bit, bool on) { return std::uint8_t(on ? v | bit : v & ~bit); }

bool is_modifier_or_lock(Scan s) {
    switch (s) {
        case Scan::lshift: case Scan::rshift: case Scan::lctrl: case Scan::rctrl: case Scan::lalt:
        case Scan::ralt: case Scan::caps_lock: case Scan::num_lock: case Scan::scroll_lock:
            return true;
        default:
            return false;
    }
}

}  // namespace

// These fields get their start values here, after the Machine has set up the shift flags and the
// empty buffer, and before it attaches the host that can send key events.
Keyboard::Keyboard(Machine& m) : m_(m) {
    Memory& mem = m_.mem();
    mem.write8(bda::at(bda::kKbdStatus3), kStatus3Enhanced);
    mem.write8(bda::at(bda::kKbdLeds), 0);
    mem.write8(bda::at(bda::kAltKeypad), 0);
    m_.set_handler(0x16, [this](Regs& r) { int16(r); });
}

void Keyboard::update_shift_flags(const host::KeyEvent& e) {
    // The Mods are the host's word; the key of the event itself counts as its own edge says,
    // whether or not the host has folded it into the Mods yet.
    host::Mods k = e.mods;
    // Without this, a host that still reports Alt in the Mods of Alt's own release would leave the
    // flag set, and host_key would miss the end of a keypad number.
    switch (e.scan) {
        case Scan::lshift: k.lshift = e.down; break;
        case Scan::rshift: k.rshift = e.down; break;
        case Scan::lctrl: k.lctrl = e.down; break;
        case Scan::rctrl: k.rctrl = e.down; break;
        case Scan::lalt: k.lalt = e.down; break;
        case Scan::ralt: k.ralt = e.down; break;
        default: break;
    }
    Memory& mem = m_.mem();
    // Read, change, write: the insert bit has no source in the Mods and is toggled by host_key, so
    // it must survive this update.
    std::uint8_t f = mem.read8(bda::at(bda::kShiftFlags));
    f = set_bit(f, bda::shift::right_shift, k.rshift);
    f = set_bit(f, bda::shift::left_shift, k.lshift);
    // One flag stands for both keys, so letting go of one Ctrl while the other is held leaves it
    // set.
    f = set_bit(f, bda::shift::ctrl, k.lctrl || k.rctrl);
    f = set_bit(f, bda::shift::alt, k.lalt || k.ralt);
    f = set_bit(f, bda::shift::scroll_lock, k.scroll_lock);
    f = set_bit(f, bda::shift::num_lock, k.num_lock);
    f = set_bit(f, bda::shift::caps_lock, k.caps_lock);
    mem.write8(bda::at(bda::kShiftFlags), f);

    std::uint8_t held = mem.read8(bda::at(bda::kShiftFlags2));
    held = set_bit(held, bda::shift2::left_ctrl, k.lctrl);
    held = set_bit(held, bda::shift2::left_alt, k.lalt);
    // Only an event of the key itself moves its bit here; events of other keys leave it as it was.
    auto track = [&](Scan s, std::uint8_t bit) {
        if (e.scan == s) held = set_bit(held, bit, e.down);
    };
    track(Scan::sysrq, bda::shift2::sys_req);
    track(Scan::scroll_lock, bda::shift2::scroll_lock);
    track(Scan::num_lock, bda::shift2::num_lock);
    track(Scan::caps_lock, bda::shift2::caps_lock);
    track(Scan::insert, bda::shift2::insert);
    mem.write8(bda::at(bda::kShiftFlags2), held);

    std::uint8_t st3 = mem.read8(bda::at(bda::kKbdStatus3));
    st3 = set_bit(st3, kStatus3RightCtrl, k.rctrl);
    st3 = set_bit(st3, kStatus3RightAlt, k.ralt);
    mem.write8(bda::at(bda::kKbdStatus3), st3);

    std::uint8_t leds = 0;
    if (k.scroll_lock) leds |= kLedScroll;
    if (k.num_lock) leds |= kLedNum;
    if (k.caps_lock) leds |= kLedCaps;
    mem.write8(bda::at(bda::kKbdLeds), leds);
}

// Reads the flags back from emulated memory, so a change a program made there since the last event
// counts when host_key samples Alt before its update.
KeyState Keyboard::state() const {
    const std::uint8_t f = m_.mem().read8(bda::at(bda::kShiftFlags));
    KeyState s;
    s.shift = f & (bda::shift::left_shift | bda::shift::right_shift);
    s.ctrl = f & bda::shift::ctrl;
    s.alt = f & bda::shift::alt;
    s.caps_lock = f & bda::shift::caps_lock;
    s.num_lock = f & bda::shift::num_lock;
    return s;
}

void Keyboard::end_alt_keypad() {
    // Alt released after keypad digits: the number typed is the character code.
    Memory& mem = m_.mem();
    const std::uint8_t code = mem.read8(bda::at(bda::kAltKeypad));
    // Cleared before the push so that the next number starts from 0. A total of 0 makes no
    // keystroke, which covers Alt pressed alone. The code is pushed with scan byte 0: 65 goes in
    // as 0x0041.
    mem.write8(bda::at(bda::kAltKeypad), 0);
    if (code != 0) push(code);
}

void Keyboard::host_key(const host::KeyEvent& e) {
    // Must be sampled before update_shift_flags overwrites the flag; the end of a keypad number is
    // the change from set to clear. With both Alts held, releasing the first does not end it.
    const bool alt_was_down = state().alt;
    update_shift_flags(e);
    const KeyState s = state();
    if (!e.down) {
        if (alt_was_down && !s.alt) end_alt_keypad();
        return;
    }
    if (is_modifier_or_lock(e.scan) || e.scan == Scan::pause) return;
    if (s.alt) {
        if (auto digit = keypad_digit(e.scan)) {
            Memory& mem = m_.mem();
            const std::uint8_t v = mem.read8(bda::at(bda::kAltKeypad));
            // The total is kept modulo 256: digits 3, 0, 0 give 3, 30, then 300, stored as 44.
            mem.write8(bda::at(bda::kAltKeypad), std::uint8_t(v * 10 + *digit));
            return;
        }
    }
    const auto k = keystroke_for(e.scan, s);
    if (!k) return;
    // Keypad 0 in its numeric state gives 0x5230, a digit, and must not toggle insert mode; 0x5200
    // and 0x52E0 do. The toggle comes before the push, so it happens even when the buffer is full.
    if (keystroke::scan(*k) == kInsScan && keystroke::ascii(*k) != '0') {
        Memory& mem = m_.mem();
        mem.write8(bda::at(bda::kShiftFlags), std::uint8_t(mem.read8(bda::at(bda::kShiftFlags)) ^ bda::shift::insert));
    }
    push(*k);
}

bool Keyboard::push(std::uint16_t keystroke) {
    if (buffer().put(keystroke)) return true;
    m_.speaker().tone(kFullBeepHz, kFullBeepTime);
    return false;
}

void Keyboard::ctrl_break() {
    buffer().clear();
    Memory& mem = m_.mem();
    // Set before the interrupt so that a hook can already see it; the OR keeps the other seven
    // bits.
    mem.write8(bda::at(bda::kBreakFlag), std::uint8_t(mem.read8(bda::at(bda::kBreakFlag)) | kBreakBit));
    Regs r;
    m_.interrupt(kBreakVector, r);
    // Stored after the hook has run, so a hook that empties the buffer does not remove it. It
    // bypasses push, so it never beeps.
    buffer().put(kBreakKeystroke);
}

}  // namespace pc
