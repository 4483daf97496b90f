#include "platform/host/host.h"

#include <cmath>
#include <cstdio>
#include <ostream>

namespace host {

namespace {
// BIOS timer ticks in a duration: 1193182 / 65536 a second.
double ticks_in(Micros d) { return double(d.count()) * 1'193'182.0 / (65'536.0 * 1'000'000.0); }
}  // namespace

void Host::beep(unsigned hz, Micros duration, Micros now) {
    if (beep_log_) {
        // "12.345 800 4": seconds of machine time, Hz (0 for a pause), ticks; a part tick in hundredths.
        const double ticks = std::round(ticks_in(duration) * 100) / 100;
        const int places = ticks == std::floor(ticks) ? 0 : 2;
        char line[64];
        std::snprintf(line, sizeof line, "%lld.%03lld %u %.*f\n", static_cast<long long>(now.count() / 1'000'000),
                      static_cast<long long>(now.count() / 1000 % 1000), hz, places, ticks);
        *beep_log_ << line << std::flush;
    }
    play(hz, duration, now);
}

}  // namespace host
