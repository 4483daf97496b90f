// INT 21h memory services over the MCB arena (arena.h):
//   48h allocate BX paragraphs: AX = segment; error 8 with BX = the largest free block
//   49h free the block at ES
//   4Ah resize the block at ES to BX paragraphs; error 8 with BX = the most it can have
//   58h get (AL=0) and set (AL=1) the allocation strategy; every strategy is served first fit
// A block belongs to the program whose PSP is current; everything it holds is freed when it ends.

#include "platform/pc/dos/dos.h"
#include "platform/pc/dos/errors.h"

namespace pc {

void Dos::memory_services(Regs& r) {
    Arena::Outcome o;
    switch (r.ax.h()) {
        case 0x48:
            o = arena_.allocate(r.bx.x, current_psp_);
            if (o.ok()) r.ax.x = o.value;
            break;
        case 0x49:
            o = arena_.release(r.es);
            break;
        case 0x4A:
            o = arena_.resize(r.es, r.bx.x);
            break;
        case 0x58:
            if (r.ax.l() == 0) {
                r.ax.x = strategy_;
            } else if (r.ax.l() == 1 && r.bx.x <= 2) {
                strategy_ = std::uint8_t(r.bx.x);
            } else {
                o.error = doserr::kInvalidFunction;
            }
            break;
        default:
            o.error = doserr::kInvalidFunction;
            break;
    }
    if (o.ok()) {
        r.ok();
        return;
    }
    if (o.error == doserr::kInsufficientMemory) r.bx.x = o.value;
    fail(r, o.error);
}

}  // namespace pc
