// INT 1Ah, the time-of-day BIOS:
//   AH=00h read the tick count: CX:DX = count, AL = midnight flag, which the read clears.
//   AH=01h set the tick count from CX:DX and clear the flag.
//   AH=02h real-time clock time: CH hours, CL minutes, DH seconds (BCD), DL 0 (no daylight saving).
//   AH=04h real-time clock date: CH century, CL year, DH month, DL day (BCD).
// The real-time clock reads the machine clock; its set functions (03h, 05h) are not fitted.

#include "platform/pc/devices/timer.h"

#include "platform/pc/bda.h"

namespace pc {

namespace {
constexpr std::uint8_t kVector = 0x1A;
constexpr std::uint8_t kReadCount = 0x00;
constexpr std::uint8_t kSetCount = 0x01;
constexpr std::uint8_t kReadRtcTime = 0x02;
constexpr std::uint8_t kReadRtcDate = 0x04;
}  // namespace

std::uint8_t to_bcd(int v) { return std::uint8_t(((v / 10 % 10) << 4) | (v % 10)); }
int from_bcd(std::uint8_t v) { return (v >> 4) * 10 + (v & 0x0F); }

Timer::Timer(Machine& m) : m_(m), seen_ticks_(clock_ticks()) {
    m_.set_handler(kVector, [this](Regs& r) { int1a(r); });
}

std::int64_t Timer::clock_ticks() const {
    return m_.clock().days_elapsed() * Clock::kTicksPerDay + m_.clock().ticks_since_midnight();
}

void Timer::update() {
    const std::int64_t now = clock_ticks();
    const std::int64_t passed = now - seen_ticks_;
    if (passed <= 0) return;
    seen_ticks_ = now;
    Memory& mem = m_.mem();
    std::int64_t count = std::int64_t(mem.read32(bda::at(bda::kTimerCount))) + passed;
    if (count >= Clock::kTicksPerDay) {
        count %= Clock::kTicksPerDay;
        mem.write8(bda::at(bda::kTimerOverflow), 1);
    }
    mem.write32(bda::at(bda::kTimerCount), std::uint32_t(count));
}

void Timer::int1a(Regs& r) {
    Memory& mem = m_.mem();
    switch (r.ax.h()) {
        case kReadCount: {
            update();
            const std::uint32_t count = mem.read32(bda::at(bda::kTimerCount));
            r.cx.x = std::uint16_t(count >> 16);
            r.dx.x = std::uint16_t(count);
            r.ax.set_l(mem.read8(bda::at(bda::kTimerOverflow)));
            mem.write8(bda::at(bda::kTimerOverflow), 0);
            break;
        }
        case kSetCount:
            update();
            mem.write32(bda::at(bda::kTimerCount), (std::uint32_t(r.cx.x) << 16) | r.dx.x);
            mem.write8(bda::at(bda::kTimerOverflow), 0);
            break;
        case kReadRtcTime: {
            const CivilTime t = m_.clock().wall();
            r.cx.set_h(to_bcd(t.hour));
            r.cx.set_l(to_bcd(t.minute));
            r.dx.set_h(to_bcd(t.second));
            r.dx.set_l(0);
            r.set_carry(false);
            break;
        }
        case kReadRtcDate: {
            const CivilTime t = m_.clock().wall();
            r.cx.set_h(to_bcd(t.year / 100));
            r.cx.set_l(to_bcd(t.year % 100));
            r.dx.set_h(to_bcd(t.month));
            r.dx.set_l(to_bcd(t.day));
            r.set_carry(false);
            break;
        }
        default:
            break;
    }
}

}  // namespace pc
