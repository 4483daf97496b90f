#pragma once
// The run time's text and number functions. Texts are code page 437 bytes in std::string; a text
// variable passes as its whole declared length (trailing blanks included), so LEN of a STRING(30)
// is 30 and LEN(CLIP(t)) its clipped length. The functions that read the machine (CLOCK, TODAY,
// MEMORY, PEEK, RANDOM) go through the emulated DOS and memory.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/pc/machine.h"
#include "platform/rt/values.h"

namespace rt {

// CLIP is rt::clip (values.h).
// CENTER: blanks at both ends removed, (n - length) div 2 blanks on the left, blank-filled to n,
// cut at n.
std::string center(std::string_view text, int n);
// ALL: the text repeated to n characters; an empty text gives n blanks.
std::string all(std::string_view text, int n);
inline int len(std::string_view text) { return int(text.size()); }
// SUB: `length` characters from position `start` (from 1; a negative start counts from the end).
std::string sub(std::string_view text, int start, int length);
// VAL: the code of the first character, 0 for an empty text.
int val(std::string_view text);
// UPPER: the letters a-z in upper case.
std::string upper(std::string_view text);
inline char upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }
// INSTRING: tries `sub` at positions start, start + step, ... and gives the number of the try that
// matches (with step 1 that is the position), 0 when none does; an empty `sub` is never found.
int instring(std::string_view sub, std::string_view text, int step = 1, int start = 1);
inline bool inrange(double v, double low, double high) { return low <= v && v <= high; }
inline std::int32_t band(std::int32_t a, std::int32_t b) { return a & b; }

// OMITTED: an argument that was not passed.
template <class T>
bool omitted(const std::optional<T>& arg) {
    return !arg.has_value();
}

// PEEK: as many bytes as the variable holds, from an absolute (linear) address.
void peek(const pc::Machine& m, std::uint32_t address, VarRef into);
// CLOCK: hundredths of a second since midnight, from the DOS time.
std::int32_t clock(pc::Machine& m);
// The same reading without letting the host in.
std::int32_t clock_reading(pc::Machine& m);
// TODAY: the day number of the DOS date (day mod 7 = 0 is a Sunday).
std::int32_t today(pc::Machine& m);
// RANDOM: a whole number from low to high, both included.
std::int32_t random(pc::Machine& m, std::int32_t low, std::int32_t high);
// MEMORY(1): free conventional memory in bytes (the largest block DOS could give).
std::int32_t memory(pc::Machine& m, int kind = 1);

// FORMAT with a picture: @Nw (and @N0w zero-filled, @Nw.d with decimals), @D1-@D10, @T1-@T4.
// Dates are day numbers, times hundredths of a second since midnight.
std::string format(double value, std::string_view picture);
std::string format_number(double value, int width, int places = 0, bool zero_fill = false);
std::string format_date(std::int32_t day, int picture);
std::string format_time(std::int32_t hundredths, int picture);

}  // namespace rt
