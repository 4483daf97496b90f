#pragma once
// The machine's one clock: real time in a window, virtual time in the headless host.
// Everything that counts time (time of day, the BIOS tick count, beeps, pauses) reads it.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace pc {

using Micros = std::chrono::microseconds;

struct CivilTime {
    int year = 1993, month = 3, day = 15;
    int hour = 9, minute = 0, second = 0, hundredths = 0;
    friend bool operator==(const CivilTime&, const CivilTime&) = default;
};

// Days since 1800-12-28 (the run time's day numbering, so that day mod 7 = 0 is a Sunday).
std::int32_t day_number(int year, int month, int day);
CivilTime civil_from_day_number(std::int32_t day);
int day_of_week(int year, int month, int day);  // 0 Sunday .. 6 Saturday
// "HH:MM[:SS]" or "YYYY-MM-DD[THH:MM[:SS]]"; nullopt when malformed.
std::optional<CivilTime> parse_civil_time(const std::string& text);
CivilTime host_local_time();

class Clock {
public:
    Clock(bool virtual_time, CivilTime start);

    bool is_virtual() const { return virtual_; }
    // Time since the machine started.
    Micros now() const;
    // Moves virtual time on; real time moves by itself.
    void advance(Micros d);

    CivilTime wall() const;                      // date and time of day now
    std::uint32_t ticks_since_midnight() const;  // BIOS ticks, 1573040 a day (about 18.2 a second)
    std::int64_t days_elapsed() const;           // midnights passed since the start
    // The machine time of the first BIOS tick at or after machine time `t`.
    Micros tick_at_or_after(Micros t) const;

    static constexpr std::uint32_t kTicksPerDay = 0x1800B0;

private:
    std::int64_t start_us_of_day_;  // time of day at start, in microseconds
    std::int32_t start_day_;        // day number at start
    bool virtual_;
    Micros virtual_now_{0};
    std::chrono::steady_clock::time_point real_start_;
};

}  // namespace pc
