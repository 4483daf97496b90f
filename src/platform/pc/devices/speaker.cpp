/*
 * Logs each tone with its start time, dropping the oldest entry when full, and hands it to the
 * host; beep then sleeps.
 */
#include "platform/pc/devices/speaker.h"

namespace pc {

void Speaker::tone(unsigned hz, Micros duration) {
    if (duration.count() < 0) duration = Micros{0};
    const Micros now = m_.clock().now();
    if (log_.size() == kLogSize) log_.pop_front();
    log_.push_back({now, hz, duration});
    m_.host().beep(hz, duration, now);
}

void Speaker::beep(unsigned hz, Micros duration) {
    tone(hz, duration);
    if (duration.count() > 0) m_.sleep(duration);
}

}  // namespace pc
