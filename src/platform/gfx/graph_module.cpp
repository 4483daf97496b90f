/*
 * Builds the table that lets run-time programs call the Kit by routine name. Each entry pairs a
 * parameter list with a handler that fetches the arguments by position and forwards them. The
 * positions used in a handler must match the declared list, because the two are written
 * separately.
 */
#include "platform/gfx/graph_module.h"

namespace gfx {

namespace {
using rt::ModuleCall;
using rt::RoutineKind;
using S = rt::SlotKind;

// For a text of blanks only, find_last_not_of gives npos; adding 1 wraps to 0, so the whole string
// is erased.
std::string clipped(const ModuleCall& c, std::size_t i) {
    std::string t = c.text(i);
    t.erase(t.find_last_not_of(' ') + 1);
    return t;
}
std::int16_t n(const ModuleCall& c, std::size_t i) { return c.short_arg(i); }
}  // namespace

rt::ModuleDef GRAPH_BIN(Kit& kit) {
    rt::ModuleDef d;
    d.file_name = "GRAPH.BIN";
    d.service_pointer = false;
    const auto shorts = [](std::size_t k) { return std::vector<S>(k, S::short_); };
    // The text comes last, so its index equals the number of shorts: PICREAD has shorts 0 to 2 and
    // its file name at 3.
    auto shorts_then_text = [&](std::size_t k) {
        auto v = shorts(k);
        v.push_back(S::string);
        return v;
    };
    // Handlers copy this pointer, as they live on in the returned table.
    Kit* k = &kit;
    d.routines = {
        {"SETHIRES", RoutineKind::procedure, shorts(1), [k](ModuleCall& c) { k->SETHIRES(n(c, 0)); }},
        {"SETTEXT", RoutineKind::procedure, {}, [k](ModuleCall&) { k->SETTEXT(); }},
        {"PICREAD", RoutineKind::procedure, shorts_then_text(3),
         [k](ModuleCall& c) { k->PICREAD(n(c, 0), n(c, 1), n(c, 2), clipped(c, 3)); }},
        {"CLRSCREEN", RoutineKind::procedure, {}, [k](ModuleCall&) { k->CLRSCREEN(); }},
        {"DRAWVEC", RoutineKind::procedure, shorts(6),
         [k](ModuleCall& c) { k->DRAWVEC(n(c, 0), n(c, 1), n(c, 2), n(c, 3), n(c, 4), n(c, 5)); }},
        {"BOXFILL", RoutineKind::procedure, shorts(6),
         [k](ModuleCall& c) { k->BOXFILL(n(c, 0), n(c, 1), n(c, 2), n(c, 3), n(c, 4), n(c, 5)); }},
        {"SAYSTRING", RoutineKind::procedure, shorts_then_text(5),
         [k](ModuleCall& c) { k->SAYSTRING(n(c, 0), n(c, 1), n(c, 2), n(c, 3), n(c, 4), clipped(c, 5)); }},
        {"DRAWLINE", RoutineKind::procedure, shorts(7),
         [k](ModuleCall& c) { k->DRAWLINE(n(c, 0), n(c, 1), n(c, 2), n(c, 3), n(c, 4), n(c, 5), n(c, 6)); }},
    };
    return d;
}

}  // namespace gfx
