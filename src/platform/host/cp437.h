#pragma once
// Code page 437 as the PC's ROM font draws it: every code 00h-FFh is a visible glyph, so the
// control codes map to their pictures (01h a smiling face, 0Dh a note), not to control characters.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace host {

// The Unicode character that looks like code `c`; 00h maps to a blank.
char32_t cp437_to_unicode(std::uint8_t c);
// Appends code `c` as UTF-8.
void append_cp437_as_utf8(std::string& out, std::uint8_t c);
std::string cp437_to_utf8(std::string_view codes);
// The code that draws `u`, if code page 437 has it.
std::optional<std::uint8_t> unicode_to_cp437(char32_t u);
// Appends `u` as UTF-8.
void append_utf8(std::string& out, char32_t u);

}  // namespace host
