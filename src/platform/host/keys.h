#pragma once
// Key names as scripts and messages spell them, and the keys that type a character on a US keyboard.

#include <optional>
#include <string>
#include <string_view>

#include "platform/host/host.h"

namespace host {

// The key called `name` ("Enter", "F1", "PgDn", "KP+", "A", "/"), ignoring case.
std::optional<Scan> scan_from_name(std::string_view name);
// The modifier key called `name` ("Shift", "Ctrl", "Alt" and their L/R forms), ignoring case.
std::optional<Scan> modifier_from_name(std::string_view name);
// The name scripts use for `s`; "?" for a key without one.
std::string_view name_of(Scan s);

bool is_modifier(Scan s);  // Shift, Ctrl and Alt keys
bool is_lock(Scan s);      // Caps, Num and Scroll Lock
// Sets or clears the held-state bit of modifier `s` in `m`.
void set_modifier(Mods& m, Scan s, bool down);
// Flips the lock state that lock key `s` toggles.
void toggle_lock(Mods& m, Scan s);

// The key and shift state that type `c` on a US keyboard ('\n' is Enter, '\t' Tab).
struct Keystroke {
    Scan scan = Scan::none;
    bool shift = false;
};
std::optional<Keystroke> key_for_char(char c);

}  // namespace host
