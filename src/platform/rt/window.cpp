// The window stack: opening saves the area a window covers (characters and attributes) and draws
// the window from its table; closing puts the area back exactly. Windows normally close last in,
// first out; closing one that is not on top closes the windows above it first, so that every area
// comes back as it was.

#include <algorithm>

#include "platform/rt/runtime.h"
#include "platform/rt/window_state.h"

namespace rt {

namespace {
constexpr std::uint8_t kBlank = ' ';

// Inherits the call operator of each lambda and brings them into one overload set, so std::visit
// picks the lambda by the alternative's type. An alternative that no lambda takes fails to
// compile.
template <class... Fs>
struct Overloaded : Fs... {
    using Fs::operator()...;
};
template <class... Fs>
Overloaded(Fs...) -> Overloaded<Fs...>;
}  // namespace

// Places the window, saves what it will cover, draws it, and only then puts it on the stack.
// Without a given row or column it is centred: 11 rows on a 25-row screen give (25 - 11) / 2 + 1 =
// 8.
Window Runtime::open_screen(const ScreenDef& def) {
    set_keycode(0);
    auto w = std::make_unique<OpenWindow>();
    w->id = next_window_id_++;
    // Only the address is kept, and menu fields point into the same table, so the definition must
    // outlive the window. close_screen finds the window by this address.
    w->def = &def;
    w->top = def.row.value_or((kScreenRows - def.rows) / 2 + 1);
    w->left = def.col.value_or((kScreenCols - def.cols) / 2 + 1);

    // Clips the saved area to the screen. A window with top 0 and 3 rows ends at row 2, so rows 1
    // and 2 are saved; one wholly off the screen gives a negative count, which becomes 0.
    w->save_top = std::max(w->top, 1);
    w->save_left = std::max(w->left, 1);
    w->save_rows = std::max(0, std::min(w->top + def.rows - 1, kScreenRows) - w->save_top + 1);
    w->save_cols = std::max(0, std::min(w->left + def.cols - 1, kScreenCols) - w->save_left + 1);
    w->saved.reserve(std::size_t(w->save_rows * w->save_cols));
    // Row by row, the order in which close_window reads the cells back. This has to come before
    // any drawing.
    for (int r = 0; r < w->save_rows; ++r)
        for (int c = 0; c < w->save_cols; ++c) w->saved.push_back(cell(w->save_top + r, w->save_left + c));

    // A window that is not cleared lets the old cells show wherever no item draws.
    if (def.cleared) {
        const std::uint8_t attr = map_attribute(def.colour);
        for (int r = w->top; r < w->top + def.rows; ++r)
            for (int c = w->left; c < w->left + def.cols; ++c) put_cell(r, c, kBlank, attr);
    }
    // Areas are painted first, whatever their place in the table, so that they never wipe out text
    // or fields. Text without a colour of its own then takes the attribute the paint left.
    for (const auto& item : def.items) draw_item(*w, item, true);
    for (const auto& item : def.items) draw_item(*w, item, false);
    windows_.push_back(std::move(w));
    // The id is read from the stack because w is empty after the move.
    return Window(*this, windows_.back()->id);
}

void Runtime::draw_text(int row, int col, const std::vector<TextRun>& runs, std::optional<std::uint8_t> colour) {
    if (row < 1 || row > kScreenRows) return;
    int c = col;
    for (const auto& run : runs) {
        // A run with a skip only moves the column on; its characters are not drawn.
        if (run.skip > 0) {
            c += run.skip;
            continue;
        }
        for (const char ch : run.chars) {
            // Without a colour each character keeps the attribute already in its cell, the high
            // byte: a cell of 1F41h gives 1Fh.
            const auto attr = colour ? map_attribute(*colour) : std::uint8_t(cell(row, c) >> 8);
            put_cell(row, c++, std::uint8_t(ch), attr);
        }
    }
}

// Fields and display fields are registered as the window is drawn, in table order.
void Runtime::draw_item(OpenWindow& w, const ScreenItem& item, bool paint_pass) {
    // Table positions count from 1 within the window: with top 8, an item in row 3 lands in row 3
    // + 7 = 10.
    const int dr = w.top - 1, dc = w.left - 1;
    std::visit(Overloaded{
                   [&](const PaintArea& p) {
                       if (!paint_pass) return;
                       const std::uint8_t attr = map_attribute(p.colour);
                       for (int r = p.row; r < p.row + p.rows; ++r)
                           for (int c = p.col; c < p.col + p.cols; ++c) {
                               // An attributes-only area recolours what is there, so the character
                               // is read back from the cell before it is written.
                               const auto ch = p.attributes_only ? std::uint8_t(cell(r + dr, c + dc)) : kBlank;
                               put_cell(r + dr, c + dc, ch, attr);
                           }
                   },
                   [&](const TextItem& t) {
                       if (paint_pass) return;
                       // Each copy lies step rows below the one before: row 2, step 3 and repeat 3
                       // give rows 2, 5 and 8 of the window.
                       for (int i = 0; i < t.repeat; ++i) draw_text(t.row + dr + i * t.step, t.col + dc, t.runs, t.colour);
                   },
                   [&](const DisplayField& d) {
                       if (paint_pass) return;
                       // Nothing is drawn yet. The position in this list is the index that
                       // set_display takes.
                       w.displays.push_back({d.row + dr, d.col + dc, d.width, d.colour, d.right_aligned});
                   },
                   [&](const EntryField& e) {
                       if (paint_pass) return;
                       w.fields.push_back({e.row + dr, e.col + dc, false, e.picture, e.var, e.colour, {}});
                       write_field(w, w.fields.size() - 1);
                   },
                   [&](const KeyWaitField& k) {
                       if (paint_pass) return;
                       w.fields.push_back({k.row + dr, k.col + dc, true, Picture::none(), {}, k.colour, k.prompt});
                       write_field(w, w.fields.size() - 1);
                   },
                   [&](const MenuField& m) {
                       if (paint_pass) return;
                       OpenWindow::Field f{0, 0, false, Picture::none(), {}, std::nullopt, {}};
                       // A menu takes the position of its first option; one without options stays
                       // at 0, 0.
                       if (!m.options.empty()) {
                           f.row = m.options.front().row + dr;
                           f.col = m.options.front().col + dc;
                       }
                       f.menu = &m;
                       w.fields.push_back(std::move(f));
                       write_field(w, w.fields.size() - 1);
                   },
               },
               item);
}

void Runtime::write_field(const OpenWindow& w, std::size_t index) {
    const OpenWindow::Field& f = w.fields[index];
    if (f.menu) {
        // Options count from 1, so the initial lit value of 0 draws them all unlit.
        for (int k = 1; k <= int(f.menu->options.size()); ++k) draw_option(w, index, k, k == f.lit);
        return;
    }
    // A picture that is neither literal nor text leaves this empty, and nothing is drawn.
    std::string text;
    if (f.key_wait)
        text = f.prompt;
    else if (f.picture.kind == Picture::Kind::literal)
        text.assign(1, char(f.picture.literal));
    else if (f.picture.kind == Picture::Kind::text)
        text = pad_text(f.var ? f.var.text() : std::string(), std::size_t(f.picture.width));
    draw_text(f.row, f.col, {lit(text)}, f.colour);
}

void Runtime::set_display(const Window& handle, std::size_t index, std::string_view text) {
    OpenWindow* w = find_window(handle.id());
    // A closed window or an index past the last display field is ignored.
    if (!w || index >= w->displays.size()) return;
    const OpenWindow::Display& d = w->displays[index];
    const auto width = std::size_t(std::max(d.width, 0));
    std::string shown;
    if (d.right_aligned) {
        // Leading blanks are dropped; for an all-blank text the min turns npos into the length,
        // giving an empty view. What is too long keeps its right end: "12345" in width 3 shows
        // "345", and "42" in width 5 gets three blanks in front.
        const std::string_view v = clip(text.substr(std::min(text.find_first_not_of(' '), text.size())));
        shown = v.size() >= width ? std::string(v.substr(v.size() - width)) : std::string(width - v.size(), ' ') + std::string(v);
    } else {
        shown = pad_text(text, width);
    }
    draw_text(d.row, d.col, {lit(shown)}, d.colour);
}

Runtime::OpenWindow* Runtime::find_window(int id) {
    for (auto& w : windows_)
        if (w->id == id) return w.get();
    return nullptr;
}

bool Runtime::window_open(int id) const {
    return std::any_of(windows_.begin(), windows_.end(), [&](const auto& w) { return w->id == id; });
}

void Runtime::close_window(int id) {
    // Without this check an unknown id would make the loop below close every window.
    if (!window_open(id)) return;
    while (!windows_.empty()) {
        const OpenWindow& w = *windows_.back();
        std::size_t i = 0;
        for (int r = 0; r < w.save_rows; ++r)
            for (int c = 0; c < w.save_cols; ++c, ++i)
                put_cell(w.save_top + r, w.save_left + c, std::uint8_t(w.saved[i]), std::uint8_t(w.saved[i] >> 8));
        // Compared before the pop, which destroys the window that w refers to.
        const bool last = w.id == id;
        windows_.pop_back();
        if (last) break;
    }
}

void Runtime::close_screen(const ScreenDef& def) {
    // Searches from the top, so of several windows opened from one table the newest closes. The
    // loop must return at once because closing invalidates the iterator.
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it)
        if ((*it)->def == &def) return close_window((*it)->id);
}

void Runtime::close_all_windows() {
    // Closing the bottom window takes all those above it along.
    if (!windows_.empty()) close_window(windows_.front()->id);
}

}  // namespace rt
