// DOS packed time stamps: time = hours << 11 | minutes << 5 | seconds / 2,
// date = (year - 1980) << 9 | month << 5 | day, in local time.

#include <ctime>

#include "platform/pc/dos/files.h"

namespace pc {

namespace {
constexpr int kEpochYear = 1980;
constexpr int kLastYear = 2107;
}  // namespace

// Out-of-range times are clamped, never refused. 2024-03-15 13:45:31 packs to date 586Fh and time
// 6DAFh; the odd second is lost.
std::uint32_t dos_stamp(std::filesystem::file_time_type t) {
    const auto sys = std::chrono::file_clock::to_sys(t);
    const std::time_t tt = std::chrono::system_clock::to_time_t(sys);
    std::tm tm{};
    if (!localtime_r(&tt, &tm) || tm.tm_year + 1900 < kEpochYear) return std::uint32_t(1 << 5 | 1) << 16;  // 1980-01-01
    // The year has seven bits, so 2107 (127) is the last that fits; 2108 would spill out of the
    // 16-bit date.
    if (tm.tm_year + 1900 > kLastYear) {
        tm = std::tm{};
        tm.tm_year = kLastYear - 1900;
        tm.tm_mon = 11;
        tm.tm_mday = 31;
        tm.tm_hour = 23;
        tm.tm_min = 59;
        tm.tm_sec = 58;
    }
    const auto time = std::uint32_t(tm.tm_hour << 11 | tm.tm_min << 5 | tm.tm_sec / 2);
    const auto date = std::uint32_t((tm.tm_year + 1900 - kEpochYear) << 9 | (tm.tm_mon + 1) << 5 | tm.tm_mday);
    return date << 16 | time;
}

std::optional<std::filesystem::file_time_type> host_time(std::uint16_t time, std::uint16_t date) {
    std::tm tm{};
    tm.tm_year = (date >> 9) + kEpochYear - 1900;
    tm.tm_mon = ((date >> 5) & 0x0F) - 1;
    tm.tm_mday = date & 0x1F;
    tm.tm_hour = time >> 11;
    tm.tm_min = (time >> 5) & 0x3F;
    tm.tm_sec = (time & 0x1F) * 2;
    // Lets mktime work out whether daylight saving time applies on that date.
    tm.tm_isdst = -1;
    // The packed fields can hold values no clock shows, such as month 0 or 15, minute 63 or second
    // 62.
    if (tm.tm_mon < 0 || tm.tm_mon > 11 || tm.tm_mday < 1 || tm.tm_hour > 23 || tm.tm_min > 59 || tm.tm_sec > 59)
        return std::nullopt;
    // mktime rewrites tm to a real date, so the requested day is kept for comparison.
    const std::tm asked = tm;
    const std::time_t tt = std::mktime(&tm);
    if (tt == -1 || tm.tm_mday != asked.tm_mday) return std::nullopt;  // 31 February and the like
    return std::chrono::file_clock::from_sys(std::chrono::system_clock::from_time_t(tt));
}

}  // namespace pc
