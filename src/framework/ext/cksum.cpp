/*
 * Computes a position-dependent string checksum and offers it to programs as a function whose
 * result lives in the module's data.
 */
#include "framework/ext/cksum.h"

namespace fw::ext {

std::uint16_t cksum(std::span<const std::uint8_t> text, std::int16_t length) {
    // Only the low byte counts: a length of 256 gives 0 and so a sum of 0, while 300 sums 44
    // bytes.
    unsigned counter = std::uint16_t(length) & 0xFF;
    std::uint16_t sum = 0;
    for (std::size_t i = 0; counter >= 1 && i < text.size(); ++i, --counter) {
        const unsigned r = counter % 8;
        const auto b = unsigned(text[i]);
        // The outer % 8 turns the right shift into 0 when r is 0. With r = 1, 81h becomes 03h.
        const auto rotated = std::uint8_t(((b << r) | (b >> ((8 - r) % 8))) & 0xFF);
        sum = std::uint16_t(sum + rotated + counter);
    }
    return sum;
}

namespace {

constexpr std::uint16_t kResult = 0;  // the SHORT result word in the module's data

void CKSUM(rt::ModuleCall& c) {
    const auto text = c.mem().bytes(c.arg(0), c.length(0));
    c.mem().write16(c.module().data(kResult), cksum(text, c.short_arg(1)));
    c.answer(rt::SlotKind::short_, std::uint16_t(c.module().data_offset() + kResult), 2);
}

}  // namespace

rt::ModuleDef CKSUM_BIN() {
    rt::ModuleDef d;
    d.file_name = "CKSUM.BIN";
    d.data_size = 2;
    d.routines = {{"CKSUM", rt::RoutineKind::function, {rt::SlotKind::string, rt::SlotKind::short_}, CKSUM}};
    return d;
}

}  // namespace fw::ext
