/*
 * Delivers key codes by three routes: bytes sent through PUTKBD, a direct change of the current
 * key code, or an entry in the key queue. PRESS chooses between the first and the last, falling
 * back on STUFF. The queue functions share one entry buffer, which has to be filled before each
 * add. They also keep KEY_QUEUE_COUNT in step with the entries, because VTM_IDLE tests the count,
 * not the queue, before it takes the head.
 */
#include "framework/core/keys.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/core/vtm.h"

namespace fw {

namespace {

constexpr rt::FieldDef kEntry[] = {{"KEY_QUEUE_CODE", rt::Kind::short_, 0, 2}};

// The keystroke PRESS writes for a code without a printable character: the scan byte of an extended
// keystroke (ASCII 00h), or nothing when the code has to be queued.
std::optional<std::uint8_t> extended_scan(int code) {
    // Indexed by letter, because scan codes follow the keyboard rows and not the alphabet: 1089
    // gives index 0 and 1Eh, 1114 gives index 25 and 2Ch.
    static constexpr std::uint8_t kLetterScan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                                     0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                                     0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
    if (code == 1072) return 0x81;                                    // Alt-0
    if (code >= 1073 && code <= 1081) return std::uint8_t(code - 953);  // Alt-1..Alt-9: 78h..80h
    if (code == 1069) return 0x82;                                    // Alt--
    if (code == 1085) return 0x83;                                    // Alt-=
    if (code >= 1089 && code <= 1114) return kLetterScan[code - 1089];  // Alt-A..Alt-Z
    if (code >= 2049 && code <= 2058) return std::uint8_t(code - 1990);  // F1..F10: 3Bh..44h
    switch (code) {
        case 261: return 0x47;  // Home
        case 262: return 0x48;  // Up
        case 263: return 0x49;  // PgUp
        case 269: return 0x50;  // Down
        case 270: return 0x51;  // PgDn
        case 271: return 0x52;  // Ins
        case 272: return 0x53;  // Del
        case 276: return 0x0F;  // Shift-Tab
        default: return std::nullopt;
    }
}

}  // namespace

KeyQueue::KeyQueue(rt::Runtime& rt) : KEY_QUEUE(rt, 2, kEntry) {}

rt::SHORT KeyQueue::KEY_QUEUE_CODE() const {
    return rt::SHORT(const_cast<rt::Record&>(KEY_QUEUE.buffer()).field(0).number());
}
void KeyQueue::set_KEY_QUEUE_CODE(rt::SHORT code) { KEY_QUEUE.buffer().field(0).assign(double(code)); }

// Each get overwrites the entry buffer that STUFF and the idle procedure also use, so its bytes
// are copied out first and put back afterwards. Queue positions count from 1.
std::vector<rt::SHORT> KeyQueue::entries() {
    std::vector<rt::SHORT> out;
    const auto keep = KEY_QUEUE.buffer().bytes();
    const std::vector<std::uint8_t> saved(keep.begin(), keep.end());
    for (std::int32_t i = 1; i <= KEY_QUEUE.records(); ++i) {
        KEY_QUEUE.get(i);
        out.push_back(KEY_QUEUE_CODE());
    }
    std::copy(saved.begin(), saved.end(), KEY_QUEUE.buffer().bytes().begin());
    return out;
}

void PRESS(Vtm& vtm, rt::SHORT code) {
    if (code >= 32 && code <= 126) {
        // The braces build a two-character string, so the NUL is part of the data: code 65 goes
        // out as 41h 00h.
        vtm.modules.call("PUTKBD", {std::string{char(code), '\0'}});
        return;
    }
    if (const auto scan = extended_scan(code)) {
        // F2 goes out as 00h 3Ch 00h, since 2050 - 1990 = 60.
        vtm.modules.call("PUTKBD", {std::string{'\0', char(*scan), '\0'}});
        return;
    }
    // A code with neither form, such as 257 for Enter, waits in the queue for the idle procedure.
    STUFF(vtm, code);
}

void SETKCD(Vtm& vtm, rt::SHORT code) { vtm.modules.call("SETKCD", {int(code)}); }

// Mode 0, the default, appends; mode 1 puts the entry at the head; mode 2 empties the queue and
// starts it afresh; another mode changes nothing. Code 0 in mode 2 leaves the queue empty, while
// modes 0 and 1 queue it like any other code.
void STUFF(Vtm& vtm, double code, std::optional<int> mode) {
    KeyQueue& q = vtm.keys;
    const int m = mode.value_or(0);
    const auto value = rt::number_as<rt::SHORT>(code);
    switch (m) {
        case 0:
        case 1:
            q.set_KEY_QUEUE_CODE(value);
            ++q.KEY_QUEUE_COUNT;
            if (m == 0)
                q.KEY_QUEUE.add();
            else
                q.KEY_QUEUE.add(1);
            break;
        case 2:
            q.KEY_QUEUE.free();
            q.KEY_QUEUE_COUNT = 0;
            if (value != 0) {
                q.set_KEY_QUEUE_CODE(value);
                q.KEY_QUEUE.add();
                q.KEY_QUEUE_COUNT = 1;
            }
            break;
        default: break;
    }
}

// A pause follows each character, the last one too: "AB" with delay 5 becomes 65, 8005, 66, 8005.
// Delay -5 gives -8005, which beeps first; a delay of 0 or none adds no pauses.
void STUFFSTR(Vtm& vtm, std::string_view text, std::optional<int> mode, std::optional<int> delay) {
    KeyQueue& q = vtm.keys;
    const int m = mode.value_or(0);
    if (m < 0 || m > 2) return;
    std::optional<rt::SHORT> pause;
    if (delay && *delay != 0) {
        // Beyond 999 tenths the entry is no pause; held within the SHORT range so that it cannot
        // wrap round into one.
        const long entry = std::min(long(KeyQueue::kPause) + std::labs(long(*delay)), 32767L);
        pause = rt::SHORT(*delay < 0 ? -entry : entry);
    }
    std::vector<rt::SHORT> seq;
    // Unsigned, so that characters from 128 up stay positive: E4h is queued as 228, not -28.
    for (unsigned char c : rt::clip(text)) {
        seq.push_back(rt::SHORT(c));
        if (pause) seq.push_back(*pause);
    }
    if (m == 2) {
        q.KEY_QUEUE.free();
        q.KEY_QUEUE_COUNT = 0;
    }
    std::int32_t at = 1;
    for (rt::SHORT e : seq) {
        q.set_KEY_QUEUE_CODE(e);
        ++q.KEY_QUEUE_COUNT;
        if (m == 1)
            q.KEY_QUEUE.add(at++);  // ahead of everything queued before, in text order
        else
            q.KEY_QUEUE.add();
    }
}

}  // namespace fw
