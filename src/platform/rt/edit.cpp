// The plain editing of an entry field with a text picture: the field's cells on the screen are the
// edit buffer (UPDATE stores them into the variable). Keys:
//   printable characters  overwrite at the cursor and move it right (it stops on the last cell)
//   Backspace / Del       delete before / at the cursor, the rest moves left
//   Left, Right, Home, End move the cursor (End: behind the last non-blank, on the last cell at most)
//   Enter, Tab, alerted   complete the field forwards; ACCEPT returns
//   Shift-Tab, Up         go back to the previous field (not past field 1); ACCEPT does not return,
//                         and a field reached that way is taken as ACCEPT takes it (a key-wait
//                         field waits, one that completes at once completes)
// Other keys are ignored.

#include <algorithm>

#include "platform/rt/runtime.h"
#include "platform/rt/window_state.h"

namespace rt {

void Runtime::edit_field(OpenWindow& w, int f) {
    for (;;) {
        const OpenWindow::Field& fld = w.fields[std::size_t(f - 1)];
        if (fld.key_wait) {
            pos_row_ = fld.row;
            pos_col_ = fld.col;
            set_keycode(wait_key(true));
            return complete_field(w, f);
        }
        if (fld.menu) return accept_menu(w, f);
        if (fld.picture.kind != Picture::Kind::text) return complete_field(w, f);
        const int width = std::max(fld.picture.width, 1);
        auto text_at = [&](int i) { return std::uint8_t(cell(fld.row, fld.col + i)); };
        auto put = [&](int i, std::uint8_t ch) {
            const auto attr = fld.colour ? map_attribute(*fld.colour) : std::uint8_t(cell(fld.row, fld.col + i) >> 8);
            put_cell(fld.row, fld.col + i, ch, attr);
        };
        int at = 0;
        bool back = false;
        while (!back) {
            pos_row_ = fld.row;
            pos_col_ = fld.col + at;
            cursor_to(pos_row_, pos_col_);

            const SHORT code = wait_key(true);
            set_keycode(code);
            if (alerted(code) || code == key::enter || code == key::tab) return complete_field(w, f);
            switch (code) {
                case key::shift_tab:
                case key::up:
                    if (f > 1) {
                        --f;
                        back = true;
                    }
                    break;
                case key::left: at = std::max(at - 1, 0); break;
                case key::right: at = std::min(at + 1, width - 1); break;
                case key::home: at = 0; break;
                case key::end: {
                    int last = width;
                    while (last > 0 && text_at(last - 1) == ' ') --last;
                    at = std::min(last, width - 1);
                    break;
                }
                case key::backspace:
                case key::del: {
                    if (code == key::backspace) {
                        if (at == 0) break;
                        --at;
                    }
                    for (int i = at; i < width - 1; ++i) put(i, text_at(i + 1));
                    put(width - 1, ' ');
                    break;
                }
                default:
                    if (code >= 32 && code <= 255 && code != 127) {
                        put(at, std::uint8_t(code));
                        at = std::min(at + 1, width - 1);
                    }
            }
        }
    }
}

}  // namespace rt
