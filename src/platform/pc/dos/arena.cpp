/*
 * Allocates, resizes and frees blocks of paragraphs by walking a chain of headers in emulated
 * memory. read checks a header and decodes it into an Mcb copy; a changed copy takes effect only
 * when write puts it back. split and join_free_after undo each other, and both keep the blocks
 * covering the arena without gaps. release only marks a block free, so neighbouring free blocks
 * stay separate until a later allocate, resize or release_owned joins them.
 */
#include "platform/pc/dos/arena.h"

#include <algorithm>

#include "platform/pc/dos/errors.h"

namespace pc {

namespace {
constexpr std::uint8_t kMore = 'M';
constexpr std::uint8_t kLast = 'Z';
constexpr std::uint16_t kOwner = 1;
constexpr std::uint16_t kSize = 3;
constexpr std::uint16_t kName = 8;
constexpr std::size_t kNameLength = 8;
}  // namespace

Arena::Arena(Memory& mem, std::uint16_t first_mcb, std::uint16_t end)
    : base_(mem.raw().data()), first_(first_mcb), end_(end) {
    // One paragraph goes to the header itself: from 0x1000 to 0xA000 the block holds 0x8FFF, so
    // its next() lands exactly on end_.
    write(Mcb{first_, true, kFree, std::uint16_t(end_ - first_ - 1)});
    set_name(std::uint16_t(first_ + 1), "");
}

// Every walk reads the headers straight from memory and checks each one it passes, as DOS does:
// damage is found where a walk meets it.
bool Arena::read(std::uint16_t seg, Mcb& out) const {
    if (seg < first_ || seg >= end_) return false;
    const std::uint8_t* p = base_ + std::size_t(seg) * 16;
    if (p[0] != kMore && p[0] != kLast) return false;
    out = Mcb{seg, p[0] == kLast, std::uint16_t(p[kOwner] | p[kOwner + 1] << 8),
              std::uint16_t(p[kSize] | p[kSize + 1] << 8)};
    // Summed in 32 bits so that a damaged size cannot wrap: seg 0x9000 with size 0xFFFF gives
    // 0x19000, where 16 bits would give 0x9000 again and the walk would never end.
    const std::uint32_t next = std::uint32_t(seg) + 1 + out.size;
    // The last block ends exactly at the end of the arena; any other block ends below it.
    return out.last ? next == end_ : next < end_;
}

void Arena::write(const Mcb& b) {
    std::uint8_t* p = base_ + std::size_t(b.seg) * 16;
    p[0] = b.last ? kLast : kMore;
    p[kOwner] = std::uint8_t(b.owner);
    p[kOwner + 1] = std::uint8_t(b.owner >> 8);
    p[kSize] = std::uint8_t(b.size);
    p[kSize + 1] = std::uint8_t(b.size >> 8);
}

bool Arena::intact() const {
    Mcb b{};
    for (std::uint16_t seg = first_;; seg = b.next()) {
        if (!read(seg, b)) return false;
        if (b.last) return true;
    }
}

Arena::Walk Arena::find(std::uint16_t segment, Mcb& out) const {
    Mcb b{};
    for (std::uint16_t seg = first_;; seg = b.next()) {
        if (!read(seg, b)) return Walk::broken;
        if (std::uint16_t(b.seg + 1) == segment) {
            out = b;
            return Walk::found;
        }
        // Segments rise along the chain, so once a header is at or past the wanted segment no
        // later block can match.
        if (b.last || b.seg >= segment) return Walk::not_found;
    }
}

// Extends b over its neighbours and updates the caller's copy, so b.next() then skips what was
// absorbed. The owner of b is not checked here. With also_owner left at kFree, only free blocks
// are taken.
bool Arena::join_free_after(Mcb& b, std::uint16_t also_owner) {
    while (!b.last) {
        Mcb n{};
        if (!read(b.next(), n)) return false;
        if (n.owner != kFree && (also_owner == kFree || n.owner != also_owner)) break;
        // The absorbed header becomes usable space too: sizes 4 and 10 join into 15.
        b.size = std::uint16_t(b.size + 1 + n.size);
        b.last = n.last;
        write(b);
    }
    return true;
}

void Arena::split(Mcb& b, std::uint16_t paragraphs) {
    if (b.size <= paragraphs) return;
    // The new header costs one paragraph: cutting 100 to 40 leaves 59 free behind it. Cutting 10
    // to 9 leaves a free block of size 0, which is still a valid link in the chain.
    const Mcb rest{std::uint16_t(b.seg + 1 + paragraphs), b.last, kFree, std::uint16_t(b.size - paragraphs - 1)};
    b.size = paragraphs;
    b.last = false;
    write(b);
    write(rest);
    set_name(std::uint16_t(rest.seg + 1), "");
}

Arena::Outcome Arena::allocate(std::uint16_t paragraphs, std::uint16_t owner) {
    // One walk to the first fit, joining each run of free blocks it passes.
    Mcb b{};
    std::uint16_t largest = 0;
    for (std::uint16_t seg = first_;; seg = b.next()) {
        if (!read(seg, b)) return {doserr::kArenaDestroyed, 0};
        if (b.owner == kFree) {
            // Joining comes before the size test, so a run of small free blocks can satisfy the
            // request. The joins stay in memory even when the allocation fails.
            if (!join_free_after(b)) return {doserr::kArenaDestroyed, 0};
            if (b.size >= paragraphs) {
                split(b, paragraphs);
                b.owner = owner;
                write(b);
                set_name(std::uint16_t(b.seg + 1), "");
                // Callers get the segment after the header; find expects that same value back.
                return {0, std::uint16_t(b.seg + 1)};
            }
            largest = std::max(largest, b.size);
        }
        if (b.last) break;
    }
    return {doserr::kInsufficientMemory, largest};
}

Arena::Outcome Arena::release(std::uint16_t segment) {
    Mcb b{};
    const Walk w = find(segment, b);
    if (w == Walk::broken) return {doserr::kArenaDestroyed, 0};
    if (w == Walk::not_found || b.owner == kFree) return {doserr::kInvalidBlock, 0};
    b.owner = kFree;
    write(b);
    return {};
}

Arena::Outcome Arena::resize(std::uint16_t segment, std::uint16_t paragraphs) {
    Mcb b{};
    const Walk w = find(segment, b);
    if (w == Walk::broken) return {doserr::kArenaDestroyed, 0};
    if (w == Walk::not_found || b.owner == kFree) return {doserr::kInvalidBlock, 0};
    if (paragraphs <= b.size) {
        split(b, paragraphs);
        Mcb rest{};
        // The tail just cut off may lie in front of another free block, so the two are joined at
        // once.
        if (!b.last && read(b.next(), rest) && rest.owner == kFree) join_free_after(rest);
        return {0, segment};
    }
    // The free blocks right behind, as one.
    Mcb n{};
    if (b.last || !read(b.next(), n)) return {b.last ? doserr::kInsufficientMemory : doserr::kArenaDestroyed, b.size};
    if (n.owner != kFree) return {doserr::kInsufficientMemory, b.size};
    // The free run is joined in memory before its size is known to suffice; if it does not, the
    // chain is still valid and the block keeps its old size.
    if (!join_free_after(n)) return {doserr::kArenaDestroyed, 0};
    // Taking over the neighbour also gains its header: 20 and 30 give room for 51. When that is
    // too little, this total is the value reported.
    const std::uint32_t room = std::uint32_t(b.size) + 1 + n.size;
    if (room < paragraphs) return {doserr::kInsufficientMemory, std::uint16_t(room)};
    b.size = std::uint16_t(room);
    b.last = n.last;
    write(b);
    // The block has swallowed the whole run; the surplus is now cut off again as a free block.
    split(b, paragraphs);
    return {0, segment};
}

void Arena::release_owned(std::uint16_t owner) {
    if (owner == kFree) return;
    // One walk: each of the owner's blocks is freed and joined with the free and owned ones behind.
    Mcb b{};
    for (std::uint16_t seg = first_;; seg = b.next()) {
        if (!read(seg, b)) return;
        if (b.owner == owner || b.owner == kFree) {
            if (b.owner == owner) {
                b.owner = kFree;
                write(b);
            }
            // Passing owner lets a free block absorb the program's later blocks directly, without
            // marking each one free first. A block of another owner ends the run.
            if (!join_free_after(b, owner)) return;
        }
        if (b.last) break;
    }
}

void Arena::set_owner(std::uint16_t segment, std::uint16_t owner) {
    Mcb b{};
    if (find(segment, b) != Walk::found) return;
    b.owner = owner;
    write(b);
}

void Arena::set_name(std::uint16_t segment, std::string_view name) {
    // Goes straight to the header below segment without a walk or a check, so the caller must pass
    // the segment of a real block. Names over eight characters are cut, leaving no terminating
    // NUL.
    std::uint8_t* p = base_ + std::size_t(std::uint16_t(segment - 1)) * 16 + kName;
    for (std::size_t i = 0; i < kNameLength; ++i) p[i] = i < name.size() ? std::uint8_t(name[i]) : std::uint8_t(0);
}

std::uint16_t Arena::owner(std::uint16_t segment) const {
    Mcb b{};
    // kFree comes back for a free block, an unknown segment and a broken chain alike.
    return find(segment, b) == Walk::found ? b.owner : kFree;
}

std::uint16_t Arena::size(std::uint16_t segment) const {
    Mcb b{};
    return find(segment, b) == Walk::found ? b.size : 0;
}

std::uint16_t Arena::largest_free() const {
    // A run of free blocks is one block to the next allocation, which joins them.
    Mcb b{};
    std::uint32_t largest = 0, run = 0;
    bool in_run = false;
    for (std::uint16_t seg = first_;; seg = b.next()) {
        if (!read(seg, b)) break;
        if (b.owner == kFree) {
            // Counts the header a join would reclaim: free neighbours of 10 and 5 make 16. Nothing
            // is written, so this query leaves the chain as it is.
            run = in_run ? run + 1 + b.size : b.size;
            in_run = true;
            largest = std::max(largest, run);
        } else {
            in_run = false;
        }
        if (b.last) break;
    }
    return std::uint16_t(std::min<std::uint32_t>(largest, 0xFFFF));
}

}  // namespace pc
