#include "framework/ext/int_bin.h"

namespace fw::ext {

namespace {

// Loads the registers from the block, issues the interrupt and stores them back with the flags.
// A block shorter than 19 bytes is left alone: no interrupt is issued and nothing is written.
void INTERRUPT(rt::ModuleCall& c) {
    using namespace int_block;
    if (c.length(0) < kSize) return;
    auto& mem = c.mem();
    const pc::FarPtr b = c.arg(0);
    pc::Regs r;
    r.ax.x = mem.read16(b + AX);
    r.bx.x = mem.read16(b + BX);
    r.cx.x = mem.read16(b + CX);
    r.dx.x = mem.read16(b + DX);
    r.si = mem.read16(b + SI);
    r.di = mem.read16(b + DI);
    r.ds = mem.read16(b + DS);
    r.es = mem.read16(b + ES);
    c.machine().interrupt(mem.read8(b + kNumber), r);
    mem.write16(b + AX, r.ax.x);
    mem.write16(b + BX, r.bx.x);
    mem.write16(b + CX, r.cx.x);
    mem.write16(b + DX, r.dx.x);
    mem.write16(b + SI, r.si);
    mem.write16(b + DI, r.di);
    mem.write16(b + DS, r.ds);
    mem.write16(b + ES, r.es);
    mem.write16(b + kFlags, r.flags);
}

}  // namespace

rt::ModuleDef INT_BIN() {
    rt::ModuleDef d;
    d.file_name = "INT.BIN";
    d.routines = {{"INTERRUPT", rt::RoutineKind::procedure, {rt::SlotKind::string}, INTERRUPT}};
    return d;
}

}  // namespace fw::ext
