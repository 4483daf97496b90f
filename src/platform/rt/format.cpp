// FORMAT's pictures: numbers @Nw[.d] (leading zeros as blanks, @N0w zero-filled, too large a value
// as w asterisks), dates @D1-@D10 and times @T1-@T4, each in its fixed width.

#include <array>
#include <cmath>
#include <cstdio>

#include "platform/pc/clock.h"
#include "platform/rt/functions.h"

namespace rt {

namespace {

constexpr std::array<const char*, 12> kMonthShort{"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                  "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
constexpr std::array<const char*, 12> kMonthLong{"January", "February", "March",     "April",   "May",      "June",
                                                 "July",    "August",   "September", "October", "November", "December"};

// Keeps the last two digits only: 1995 gives "95". v must not be negative, as each digit is added
// to '0'.
std::string two(int v) {
    char b[3] = {char('0' + v / 10 % 10), char('0' + v % 10), 0};
    return b;
}
// Two digits whose leading zero shows as a blank.
std::string two_blank(int v) {
    std::string s = two(v);
    if (s[0] == '0') s[0] = ' ';
    return s;
}
std::string four(int v) {
    char b[8];
    std::snprintf(b, sizeof b, "%04d", v % 10000);
    return b;
}

}  // namespace

// Rounds the magnitude, prints it, then adds the sign and pads on the left to `width`. A width of
// zero or less gives an empty text.
std::string format_number(double value, int width, int places, bool zero_fill) {
    if (width <= 0) return {};
    // Halves away from zero, at `places` decimals.
    const double scale = std::pow(10.0, places);
    // Works on the magnitude so that halves go the same way on both sides: with no decimals 2.5
    // and -2.5 both become 3, and the sign comes back below.
    const double rounded = std::floor(std::fabs(value) * scale + 0.5) / scale;
    char b[64];
    std::snprintf(b, sizeof b, "%.*f", places, rounded);
    std::string digits = b;
    // A value that rounds to zero loses its sign: -0.3 with no decimals is "0", not "-0".
    const bool negative = value < 0 && rounded != 0;
    std::string out = (negative ? "-" : "") + digits;
    const auto w = std::size_t(width);
    // The sign and the decimal point count towards the width: 1234.5 with one decimal needs six
    // places, so a width of 5 gives five asterisks.
    if (out.size() > w) return std::string(w, '*');
    if (zero_fill) {
        // The zeros go between sign and digits: -42 in width 6 is "-00042".
        const std::string pad(w - out.size(), '0');
        return negative ? "-" + pad + digits : pad + digits;
    }
    return std::string(w - out.size(), ' ') + out;
}

std::string format_date(std::int32_t day, int picture) {
    // Indexed by picture number, entry 0 unused. It sizes the blanks shown for a day of zero or
    // less, so each entry must match the length its picture builds below.
    static constexpr std::array<int, 11> kWidth{0, 8, 10, 11, 21, 8, 10, 9, 11, 8, 10};
    if (picture < 1 || picture > 10) return {};
    if (day <= 0) return std::string(std::size_t(kWidth[std::size_t(picture)]), ' ');
    const pc::CivilTime t = pc::civil_from_day_number(day);
    const int mm = t.month, dd = t.day, yy = t.year % 100, yyyy = t.year;
    const std::string mon = kMonthShort[std::size_t(mm - 1)];
    switch (picture) {
        case 1: return two_blank(mm) + "/" + two(dd) + "/" + two(yy);
        case 2: return two_blank(mm) + "/" + two(dd) + "/" + four(yyyy);
        case 3: return mon + " " + two_blank(dd) + "," + four(yyyy);
        case 4: {
            std::string s = std::string(kMonthLong[std::size_t(mm - 1)]) + " " + two_blank(dd) + ", " + four(yyyy);
            // The longest month gives 18 characters ("September 30, 1990"), so this only adds
            // blanks.
            s.resize(21, ' ');
            return s;
        }
        case 5: return two_blank(dd) + "/" + two(mm) + "/" + two(yy);
        case 6: return two_blank(dd) + "/" + two(mm) + "/" + four(yyyy);
        case 7: return two_blank(dd) + " " + mon + " " + two(yy);
        case 8: return two_blank(dd) + " " + mon + " " + four(yyyy);
        case 9: return two(yy) + "/" + two(mm) + "/" + two(dd);
        default: return four(yyyy) + "/" + two(mm) + "/" + two(dd);
    }
}

std::string format_time(std::int32_t hundredths, int picture) {
    if (picture < 1 || picture > 4) return {};
    if (hundredths < 0) hundredths = 0;
    const int seconds = int(hundredths / 100);
    // The hour wraps after a day: 8640000 hundredths, 24 hours, shows as hour 0.
    const int hh = seconds / 3600 % 24, mm = seconds / 60 % 60, ss = seconds % 60;
    switch (picture) {
        case 1: return two_blank(hh) + ":" + two(mm);
        case 2: return two_blank(hh) + two(mm);
        case 3: {
            // Hours 0 and 12 both show as 12: five past midnight is "12:05AM", and 13:05 is "
            // 1:05PM".
            const int h12 = hh % 12 == 0 ? 12 : hh % 12;
            return two_blank(h12) + ":" + two(mm) + (hh < 12 ? "AM" : "PM");
        }
        default: return two_blank(hh) + ":" + two(mm) + ":" + two(ss);
    }
}

std::string format(double value, std::string_view picture) {
    if (picture.size() < 3 || picture[0] != '@') return number_text(value);
    // Clearing bit 20h makes a lower-case letter upper case, so "@n5" reads as "@N5".
    const char kind = char(picture[1] & ~0x20);
    std::string_view rest = picture.substr(2);
    bool zero_fill = false;
    // A lone zero stays the width, so "@N0" gives an empty text; "@N07.2" sets zero_fill and
    // leaves a = 7, b = 2.
    if (kind == 'N' && rest.size() > 1 && rest[0] == '0') {
        zero_fill = true;
        rest.remove_prefix(1);
    }
    int a = 0, b = 0;
    bool dot = false;
    for (const char c : rest) {
        if (c == '.') {
            dot = true;
        } else if (c >= '0' && c <= '9') {
            (dot ? b : a) = (dot ? b : a) * 10 + (c - '0');
        } else {
            break;
        }
    }
    switch (kind) {
        case 'N': return format_number(value, a, b, zero_fill);
        case 'D': return format_date(std::int32_t(value), a);
        case 'T': return format_time(std::int32_t(value), a);
        default: return number_text(value);
    }
}

}  // namespace rt
