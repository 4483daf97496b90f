#pragma once
// The BIOS keyboard buffer, read and written in place in the BIOS data area.
// Head 0040:001A, tail 0040:001C, sixteen keystroke words at 001E-003D (ASCII low, scan high);
// empty when head = tail, so it holds at most 15 keystrokes. Programs rewrite all of it directly,
// so nothing here keeps a copy: every call reads the pointers and slots from memory.

#include <cstdint>
#include <optional>

#include "platform/pc/memory.h"

namespace pc {

class KeyBuffer {
public:
    explicit KeyBuffer(Memory& mem) : mem_(mem) {}

    static constexpr int kCapacity = 15;

    bool empty() const;
    int count() const;
    std::optional<std::uint16_t> peek() const;
    std::optional<std::uint16_t> take();
    // False when the buffer is full; the keystroke is then not stored.
    bool put(std::uint16_t keystroke);
    void clear();

private:
    // Head and tail as the BIOS would use them. Pointers that do not name a slot (a stray write)
    // would make the BIOS read outside its buffer; they are taken as an empty buffer and reset.
    std::uint16_t head() const;
    std::uint16_t tail() const;
    bool valid() const;
    void repair() const;

    Memory& mem_;
};

}  // namespace pc
