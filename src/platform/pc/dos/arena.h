#pragma once
// Conventional memory as DOS hands it out: a chain of memory control blocks (MCBs) in emulated
// memory. Each MCB is one paragraph just below its block:
//   +0 byte  'M' (more follow) or 'Z' (last)
//   +1 word  owner: the PSP segment of the owning program, 0 when free, 8 for DOS itself
//   +3 word  size of the block in paragraphs, the MCB not counted
//   +8 8 bytes program name (DOS 4+), NUL-padded
// The chain lives in memory, the only record of it, so a program that overwrites an MCB breaks it as
// it would under DOS: every walk checks the headers it passes and reports "memory control blocks
// destroyed" (7) where it meets damage. A walk goes no further than it needs: an allocation stops
// at the first block that fits, joining the runs of free blocks it passes; a release walks to its
// block.

#include <cstdint>
#include <string_view>

#include "platform/pc/memory.h"

namespace pc {

class Arena {
public:
    static constexpr std::uint16_t kFree = 0;
    static constexpr std::uint16_t kSystem = 8;

    // The blocks from `first_mcb` up to (not including) segment `end`: one free block at first.
    Arena(Memory& mem, std::uint16_t first_mcb, std::uint16_t end);

    // A DOS result: error 0 and a value (a segment, a size), or the error and, for 8, the most
    // paragraphs that could be had.
    struct Outcome {
        std::uint16_t error = 0;
        std::uint16_t value = 0;
        bool ok() const { return error == 0; }
    };

    // First fit; the block's segment (its MCB + 1) in value.
    Outcome allocate(std::uint16_t paragraphs, std::uint16_t owner);
    Outcome release(std::uint16_t segment);
    // Grows into a free block right behind, or shrinks; on failure value = the most it can have.
    Outcome resize(std::uint16_t segment, std::uint16_t paragraphs);
    // Frees every block `owner` holds (a program's memory when it ends).
    void release_owned(std::uint16_t owner);

    void set_owner(std::uint16_t segment, std::uint16_t owner);
    void set_name(std::uint16_t segment, std::string_view name);
    std::uint16_t owner(std::uint16_t segment) const;
    std::uint16_t size(std::uint16_t segment) const;
    std::uint16_t largest_free() const;
    bool intact() const;

    std::uint16_t first_mcb() const { return first_; }
    std::uint16_t end() const { return end_; }

private:
    struct Mcb {
        std::uint16_t seg;  // of the MCB itself
        bool last;
        std::uint16_t owner;
        std::uint16_t size;
        std::uint16_t next() const { return std::uint16_t(seg + 1 + size); }
    };
    bool read(std::uint16_t seg, Mcb& out) const;
    void write(const Mcb& b);
    enum class Walk { found, not_found, broken };
    // Finds the MCB of the block at `segment`, walking the chain up to it.
    Walk find(std::uint16_t segment, Mcb& out) const;
    // Joins the free blocks right behind `b` (and those of `also_owner`, freed) into it; false when
    // the chain is broken there.
    bool join_free_after(Mcb& b, std::uint16_t also_owner = kFree);
    void split(Mcb& b, std::uint16_t paragraphs);

    std::uint8_t* base_;  // the machine's memory, whose size never changes
    std::uint16_t first_;
    std::uint16_t end_;
};

}  // namespace pc
