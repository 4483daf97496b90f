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

Arena::Arena(Memory& mem, std::uint16_t first_mcb, std::uint16_t end) : mem_(mem), first_(first_mcb), end_(end) {
    write(Mcb{first_, true, kFree, std::uint16_t(end_ - first_ - 1)});
    set_name(std::uint16_t(first_ + 1), "");
}

bool Arena::read(std::uint16_t seg, Mcb& out) const {
    if (seg < first_ || seg >= end_) return false;
    const FarPtr p{seg, 0};
    const std::uint8_t type = mem_.read8(p);
    if (type != kMore && type != kLast) return false;
    out = Mcb{seg, type == kLast, mem_.read16(p + kOwner), mem_.read16(p + kSize)};
    const std::uint32_t next = std::uint32_t(seg) + 1 + out.size;
    // The last block ends exactly at the end of the arena; any other block ends below it.
    return out.last ? next == end_ : next < end_;
}

void Arena::write(const Mcb& b) {
    const FarPtr p{b.seg, 0};
    mem_.write8(p, b.last ? kLast : kMore);
    mem_.write16(p + kOwner, b.owner);
    mem_.write16(p + kSize, b.size);
}

bool Arena::intact() const {
    Mcb b{};
    for (std::uint16_t seg = first_;; seg = b.next()) {
        if (!read(seg, b)) return false;
        if (b.last) return true;
    }
}

bool Arena::find(std::uint16_t segment, Mcb& out) const {
    Mcb b{};
    for (std::uint16_t seg = first_;; seg = b.next()) {
        if (!read(seg, b)) return false;
        if (std::uint16_t(b.seg + 1) == segment) {
            out = b;
            return true;
        }
        if (b.last || b.seg >= segment) return false;
    }
}

bool Arena::merge_free() {
    if (!intact()) return false;
    std::uint16_t seg = first_;
    for (;;) {
        Mcb b{};
        read(seg, b);
        if (b.last) return true;
        Mcb n{};
        read(b.next(), n);
        if (b.owner == kFree && n.owner == kFree) {
            b.size = std::uint16_t(b.size + 1 + n.size);
            b.last = n.last;
            write(b);
            continue;  // the same block again: more free blocks may follow
        }
        seg = b.next();
    }
}

void Arena::split(Mcb& b, std::uint16_t paragraphs) {
    if (b.size <= paragraphs) return;
    const Mcb rest{std::uint16_t(b.seg + 1 + paragraphs), b.last, kFree, std::uint16_t(b.size - paragraphs - 1)};
    b.size = paragraphs;
    b.last = false;
    write(b);
    write(rest);
    set_name(std::uint16_t(rest.seg + 1), "");
}

Arena::Outcome Arena::allocate(std::uint16_t paragraphs, std::uint16_t owner) {
    if (!merge_free()) return {doserr::kArenaDestroyed, 0};
    Mcb b{};
    std::uint16_t largest = 0;
    for (std::uint16_t seg = first_;; seg = b.next()) {
        read(seg, b);
        if (b.owner == kFree) {
            if (b.size >= paragraphs) {
                split(b, paragraphs);
                b.owner = owner;
                write(b);
                set_name(std::uint16_t(b.seg + 1), "");
                return {0, std::uint16_t(b.seg + 1)};
            }
            largest = std::max(largest, b.size);
        }
        if (b.last) break;
    }
    return {doserr::kInsufficientMemory, largest};
}

Arena::Outcome Arena::release(std::uint16_t segment) {
    if (!intact()) return {doserr::kArenaDestroyed, 0};
    Mcb b{};
    if (!find(segment, b) || b.owner == kFree) return {doserr::kInvalidBlock, 0};
    b.owner = kFree;
    write(b);
    return {};
}

Arena::Outcome Arena::resize(std::uint16_t segment, std::uint16_t paragraphs) {
    if (!merge_free()) return {doserr::kArenaDestroyed, 0};
    Mcb b{};
    if (!find(segment, b) || b.owner == kFree) return {doserr::kInvalidBlock, 0};
    if (paragraphs <= b.size) {
        split(b, paragraphs);
        merge_free();
        return {0, segment};
    }
    Mcb n{};
    if (!b.last && read(b.next(), n) && n.owner == kFree) {
        const std::uint32_t room = std::uint32_t(b.size) + 1 + n.size;
        if (room >= paragraphs) {
            b.size = std::uint16_t(room);
            b.last = n.last;
            write(b);
            split(b, paragraphs);
            return {0, segment};
        }
        return {doserr::kInsufficientMemory, std::uint16_t(room)};
    }
    return {doserr::kInsufficientMemory, b.size};
}

void Arena::release_owned(std::uint16_t owner) {
    if (owner == kFree) return;
    Mcb b{};
    for (std::uint16_t seg = first_;; seg = b.next()) {
        if (!read(seg, b)) return;
        if (b.owner == owner) {
            b.owner = kFree;
            write(b);
        }
        if (b.last) break;
    }
    merge_free();
}

void Arena::set_owner(std::uint16_t segment, std::uint16_t owner) {
    Mcb b{};
    if (!find(segment, b)) return;
    b.owner = owner;
    write(b);
}

void Arena::set_name(std::uint16_t segment, std::string_view name) {
    const FarPtr p{std::uint16_t(segment - 1), kName};
    for (std::size_t i = 0; i < kNameLength; ++i)
        mem_.write8(p + std::uint16_t(i), i < name.size() ? std::uint8_t(name[i]) : std::uint8_t(0));
}

std::uint16_t Arena::owner(std::uint16_t segment) const {
    Mcb b{};
    return find(segment, b) ? b.owner : kFree;
}

std::uint16_t Arena::size(std::uint16_t segment) const {
    Mcb b{};
    return find(segment, b) ? b.size : 0;
}

std::uint16_t Arena::largest_free() const {
    Mcb b{};
    std::uint16_t largest = 0;
    for (std::uint16_t seg = first_;; seg = b.next()) {
        if (!read(seg, b)) return largest;
        if (b.owner == kFree) largest = std::max(largest, b.size);
        if (b.last) return largest;
    }
}

}  // namespace pc
