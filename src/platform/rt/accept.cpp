// Fields and the ACCEPT field loop. Field operations apply to the topmost open window that has
// fields; each window keeps its own field state, so a window without fields leaves the form's state
// as it was.
//
// ACCEPT begins at the selected field (field 1 when none is) and returns after one field:
//  - automatic completion (SELECT()): the field completes as with Enter, KEYCODE() = 0;
//  - a marker field or an entry field without a picture completes at once, KEYCODE() unchanged;
//  - a key-wait field waits for a key and completes forwards on any key, KEYCODE() = that key;
//  - a menu field moves over its options until a key completes it (see menu.cpp);
//  - an entry field with a text picture is edited (see edit_field) until Enter, Tab or an alerted key.
// An alerted key ends the field as Enter would. Completing a field makes the next one the selected
// field; after the last field nothing is selected (LIST_POS 0) and the next ACCEPT begins at field 1.

#include <algorithm>

#include "platform/rt/errors.h"
#include "platform/rt/runtime.h"
#include "platform/rt/window_state.h"

namespace rt {

namespace {
[[noreturn]] void refuse_in_idle() { throw FatalError(err::ask_in_idle, "ASK/ACCEPT IN IDLE PROCEDURE"); }
}  // namespace

Runtime::OpenWindow* Runtime::field_window() {
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it)
        if (!(*it)->fields.empty()) return it->get();
    return nullptr;
}

const Runtime::OpenWindow* Runtime::field_window() const {
    return const_cast<Runtime*>(this)->field_window();
}

int Runtime::resolve_field(int f) const {
    const OpenWindow* w = field_window();
    if (!w) return 0;
    const int n = int(w->fields.size());
    // Every negative number is the current-field reference with an offset (kCurrentField - 1 is the
    // field before), clamped onto the fields.
    if (f < 0) return std::clamp(w->current + (f - kCurrentField), 1, n);
    return (f >= 1 && f <= n) ? f : 0;
}

int Runtime::field() const {
    const OpenWindow* w = field_window();
    return w ? w->current : 0;
}

int Runtime::list_pos() const {
    const OpenWindow* w = field_window();
    return w ? w->selected : 0;
}

int Runtime::list_count() const {
    const OpenWindow* w = field_window();
    return w ? int(w->fields.size()) : 0;
}

int Runtime::row(int f) const {
    const int i = resolve_field(f);
    return i ? field_window()->fields[std::size_t(i - 1)].row : 0;
}

int Runtime::col(int f) const {
    const int i = resolve_field(f);
    return i ? field_window()->fields[std::size_t(i - 1)].col : 0;
}

int Runtime::rows(int f) const {
    const int i = resolve_field(f);
    if (!i) return 0;
    const auto& fld = field_window()->fields[std::size_t(i - 1)];
    return (!fld.key_wait && !fld.menu && fld.picture.kind == Picture::Kind::none) ? 0 : 1;
}

int Runtime::cols(int f) const {
    const int i = resolve_field(f);
    if (!i) return 0;
    const auto& fld = field_window()->fields[std::size_t(i - 1)];
    if (fld.menu) return fld.menu->options.empty() ? 0 : int(fld.menu->options.front().text.size());
    return fld.key_wait ? int(fld.prompt.size()) : fld.picture.width;
}

void Runtime::select() {
    if (OpenWindow* w = field_window()) w->auto_complete = true;
    set_keycode(0);
}

void Runtime::select(int f) {
    OpenWindow* w = field_window();
    if (!w) return;
    if (f == kCurrentField) w->auto_complete = false;
    if (const int i = resolve_field(f)) w->selected = i;
}

void Runtime::update() {
    for (int f = 1; f <= list_count(); ++f) update(f);
}

void Runtime::update(int f) {
    const int i = resolve_field(f);
    if (!i) return;
    const auto& fld = field_window()->fields[std::size_t(i - 1)];
    if (!fld.var || fld.key_wait) return;
    std::string text;
    if (fld.picture.kind == Picture::Kind::literal) text.assign(1, char(fld.picture.literal));
    for (int c = 0; fld.picture.kind == Picture::Kind::text && c < fld.picture.width; ++c)
        text.push_back(char(cell(fld.row, fld.col + c) & 0xFF));
    VarRef(fld.var).assign(std::string_view(text));
}

void Runtime::display() {
    for (int f = 1; f <= list_count(); ++f) display(f);
}

void Runtime::display(int f) {
    if (const int i = resolve_field(f)) write_field(*field_window(), std::size_t(i - 1));
}

void Runtime::alert() { alerts_.fill(std::nullopt); }

void Runtime::alert(int k) { alert(k, k); }

void Runtime::alert(int a, int b) {
    if (a > b) std::swap(a, b);
    for (auto& slot : alerts_) {
        if (!slot) {
            slot = std::pair{a, b};
            return;
        }
    }
}

bool Runtime::alerted(int code) const {
    return std::any_of(alerts_.begin(), alerts_.end(),
                       [&](const auto& s) { return s && code >= s->first && code <= s->second; });
}

void Runtime::complete_field(OpenWindow& w, int f) {
    w.current = f;
    w.selected = f < int(w.fields.size()) ? f + 1 : 0;
}

void Runtime::accept() {
    if (in_idle_) refuse_in_idle();
    OpenWindow* w = field_window();
    if (!w) return;
    const int f = w->selected ? w->selected : 1;
    const auto& fld = w->fields[std::size_t(f - 1)];
    if (w->auto_complete) {
        set_keycode(0);
        return complete_field(*w, f);
    }
    if (fld.menu) return accept_menu(*w, f);
    if (!fld.key_wait && fld.picture.kind != Picture::Kind::text) return complete_field(*w, f);
    if (!fld.key_wait) return edit_field(*w, f);
    pos_row_ = fld.row;
    pos_col_ = fld.col;
    set_keycode(wait_key(true));
    complete_field(*w, f);
}

void Runtime::ask() {
    if (in_idle_) refuse_in_idle();
    set_keycode(wait_key(true));
}

}  // namespace rt
