/*
 * Runs a ring of two-byte slots through the head and tail words in BIOS memory: put writes at the
 * tail, take reads at the head, and both step with next after the pointers have been checked.
 */
#include "platform/pc/keyboard/buffer.h"

#include "platform/pc/bda.h"

namespace pc {

namespace {
bool names_a_slot(std::uint16_t p) { return p >= bda::kKbdBuffer && p < bda::kKbdBufferEnd && p % 2 == 0; }
std::uint16_t next(std::uint16_t p) {
    // From the last slot, 003Ch, the step gives 003Eh, which wraps to 001Eh.
    p = std::uint16_t(p + 2);
    return p >= bda::kKbdBufferEnd ? bda::kKbdBuffer : p;
}
}  // namespace

bool KeyBuffer::valid() const {
    return names_a_slot(mem_.read16(bda::at(bda::kKbdHead))) && names_a_slot(mem_.read16(bda::at(bda::kKbdTail)));
}

void KeyBuffer::repair() const {
    // One bad pointer resets both, so keystrokes still waiting are dropped.
    if (valid()) return;
    mem_.write16(bda::at(bda::kKbdHead), bda::kKbdBuffer);
    mem_.write16(bda::at(bda::kKbdTail), bda::kKbdBuffer);
}

std::uint16_t KeyBuffer::head() const {
    repair();
    return mem_.read16(bda::at(bda::kKbdHead));
}

std::uint16_t KeyBuffer::tail() const {
    repair();
    return mem_.read16(bda::at(bda::kKbdTail));
}

bool KeyBuffer::empty() const { return head() == tail(); }

int KeyBuffer::count() const {
    const int h = head(), t = tail();
    const int slots = (bda::kKbdBufferEnd - bda::kKbdBuffer) / 2;
    // Adding slots keeps a wrapped difference positive: head 3Ch and tail 20h give -14 + 16 = 2.
    return ((t - h) / 2 + slots) % slots;
}

std::optional<std::uint16_t> KeyBuffer::peek() const {
    if (empty()) return std::nullopt;
    return mem_.read16(bda::at(head()));
}

std::optional<std::uint16_t> KeyBuffer::take() {
    auto k = peek();
    if (k) mem_.write16(bda::at(bda::kKbdHead), next(head()));
    return k;
}

bool KeyBuffer::put(std::uint16_t keystroke) {
    const std::uint16_t t = tail();
    const std::uint16_t after = next(t);
    // Filling the last free slot would make tail equal head, which reads as empty.
    if (after == head()) return false;
    mem_.write16(bda::at(t), keystroke);
    mem_.write16(bda::at(bda::kKbdTail), after);
    return true;
}

void KeyBuffer::clear() {
    mem_.write16(bda::at(bda::kKbdHead), bda::kKbdBuffer);
    mem_.write16(bda::at(bda::kKbdTail), bda::kKbdBuffer);
}

}  // namespace pc
