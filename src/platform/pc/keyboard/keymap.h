#pragma once
// Host keys to PC keystrokes, US layout, as an enhanced (101/102-key) keyboard BIOS makes them.
// A keystroke is a word: scan code high, ASCII low.
// Two marks in the ASCII byte follow the enhanced BIOS: E0h for the grey keys of the cursor block
// (and E0h in the scan byte for grey Enter and grey /), F0h for Alt combinations that only the
// extended INT 16h functions report. The INT 16h readers turn them into what each function returns.

#include <cstdint>
#include <optional>

#include "platform/host/host.h"

namespace pc {

struct KeyState {
    bool shift = false, ctrl = false, alt = false;
    bool caps_lock = false, num_lock = false;
};

// The keystroke a key makes in this state; nullopt for keys that make none (modifiers, locks,
// combinations the BIOS ignores such as Ctrl-1).
std::optional<std::uint16_t> keystroke_for(host::Scan scan, const KeyState& state);

// Keypad digit keys (not the grey cursor block): Alt with these types a character code.
std::optional<int> keypad_digit(host::Scan scan);

namespace keystroke {
inline constexpr std::uint8_t kGrey = 0xE0;
inline constexpr std::uint8_t kExtendedOnly = 0xF0;
constexpr std::uint8_t ascii(std::uint16_t k) { return std::uint8_t(k); }
constexpr std::uint8_t scan(std::uint16_t k) { return std::uint8_t(k >> 8); }
constexpr std::uint16_t make(std::uint8_t scan, std::uint8_t ascii) { return std::uint16_t((scan << 8) | ascii); }

// What INT 16h 00h/01h return for a stored keystroke; nullopt for one they skip.
std::optional<std::uint16_t> for_standard(std::uint16_t k);
// What INT 16h 10h/11h return for a stored keystroke.
std::uint16_t for_extended(std::uint16_t k);
}  // namespace keystroke

}  // namespace pc
