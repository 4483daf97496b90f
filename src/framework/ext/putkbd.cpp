/*
 * Empties the keyboard ring in the BIOS data area, then fills it directly in memory, storing each
 * keystroke in a two-byte slot before moving the tail past it.
 */
#include "framework/ext/putkbd.h"

#include "platform/pc/bda.h"

namespace fw::ext {

namespace {

constexpr int kSlots = 15;

void PUTKBD(rt::ModuleCall& c) {
    namespace bda = pc::bda;
    auto& mem = c.mem();
    // Only the low bytes of head and tail are written.
    mem.write8(bda::at(bda::kKbdHead), bda::kKbdBuffer);
    // Equal head and tail mean an empty ring.
    mem.write8(bda::at(bda::kKbdTail), bda::kKbdBuffer);
    const std::string keys = c.text(0);
    std::size_t i = 0;
    // The BIOS ring has 16 slots, and one stays free so that a full ring differs from an empty
    // one. The bytes 41h, 0, 3Bh use two slots.
    for (int slot = 1; slot <= kSlots && i < keys.size(); ++slot) {
        const std::uint8_t tail = mem.read8(bda::at(bda::kKbdTail));
        const pc::FarPtr at = bda::at(tail);
        const auto b = std::uint8_t(keys[i]);
        if (b != 0) {
            mem.write8(at, b);
            ++i;
        } else if (i + 1 < keys.size()) {
            mem.write8(at, 0);
            mem.write8(at + 1, std::uint8_t(keys[i + 1]));
            i += 2;
        } else {
            break;  // a trailing 0 byte: no keystroke
        }
        mem.write8(bda::at(bda::kKbdTail), std::uint8_t(tail + 2));
    }
}

}  // namespace

rt::ModuleDef PUTKBD_BIN() {
    rt::ModuleDef d;
    d.file_name = "PUTKBD.BIN";
    d.routines = {{"PUTKBD", rt::RoutineKind::procedure, {rt::SlotKind::string}, PUTKBD}};
    return d;
}

}  // namespace fw::ext
