/*
 * Keeps the machine's time as microseconds since its start, counted either by the steady clock or
 * by explicit advances, and derives date, time of day and timer ticks from it. The start is stored
 * as a day number plus microseconds into that day; adding the elapsed time and dividing by the
 * length of a day gives the days passed and the time within the day. Dates go through day numbers
 * in both directions, which also serves to check dates read from text.
 */
#include "platform/pc/clock.h"

#include <cstdio>
#include <ctime>

namespace pc {

namespace {

// Days from 1970-01-01 for a proleptic Gregorian date (Howard Hinnant's algorithm).
std::int64_t days_from_civil(int y, int m, int d) {
    // January and February count as the end of the year before, so a leap day is the last day of
    // its year.
    y -= m <= 2;
    // Division truncates toward zero; the shift by 399 makes it round down for negative years, so
    // yoe stays in 0 to 399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = std::int64_t(y - era * 400);
    // Days since 1 March: April gives (153 * 1 + 2) / 5 = 31 and May (153 * 2 + 2) / 5 = 61.
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // Moves the zero from 0000-03-01 to 1970-01-01.
    return era * 146097 + doe - 719468;
}

// The inverse of days_from_civil, with the same 400-year eras of 146097 days and years that begin
// in March.
void civil_from_days(std::int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // Takes out the leap days gathered so far, so that dividing by 365 gives the right year even
    // on the last day of a leap year.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    d = int(doy - (153 * mp + 2) / 5 + 1);
    m = int(mp < 10 ? mp + 3 : mp - 9);
    // January and February go back to the calendar year they belong to.
    y = int(yoe + era * 400 + (m <= 2));
}

// Day 0 is a Sunday, which lets day_of_week work from the remainder alone.
const std::int64_t kEpoch = days_from_civil(1800, 12, 28);
constexpr std::int64_t kUsPerDay = 86'400'000'000LL;

}  // namespace

std::int32_t day_number(int year, int month, int day) {
    return std::int32_t(days_from_civil(year, month, day) - kEpoch);
}

// Gives midnight of that day; wall() fills in the time afterwards.
CivilTime civil_from_day_number(std::int32_t day) {
    CivilTime t;
    civil_from_days(day + kEpoch, t.year, t.month, t.day);
    t.hour = t.minute = t.second = t.hundredths = 0;
    return t;
}

// 0 is Sunday. The second remainder is for days before the epoch: day -1 gives -1, then 6, a
// Saturday.
int day_of_week(int year, int month, int day) {
    return int(((day_number(year, month, day) % 7) + 7) % 7);
}

// Accepts HH:MM or YYYY-MM-DD, or the date followed by T or a space and the time; seconds are
// optional. A time alone leaves the date at CivilTime's defaults.
std::optional<CivilTime> parse_civil_time(const std::string& text) {
    CivilTime t;
    int n = 0;
    auto valid_time = [&] {
        return t.hour >= 0 && t.hour < 24 && t.minute >= 0 && t.minute < 60 && t.second >= 0 && t.second < 60;
    };
    // Optional ":SS" from `from` to the end of the text, and nothing after it.
    auto seconds_to_end = [&](int from) {
        if (size_t(from) == text.size()) return true;
        int rest = 0;
        return std::sscanf(text.c_str() + from, ":%d%n", &t.second, &rest) == 1 && size_t(from + rest) == text.size();
    };
    if (std::sscanf(text.c_str(), "%d:%d%n", &t.hour, &t.minute, &n) == 2 && text.find('-') == std::string::npos) {
        if (!seconds_to_end(n)) return std::nullopt;
        // sscanf skips blanks and takes signs, so the characters are checked separately.
        if (text.find_first_not_of("0123456789:") != std::string::npos || !valid_time()) return std::nullopt;
        return t;
    }
    // The first attempt has already read a date's year into t.hour, which would fail valid_time()
    // for a date without a time.
    t.hour = t.minute = t.second = 0;
    char sep = 0;
    int consumed = 0;
    // %n is not counted in the result: 3 means a date alone, 6 a date, separator, hour and minute.
    int got = std::sscanf(text.c_str(), "%d-%d-%d%n%c%d:%d%n", &t.year, &t.month, &t.day, &consumed, &sep, &t.hour,
                          &t.minute, &n);
    if (got < 3) return std::nullopt;
    if (got == 3 && size_t(consumed) != text.size()) return std::nullopt;
    if (got > 3) {
        if (sep != 'T' && sep != ' ') return std::nullopt;
        if (got < 6) return std::nullopt;
        if (!seconds_to_end(n)) return std::nullopt;
    }
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 || t.year < 1980 || t.year > 2099 || !valid_time())
        return std::nullopt;
    // 2023-02-30 comes back as 2 March, so the changed month gives it away.
    CivilTime check = civil_from_day_number(day_number(t.year, t.month, t.day));
    if (check.month != t.month) return std::nullopt;  // 31st of a short month
    return t;
}

CivilTime host_local_time() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    CivilTime t;
    t.year = tm.tm_year + 1900;
    t.month = tm.tm_mon + 1;
    t.day = tm.tm_mday;
    t.hour = tm.tm_hour;
    t.minute = tm.tm_min;
    t.second = tm.tm_sec;
    t.hundredths = 0;
    return t;
}

Clock::Clock(bool virtual_time, CivilTime start)
    : start_us_of_day_((std::int64_t(start.hour) * 3600 + start.minute * 60 + start.second) * 1'000'000LL +
                       std::int64_t(start.hundredths) * 10'000),
      start_day_(day_number(start.year, start.month, start.day)),
      virtual_(virtual_time),
      real_start_(std::chrono::steady_clock::now()) {}

Micros Clock::now() const {
    if (virtual_) return virtual_now_;
    return std::chrono::duration_cast<Micros>(std::chrono::steady_clock::now() - real_start_);
}

// Does nothing on a real-time clock, and a virtual one never runs backwards.
void Clock::advance(Micros d) {
    if (virtual_ && d.count() > 0) virtual_now_ += d;
}

// Runs over midnight into the next date: a start at 23:59:59 plus two seconds gives 00:00:01 a day
// later.
CivilTime Clock::wall() const {
    const std::int64_t us = start_us_of_day_ + now().count();
    CivilTime t = civil_from_day_number(std::int32_t(start_day_ + us / kUsPerDay));
    std::int64_t of_day = us % kUsPerDay;
    t.hour = int(of_day / 3'600'000'000LL);
    of_day %= 3'600'000'000LL;
    t.minute = int(of_day / 60'000'000LL);
    of_day %= 60'000'000LL;
    t.second = int(of_day / 1'000'000LL);
    t.hundredths = int((of_day % 1'000'000LL) / 10'000);
    return t;
}

std::uint32_t Clock::ticks_since_midnight() const {
    const std::int64_t of_day = (start_us_of_day_ + now().count()) % kUsPerDay;
    // Rounds down, so the count stays below kTicksPerDay and starts again from 0 at midnight.
    return std::uint32_t(of_day * std::int64_t(kTicksPerDay) / kUsPerDay);
}

// Both t and the result count from the machine's start; a t that is already on a tick comes back
// unchanged.
Micros Clock::tick_at_or_after(Micros t) const {
    // Within its day, so that the products stay in range however long the machine runs.
    const std::int64_t us = start_us_of_day_ + t.count();
    const std::int64_t day = us / kUsPerDay, of_day = us % kUsPerDay;
    // Tick k falls at the first microsecond at or after k days / kTicksPerDay: the least k whose
    // microsecond is not before `of_day`.
    const std::int64_t tick = of_day == 0 ? 0 : (of_day - 1) * kTicksPerDay / kUsPerDay + 1;
    // Rounds up to a whole microsecond. A tick equal to kTicksPerDay gives kUsPerDay, the next
    // midnight.
    const std::int64_t at = (tick * kUsPerDay + kTicksPerDay - 1) / kTicksPerDay;
    return Micros(day * kUsPerDay + at - start_us_of_day_);
}

// Counts midnights passed, not spans of 24 hours: a start at 23:00 gives 1 after one hour.
std::int64_t Clock::days_elapsed() const { return (start_us_of_day_ + now().count()) / kUsPerDay; }

}  // namespace pc
