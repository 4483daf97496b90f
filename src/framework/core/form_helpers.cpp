/*
 * Arms the alert keys of a form and finishes clicks on its option fields. RADIOB and CHECKB change
 * the option first, then share redisplay_and_return(), which redraws the screen, selects the field
 * to come back to and marks the event handled. Both zero CLICKED_FIELD only after that, because
 * the shared step still reads it.
 */
#include "framework/core/form_helpers.h"

#include "framework/core/vtm.h"
#include "platform/rt/functions.h"

namespace fw {

namespace {

bool is_true(const rt::VarRef& v) {
    if (rt::is_number(v.kind)) return v.number() != 0;
    return !rt::clip(v.text()).empty();
}

// Steps 3 to 5 of both option procedures, once the option has its new value.
void redisplay_and_return(Vtm& vtm, rt::SHORT field) {
    auto& G = vtm.G;
    vtm.rt.display();
    if (field != 0)
        vtm.rt.select(field);
    else if (G.CLICKED_FIELD != 0)
        vtm.rt.select(G.CLICKED_FIELD);
    G.EVENT_HANDLED = 1;
}

}  // namespace

void STDALERTS(Vtm& vtm, rt::VarRef flag) {
    auto& rt = vtm.rt;
    rt.alert();
    rt.alert(263);
    rt.alert(270);
    rt.alert(277, 282);
    rt.alert(284);
    rt.alert(288);
    rt.alert(290, 603);
    // Code 604 falls between this range and the one before, so it is not alerted here.
    rt.alert(605, 9999);
    if (is_true(flag)) {
        rt.alert(rt::key::esc);
        vtm.G.LIST_ROWS = rt::BYTE(rt.rows(selected_field(rt)));
        if (vtm.G.LIST_ROWS == 1) rt.alert(rt::key::up);
    }
}

void RADIOB(Vtm& vtm, GroupRef group, rt::VarRef option, std::optional<std::string_view> value, rt::SHORT field) {
    auto& G = vtm.G;
    if (G.CLICKED_FIELD > 0 || field > 0) {
        // The group is cleared before the option is set: an option inside the group would
        // otherwise lose its new value, and the other buttons would stay on.
        group.record.clear(group.field);
        if (rt::omitted(value))
            option.assign(1.0);
        else
            option.assign(rt::String<10>{*value}.view());
        redisplay_and_return(vtm, field);
    }
    G.CLICKED_FIELD = 0;
}

void CHECKB(Vtm& vtm, rt::VarRef option, std::optional<std::string_view> value, rt::SHORT field) {
    auto& G = vtm.G;
    if (G.CLICKED_FIELD > 0 || field > 0) {
        rt::String<10> on{rt::omitted(value) ? std::string_view("1") : *value};
        // With value omitted, an option holding "1" matches and is cleared; a blank one does not
        // match and becomes "1".
        if (rt::compare(option, rt::VarRef::of(on)) == 0)
            option.clear();
        else
            option.assign(on.view());
        redisplay_and_return(vtm, field);
    }
    // Reset even when nothing was done, so that one click cannot toggle the next option passed in
    // as well.
    G.CLICKED_FIELD = 0;
}

void SEL(Vtm& vtm, rt::SHORT first, rt::SHORT second, std::optional<rt::SHORT> which) {
    const int w = rt::omitted(which) ? vtm.G.NAV_DIRECTION : *which;
    if (w == 0)
        vtm.rt.select(first);
    else if (w == 1)
        vtm.rt.select(second);
}

int selected_field(const rt::Runtime& rt) { return rt.list_pos() != 0 ? rt.list_pos() : 1; }

}  // namespace fw
