/*
 * Turns four arguments into one BIOS register call and publishes the routine in a module
 * definition.
 */
#include "framework/ext/setpal.h"

namespace fw::ext {

namespace {

constexpr std::uint8_t kVideoBios = 0x10;
constexpr std::uint16_t kSetDacRegister = 0x1010;

void SETPAL(rt::ModuleCall& c) {
    // The cut to a byte comes before the lookup, so 262 acts as 6 and selects register 20.
    const auto colour = std::uint8_t(c.short_arg(0));
    const auto red = std::uint8_t(c.short_arg(1));
    const auto green = std::uint8_t(c.short_arg(2));
    const auto blue = std::uint8_t(c.short_arg(3));
    pc::Regs r;
    r.ax.x = kSetDacRegister;
    r.bx.x = setpal::colour_register(colour);  // BH = 0
    // The request takes red in DH, green in CH and blue in CL.
    r.dx.set_h(red);
    r.cx.set_h(green);
    r.cx.set_l(blue);
    c.machine().interrupt(kVideoBios, r);
}

}  // namespace

rt::ModuleDef SETPAL_BIN() {
    using rt::SlotKind;
    rt::ModuleDef d;
    d.file_name = "SETPAL.BIN";
    d.routines = {{"SETPAL",
                   rt::RoutineKind::procedure,
                   {SlotKind::short_, SlotKind::short_, SlotKind::short_, SlotKind::short_},
                   SETPAL}};
    return d;
}

}  // namespace fw::ext
