/*
 * Gives a new context pointer limits that cover the 25 by 80 screen, and reads and writes such
 * limits inside the context's bytes.
 */
#include "framework/core/globals.h"

#include <cstring>

namespace fw {

ProcContext::ProcContext() {
    set_LIMIT(proc_context::LIMIT_TOP, 1);
    set_LIMIT(proc_context::LIMIT_LEFT, 1);
    set_LIMIT(proc_context::LIMIT_BOTTOM, 25);
    set_LIMIT(proc_context::LIMIT_RIGHT, 80);
}

SHORT ProcContext::LIMIT(proc_context::Field f) const {
    SHORT v;
    // The limits start at odd offsets (53, 55, 57, 59), so they are copied as bytes, not read
    // through a SHORT pointer.
    std::memcpy(&v, group.bytes().data() + proc_context::kLayout[f].offset, 2);
    return v;
}

void ProcContext::set_LIMIT(proc_context::Field f, SHORT v) {
    std::memcpy(group.bytes().data() + proc_context::kLayout[f].offset, &v, 2);
}

}  // namespace fw
