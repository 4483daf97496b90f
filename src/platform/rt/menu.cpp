// ACCEPT on a menu field. The menu keeps its current option between ACCEPTs (the first begins at
// option 1); CHOICE() is the current option of the menu last accepted.
//
// On entry the current option is drawn in the current colours and every other option in the
// normal ones; then ROW()/COL() and the cursor go to its hot character and the option procedure
// runs; then the menu waits for a key like every program wait (idle procedure, aliases, alerts):
//   Up, Left, Shift-Tab   the previous option current (option 1 goes to the last)
//   Down, Right, Tab      the next option current (the last goes to option 1)
//   Enter                 completes with the current option
//   a hot character       (case ignored) that option current, and completes
//   Esc, an alerted key   completes
// Each move redraws the option left and the option reached, then repositions and runs the option
// procedure again, also when it lands on the same option. KEYCODE() is the last key read. A menu
// without options completes at once.

#include <algorithm>

#include "platform/rt/functions.h"
#include "platform/rt/runtime.h"
#include "platform/rt/window_state.h"

namespace rt {

void Runtime::draw_option(const OpenWindow& w, std::size_t field, int option, bool current) {
    const MenuField& menu = *w.fields[field].menu;
    const MenuOption& o = menu.options[std::size_t(option - 1)];
    const int row = w.top - 1 + o.row, col = w.left - 1 + o.col;
    const std::uint8_t text_colour = current ? menu.current : menu.normal;
    const std::uint8_t hot_colour = current ? menu.hot_current : menu.hot_normal;
    for (int i = 0; i < int(o.text.size()); ++i)
        if (row >= 1 && row <= kScreenRows)
            put_cell(row, col + i, std::uint8_t(o.text[std::size_t(i)]),
                     map_attribute(i + 1 == o.hot ? hot_colour : text_colour));
}

void Runtime::accept_menu(OpenWindow& w, int f) {
    const auto index = std::size_t(f - 1);
    const int id = w.id;
    const MenuField& menu = *w.fields[index].menu;
    const int n = int(menu.options.size());
    if (n == 0) return complete_field(w, f);

    auto make_current = [&](int k) {
        OpenWindow::Field& fld = w.fields[index];
        const int before = fld.lit;
        fld.choice = fld.lit = k;
        choice_ = k;
        if (before >= 1 && before <= n && before != k) draw_option(w, index, before, false);
        draw_option(w, index, k, true);
        const MenuOption& o = menu.options[std::size_t(k - 1)];
        pos_row_ = std::clamp(w.top - 1 + o.row, 1, kScreenRows);
        pos_col_ = std::clamp(w.left - 1 + o.col + o.hot - 1, 1, kScreenCols);
        cursor_to(pos_row_, pos_col_);
    };
    // The option procedure may close the window; the menu then ends without completing.
    auto run_option_proc = [&] {
        if (menu.option_proc) menu.option_proc();
        return find_window(id) != nullptr;
    };

    int at = std::clamp(w.fields[index].choice, 1, n);
    for (int k = 1; k <= n; ++k) draw_option(w, index, k, false);
    w.fields[index].lit = 0;
    make_current(at);
    if (!run_option_proc()) return;
    for (;;) {
        const SHORT code = wait_key(true);
        set_keycode(code);
        if (alerted(code) || code == key::enter || code == key::esc) return complete_field(w, f);
        int next = 0;
        switch (code) {
            case key::up:
            case key::left:
            case key::shift_tab: next = at == 1 ? n : at - 1; break;
            case key::down:
            case key::right:
            case key::tab: next = at == n ? 1 : at + 1; break;
            default:
                if (code < 32 || code > 255) break;
                for (int k = 1; k <= n; ++k) {
                    const MenuOption& o = menu.options[std::size_t(k - 1)];
                    if (o.hot < 1 || o.hot > int(o.text.size())) continue;
                    if (upper(o.text[std::size_t(o.hot - 1)]) == upper(char(code))) {
                        make_current(k);
                        return complete_field(w, f);
                    }
                }
        }
        if (next == 0) continue;
        at = next;
        make_current(at);
        if (!run_option_proc()) return;
    }
}

}  // namespace rt
