#pragma once
// GRAPH.BIN: the graphics kit's interface module. A foreign module: its service pointer stays 0:0,
// so it reports nothing to the run time; each routine passes its arguments on to the Kit.
//
//   SETHIRES(SHORT)                        SETTEXT()            CLRSCREEN()
//   PICREAD(SHORT x, SHORT y, SHORT palette, STRING file)
//   DRAWVEC(SHORT length, angle, anchor, width, style, colour)
//   BOXFILL(SHORT x, y, w, h, pattern, colour)
//   SAYSTRING(SHORT x, y, size, gap, colour, STRING text)
//   DRAWLINE(SHORT x1, y1, x2, y2, width, style, colour)
//
// Text arguments count up to their last non-blank character.

#include "platform/gfx/kit.h"
#include "platform/rt/module.h"

namespace gfx {

// The module's routines call `kit`, which must outlive the module table that loads it.
rt::ModuleDef GRAPH_BIN(Kit& kit);

}  // namespace gfx
