// Keys: reading the BIOS keyboard through INT 16h, translation to the run time's key numbering,
// the alias table, the key waits of ACCEPT and ASK with the idle procedure, KEYBOARD() and BEEP.
//
// Keys come only from the BIOS buffer at 0040:001E, which the system's own modules rewrite directly.
// The shift-state codes (Shift-Esc 273 .. Ctrl-Space 290) are made from the shift flags that INT 16h
// 02h reports when the key is read, and only while no further key waits.

#include <algorithm>
#include <chrono>

#include "platform/pc/bda.h"
#include "platform/pc/devices/speaker.h"
#include "platform/rt/errors.h"
#include "platform/rt/functions.h"
#include "platform/rt/keys_table.h"
#include "platform/rt/runtime.h"

namespace rt {

namespace {
constexpr std::uint8_t kIntKeyboard = 0x16;
constexpr std::uint8_t kReadKey = 0x10, kPeekKey = 0x11, kShiftFlags = 0x02;
constexpr pc::Micros kKeyPoll{10'000};
// A real-time wait with nothing due but input looks again this seldom.
constexpr pc::Micros kNothingDue{60'000'000};

// A BIOS timer tick: 65536 / 1193182 seconds.
pc::Micros ticks(std::int64_t n) { return pc::Micros(n * 65536 * 1'000'000 / 1'193'182); }

// Clears the in-idle mark however the idle procedure ends.
class IdleGuard {
public:
    explicit IdleGuard(bool& flag) : flag_(flag) { flag_ = true; }
    ~IdleGuard() { flag_ = false; }
    IdleGuard(const IdleGuard&) = delete;
    IdleGuard& operator=(const IdleGuard&) = delete;

private:
    bool& flag_;
};
}  // namespace

SHORT Runtime::translate(std::uint16_t keystroke, std::uint8_t shift, bool more) {
    const auto ascii = std::uint8_t(keystroke);
    const bool ctrl = shift & pc::bda::shift::ctrl;
    const bool alt = shift & pc::bda::shift::alt;
    const bool shifted = shift & (pc::bda::shift::left_shift | pc::bda::shift::right_shift);
    if ((keystroke >> 8) == 0) return ascii;
    const int found = key_table_lookup(keystroke);
    if (found < 0) return (ctrl || alt) ? SHORT(0) : SHORT(ascii);
    auto code = SHORT(found);
    if (more) return code;
    switch (code) {
        case 256: return ctrl ? SHORT(279) : shifted ? SHORT(273) : code;
        case 257: return shifted ? SHORT(274) : code;
        case 258: return shifted ? SHORT(275) : code;
        case 264: return shifted ? SHORT(277) : code;
        case 267: return shifted ? SHORT(278) : code;
        case 32: return ctrl ? SHORT(290) : shifted ? SHORT(289) : code;
        default: return code;
    }
}

void Runtime::alias(int k, int to) {
    const auto from = SHORT(k);
    auto it = std::find_if(aliases_.begin(), aliases_.end(), [&](const auto& p) { return p.first == from; });
    if (k == to) {
        if (it != aliases_.end()) aliases_.erase(it);
    } else if (it != aliases_.end()) {
        it->second = SHORT(to);
    } else {
        aliases_.emplace_back(from, SHORT(to));
    }
}

SHORT Runtime::apply_alias(SHORT code) const {
    for (const auto& [from, to] : aliases_)
        if (from == code) return to;
    return code;
}

std::optional<std::uint16_t> Runtime::bios_peek() {
    pc::Regs r;
    r.ax.set_h(kPeekKey);
    m_.interrupt(kIntKeyboard, r);
    if (r.zero()) return std::nullopt;
    return r.ax.x;
}

std::uint16_t Runtime::bios_read() {
    pc::Regs r;
    r.ax.set_h(kReadKey);
    m_.interrupt(kIntKeyboard, r);
    return r.ax.x;
}

std::uint8_t Runtime::bios_shift() {
    pc::Regs r;
    r.ax.set_h(kShiftFlags);
    m_.interrupt(kIntKeyboard, r);
    return r.ax.l();
}

bool Runtime::bios_more_waiting() {
    // Whether a second keystroke stands behind the first, straight from the buffer's head and tail.
    const auto& mem = m_.mem();
    const std::uint16_t head = mem.read16(pc::bda::at(pc::bda::kKbdHead));
    const std::uint16_t tail = mem.read16(pc::bda::at(pc::bda::kKbdTail));
    const int size = pc::bda::kKbdBufferEnd - pc::bda::kKbdBuffer;
    const int used = ((tail - head) % size + size) % size;
    return used > 2;
}

void Runtime::call_idle() {
    if (!idle_ || in_idle_) return;
    const pc::Micros now = m_.clock().now();
    if (idle_interval_ > 0 && now - idle_last_ < std::chrono::seconds(idle_interval_)) return;
    idle_last_ = now;
    IdleGuard guard(in_idle_);
    idle_();
}

// Virtual time keeps its 10 ms polls, so that every run goes as it always has. In real time only
// input and the idle procedure's own time can end a key wait, and the host wakes for input at
// once: the wait sleeps until the idle procedure's next call falls due (at the next timer tick
// when that is not known), and without an idle procedure until input comes.
pc::Micros Runtime::key_poll_wait(bool program_wait) {
    if (m_.clock().is_virtual()) return kKeyPoll;
    if (!program_wait || !idle_) return kNothingDue;
    pc::Micros wait = kKeyPoll;
    if (idle_interval_ > 0) wait = std::max(wait, idle_last_ + std::chrono::seconds(idle_interval_) - m_.clock().now());
    if (idle_due_)
        if (const auto hundredths = idle_due_(clock_reading(m_)))
            wait = std::max(wait, pc::Micros(std::int64_t(*hundredths) * 10'000));
    return std::min(wait, kNothingDue);
}

SHORT Runtime::wait_key(bool program_wait) {
    for (;;) {
        check_events();
        if (bios_peek()) {
            const std::uint8_t shift = bios_shift();
            const std::uint16_t keystroke = bios_read();
            const SHORT code = translate(keystroke, shift, bios_peek().has_value());
            if (code == 0) continue;  // dropped
            return program_wait ? apply_alias(code) : code;
        }
        if (program_wait) {
            call_idle();
            if (bios_peek()) continue;  // the key the idle call left is read at once
        }
        m_.poll(key_poll_wait(program_wait));
    }
}

// The run time's own boxes take the keys as typed: the program's aliases do not reach them, so that
// an aliased Esc or Enter still leaves the stop box.
SHORT Runtime::wait_box_key() { return wait_key(false); }

int Runtime::keyboard() {
    check_events();
    m_.poll();
    while (auto k = bios_peek()) {
        const SHORT code = translate(*k, bios_shift(), bios_more_waiting());
        if (code != 0) return apply_alias(code);
        bios_read();  // a keystroke without a code never reaches the program
    }
    return 0;
}

void Runtime::beep() { beep(800, 20); }

void Runtime::beep(int hz, int hundredths) {
    if (hundredths < 0) hundredths = 0;
    std::int64_t n = 0;
    if (hz > 0) {
        n = std::max<std::int64_t>(1, (std::int64_t(hundredths) * 10 + 27) / 55);
    } else {
        n = std::int64_t(hundredths) * 10 / 55;
    }
    m_.speaker().beep(hz > 0 ? unsigned(hz) : 0u, ticks(n));
    check_events();
}

}  // namespace rt
