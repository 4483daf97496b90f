/*
 * Formats instance numbers as fixed-width text and supplies the status window's definition, built
 * once and shared by all callers.
 */
#include "framework/files/cfm_queues.h"

namespace fw {

std::string cfm::instance_text(double n) { return rt::pad_text(rt::number_text(n), 2); }

const rt::ScreenDef& CFM_STATUS_WINDOW() {
    static const rt::ScreenDef def{
        .rows = 1, .cols = 80, .row = 25, .col = 1, .colour = 0x07, .cleared = false, .help = {}, .border = 0, .items = {}};
    return def;
}

}  // namespace fw
