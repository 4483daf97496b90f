#pragma once
// The BIOS keyboard: INT 16h and the buffer in the BIOS data area, fed by host key events.
// Host events become keystrokes in the buffer (keymap.h) and shift flags at 0040:0017/0018/0096;
// a keystroke into a full buffer is dropped with a beep. Everything lives in emulated memory, so
// programs that rewrite the buffer or the flags are honoured by the next INT 16h call.

#include <cstdint>

#include "platform/pc/keyboard/buffer.h"
#include "platform/pc/keyboard/keymap.h"
#include "platform/pc/machine.h"

namespace pc {

class Keyboard {
public:
    explicit Keyboard(Machine& m);

    // A host key went down or up; its Mods are the modifier state as of this event.
    void host_key(const host::KeyEvent& e);
    // Ctrl-Break: empties the buffer, sets bit 7 of 0040:0071, calls INT 1Bh, then stores 0000h.
    // INT 1Bh runs inside the host's poll: a hook notes the break and returns, it must not wait.
    void ctrl_break();
    // Puts a keystroke (scan high, ASCII low) into the buffer as a key event would, beep included.
    // False when the buffer was full.
    bool push(std::uint16_t keystroke);

    KeyBuffer buffer() { return KeyBuffer(m_.mem()); }

    // The full-buffer beep.
    static constexpr unsigned kFullBeepHz = 880;
    static constexpr Micros kFullBeepTime{60'000};
    // The longest an INT 16h read waits for the host before looking again.
    static constexpr Micros kReadPoll{10'000};

private:
    // 0040:0096 bits this keyboard keeps.
    static constexpr std::uint8_t kStatus3RightCtrl = 0x04;
    static constexpr std::uint8_t kStatus3RightAlt = 0x08;
    static constexpr std::uint8_t kStatus3Enhanced = 0x10;

    void update_shift_flags(const host::KeyEvent& e);
    KeyState state() const;
    void end_alt_keypad();
    void int16(Regs& r);
    std::optional<std::uint16_t> next_standard();
    std::uint8_t extended_shift_flags() const;

    Machine& m_;
};

}  // namespace pc
