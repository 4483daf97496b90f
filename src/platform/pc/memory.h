/*
 * Keeps the machine's memory as one flat byte array and turns segment:offset pairs into indexes
 * into it. Single reads and writes reduce to byte accesses at a masked linear address, with wider
 * values stored low byte first. The block and string operations step the offset instead, so they
 * stay inside the segment. Block operations move an unbroken range in one go and fall back to
 * single bytes when it wraps.
 */
#pragma once
// The PC's 1 MiB of real-mode memory, addressed by segment:offset.
// Addresses wrap at 1 MiB as on an 8086 (no A20).

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pc {

inline constexpr std::uint32_t kMemorySize = 0x100000;

// A real-mode far address.
struct FarPtr {
    std::uint16_t seg = 0;
    std::uint16_t off = 0;
    // The mask works because kMemorySize is a power of two: FFFF:0010 adds up to 0x100000 and
    // gives 0.
    constexpr std::uint32_t linear() const { return ((std::uint32_t(seg) << 4) + off) & (kMemorySize - 1); }
    // The offset wraps without a carry into the segment: 1234:FFFF plus 1 is 1234:0000.
    constexpr FarPtr operator+(std::uint16_t d) const { return {seg, std::uint16_t(off + d)}; }
    // Compares the parts, not the place: 0040:0017 and 0000:0417 are unequal though both are
    // linear 0x417.
    friend constexpr bool operator==(FarPtr, FarPtr) = default;
};

class Memory {
public:
    Memory() : bytes_(kMemorySize, 0) {}

    std::uint8_t read8(std::uint32_t linear) const { return bytes_[linear & (kMemorySize - 1)]; }
    std::uint16_t read16(std::uint32_t linear) const {
        // Each byte is masked by itself, so a word at 0xFFFFF takes its high byte from address 0.
        return std::uint16_t(read8(linear) | (read8(linear + 1) << 8));
    }
    std::uint32_t read32(std::uint32_t linear) const {
        return std::uint32_t(read16(linear)) | (std::uint32_t(read16(linear + 2)) << 16);
    }
    void write8(std::uint32_t linear, std::uint8_t v) { bytes_[linear & (kMemorySize - 1)] = v; }
    void write16(std::uint32_t linear, std::uint16_t v) {
        write8(linear, std::uint8_t(v));
        write8(linear + 1, std::uint8_t(v >> 8));
    }
    void write32(std::uint32_t linear, std::uint32_t v) {
        write16(linear, std::uint16_t(v));
        write16(linear + 2, std::uint16_t(v >> 16));
    }

    std::uint8_t read8(FarPtr p) const { return read8(p.linear()); }
    std::uint16_t read16(FarPtr p) const { return read16(p.linear()); }
    std::uint32_t read32(FarPtr p) const { return read32(p.linear()); }
    void write8(FarPtr p, std::uint8_t v) { write8(p.linear(), v); }
    void write16(FarPtr p, std::uint16_t v) { write16(p.linear(), v); }
    void write32(FarPtr p, std::uint32_t v) { write32(p.linear(), v); }
    // A far pointer lies in memory with its offset word first and its segment two bytes later.
    FarPtr read_far(FarPtr p) const { return {read16(p + 2), read16(p)}; }
    void write_far(FarPtr p, FarPtr v) { write16(p, v.off); write16(p + 2, v.seg); }

    // Block copies; the offset wraps inside the segment as string instructions do.
    void read_block(FarPtr p, std::span<std::uint8_t> out) const {
        if (contiguous(p, out.size())) {
            // An empty span may hold a null pointer, which memcpy must not be given even for zero
            // bytes.
            if (!out.empty()) std::memcpy(out.data(), bytes_.data() + p.linear(), out.size());
            return;
        }
        for (std::size_t i = 0; i < out.size(); ++i) out[i] = read8(p + std::uint16_t(i));
    }
    void write_block(FarPtr p, std::span<const std::uint8_t> in) {
        if (contiguous(p, in.size())) {
            if (!in.empty()) std::memcpy(bytes_.data() + p.linear(), in.data(), in.size());
            return;
        }
        for (std::size_t i = 0; i < in.size(); ++i) write8(p + std::uint16_t(i), in[i]);
    }
    void fill(FarPtr p, std::size_t n, std::uint8_t v) {
        if (contiguous(p, n)) {
            std::memset(bytes_.data() + p.linear(), v, n);
            return;
        }
        for (std::size_t i = 0; i < n; ++i) write8(p + std::uint16_t(i), v);
    }
    std::vector<std::uint8_t> bytes(FarPtr p, std::size_t n) const {
        std::vector<std::uint8_t> v(n);
        read_block(p, v);
        return v;
    }
    // A NUL-terminated string of at most `max` bytes.
    std::string read_asciiz(FarPtr p, std::size_t max = 0xFFFF) const {
        std::string s;
        for (std::size_t i = 0; i < max; ++i) {
            auto c = read8(p + std::uint16_t(i));
            if (c == 0) break;
            s.push_back(char(c));
        }
        return s;
    }
    void write_string(FarPtr p, std::string_view s) {
        // No terminating NUL is written; a caller that wants one for read_asciiz must include it
        // in `s`.
        for (std::size_t i = 0; i < s.size(); ++i) write8(p + std::uint16_t(i), std::uint8_t(s[i]));
    }

    std::span<std::uint8_t> raw() { return bytes_; }
    std::span<const std::uint8_t> raw() const { return bytes_; }

private:
    // Whether `n` bytes from `p` lie in one run: neither the offset nor the megabyte wraps.
    static bool contiguous(FarPtr p, std::size_t n) {
        // A range may end exactly at the limit: offset 0xFFF0 with 16 bytes is one run, with 17 it
        // wraps.
        return std::size_t(p.off) + n <= 0x10000 && std::size_t(p.linear()) + n <= kMemorySize;
    }

    std::vector<std::uint8_t> bytes_;
};

}  // namespace pc
