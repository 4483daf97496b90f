/*
 * Builds text results by position and length, and gets the time, date and free memory by issuing
 * DOS calls (INT 21h) on the emulated machine and reading the registers they leave. The text
 * functions keep no state and answer a count or start they cannot use with an empty text or 0, not
 * an error. clock polls the host once before it takes its value from clock_reading, which does not
 * poll.
 */
#include "platform/rt/functions.h"

#include <algorithm>

#include "platform/pc/devices/random.h"

namespace rt {

std::string center(std::string_view text, int n) {
    if (n <= 0) return {};
    const auto first = text.find_first_not_of(' ');
    std::string_view core = first == std::string_view::npos ? std::string_view{} : text.substr(first);
    core = clip(core);
    const auto width = std::size_t(n);
    if (core.size() >= width) return std::string(core.substr(0, width));
    // An odd blank goes to the right: "ABC" in 8 gets two on the left and three on the right.
    std::string out((width - core.size()) / 2, ' ');
    out += core;
    out.resize(width, ' ');
    return out;
}

std::string all(std::string_view text, int n) {
    if (n <= 0) return {};
    if (text.empty()) return std::string(std::size_t(n), ' ');
    std::string out;
    out.reserve(std::size_t(n));
    while (out.size() < std::size_t(n)) out += text;
    out.resize(std::size_t(n));
    return out;
}

std::string sub(std::string_view text, int start, int length) {
    const int size = int(text.size());
    // -1 is the last character: in a text of 5, -2 becomes position 4.
    if (start < 0) start = size + start + 1;
    if (start < 1 || start > size || length <= 0) return {};
    return std::string(text.substr(std::size_t(start - 1), std::size_t(length)));
}

int val(std::string_view text) { return text.empty() ? 0 : std::uint8_t(text[0]); }

std::string upper(std::string_view text) {
    std::string out(text);
    for (auto& c : out) c = upper(c);
    return out;
}

int instring(std::string_view s, std::string_view text, int step, int start) {
    if (s.empty() || step <= 0 || start < 1) return 0;
    int tries = 0;
    // `at` counts from 0, the result in tries: with start 1 and step 3, a match at offset 6 is try
    // 3.
    for (std::size_t at = std::size_t(start - 1); at + s.size() <= text.size(); at += std::size_t(step)) {
        ++tries;
        if (text.compare(at, s.size(), s) == 0) return tries;
    }
    return 0;
}

void peek(const pc::Machine& m, std::uint32_t address, VarRef into) {
    for (std::size_t i = 0; i < into.size; ++i) into.data[i] = m.mem().read8(std::uint32_t(address + i));
}

std::int32_t clock(pc::Machine& m) {
    // Reading the clock is where a program that waits on it spins: let the host in, so that input
    // arrives and virtual time moves on.
    m.poll();
    return clock_reading(m);
}

std::int32_t clock_reading(pc::Machine& m) {
    pc::Regs r;
    r.ax.x = 0x2C00;
    m.interrupt(0x21, r);
    return ((r.cx.h() * 60 + r.cx.l()) * 60 + r.dx.h()) * 100 + r.dx.l();
}

std::int32_t today(pc::Machine& m) {
    pc::Regs r;
    r.ax.x = 0x2A00;
    m.interrupt(0x21, r);
    return pc::day_number(r.cx.x, r.dx.h(), r.dx.l());
}

std::int32_t random(pc::Machine& m, std::int32_t low, std::int32_t high) {
    return m.random().uniform(low, high);
}

std::int32_t memory(pc::Machine& m, int) {
    pc::Regs r;
    r.ax.x = 0x4800;
    // Asks for more than DOS can normally give, so that the call fails and leaves the largest free
    // block in BX, in paragraphs of 16 bytes.
    r.bx.x = 0xFFFF;
    m.interrupt(0x21, r);
    if (!r.carry()) {
        // DOS gave the whole megabyte: hand it back, then report it.
        pc::Regs f;
        f.ax.x = 0x4900;
        f.es = r.ax.x;
        m.interrupt(0x21, f);
        return 0xFFFF * 16;
    }
    return std::int32_t(r.bx.x) * 16;
}

}  // namespace rt
