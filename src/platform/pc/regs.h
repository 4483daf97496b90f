#pragma once
// The register block that a software interrupt receives and returns.

#include <cstdint>

namespace pc {

// A 16-bit register with its two halves, as AX/AH/AL.
struct Reg16 {
    std::uint16_t x = 0;
    std::uint8_t l() const { return std::uint8_t(x); }
    std::uint8_t h() const { return std::uint8_t(x >> 8); }
    void set_l(std::uint8_t v) { x = std::uint16_t((x & 0xFF00) | v); }
    void set_h(std::uint8_t v) { x = std::uint16_t((x & 0x00FF) | (v << 8)); }
    friend bool operator==(Reg16, Reg16) = default;
};

namespace flag {
inline constexpr std::uint16_t carry = 0x0001;
inline constexpr std::uint16_t zero = 0x0040;
inline constexpr std::uint16_t interrupt = 0x0200;
}  // namespace flag

struct Regs {
    Reg16 ax, bx, cx, dx;
    std::uint16_t si = 0, di = 0, bp = 0, sp = 0;
    std::uint16_t ds = 0, es = 0;
    std::uint16_t flags = flag::interrupt;

    bool carry() const { return flags & flag::carry; }
    bool zero() const { return flags & flag::zero; }
    void set_carry(bool on) { flags = std::uint16_t(on ? flags | flag::carry : flags & ~flag::carry); }
    void set_zero(bool on) { flags = std::uint16_t(on ? flags | flag::zero : flags & ~flag::zero); }

    // The usual DOS failure: carry set, error code in AX.
    void fail(std::uint16_t code) { set_carry(true); ax.x = code; }
    void ok() { set_carry(false); }
    friend bool operator==(const Regs&, const Regs&) = default;
};

}  // namespace pc
