#pragma once
// PROGEXIT: the last procedure of every program end. Registered as the program-end procedure (or
// restarted in by WARNFS), never called directly. It closes the file manager's bookkeeping, hides
// the pointer after a break, leaves the screen light grey on black, puts the standard colours back
// (not in monochrome start mode) and the adapter's ROM font (EGA or VGA).

namespace fw {

class Vtm;

void PROGEXIT(Vtm& vtm);

}  // namespace fw
