// The run time's own windows: the stop box, the critical-error box, the help window and the error
// box of a fatal run-time error. Each is a framed box, centred, with its message and the keys it
// takes on its last line; it waits without the idle procedure and leaves KEYCODE() alone.

#include <algorithm>

#include "platform/rt/runtime.h"
#include "platform/rt/window_state.h"

namespace rt {

namespace {
// Single-line frame of code page 437.
constexpr std::uint8_t kTopLeft = 0xDA, kTopRight = 0xBF, kBottomLeft = 0xC0, kBottomRight = 0xD9;
constexpr std::uint8_t kHorizontal = 0xC4, kVertical = 0xB3;

ScreenDef box_def(std::string_view title, const std::vector<std::string>& lines, std::uint8_t colour) {
    std::size_t width = title.size() + 4;
    for (const auto& l : lines) width = std::max(width, l.size());
    width = std::min<std::size_t>(width + 4, kScreenCols);
    ScreenDef d;
    d.rows = int(lines.size()) + 2;
    d.cols = int(width);
    d.colour = colour;
    d.cleared = true;
    const int w = int(width);
    const int left_rule = (w - 2 - int(title.size()) - 2) / 2;
    const int right_rule = w - 2 - int(title.size()) - 2 - left_rule;
    d.items.push_back(TextItem{1, 1,
                               {chr(kTopLeft), chr(kHorizontal, left_rule), lit(" "), lit(title), lit(" "),
                                chr(kHorizontal, right_rule), chr(kTopRight)},
                               std::nullopt});
    d.items.push_back(TextItem{2, 1, {chr(kVertical), skip(w - 2), chr(kVertical)}, std::nullopt, int(lines.size()), 1});
    d.items.push_back(TextItem{d.rows, 1, {chr(kBottomLeft), chr(kHorizontal, w - 2), chr(kBottomRight)}, std::nullopt});
    for (std::size_t i = 0; i < lines.size(); ++i)
        d.items.push_back(TextItem{int(i) + 2, 3, {lit(std::string_view(lines[i]).substr(0, std::size_t(w - 4)))}, std::nullopt});
    return d;
}
}  // namespace

SHORT Runtime::message_box(std::string_view title, const std::vector<std::string>& lines,
                           const std::vector<SHORT>& keys, std::uint8_t colour) {
    const ScreenDef def = box_def(title, lines, colour);
    const SHORT saved_key = keycode();
    const auto saved_colour = colour_;
    const int saved_row = pos_row_, saved_col = pos_col_;
    Window w = open_screen(def);
    set_keycode(saved_key);
    SHORT k = 0;
    do {
        k = wait_box_key();
    } while (!keys.empty() && std::find(keys.begin(), keys.end(), k) == keys.end());
    w.close();
    colour_ = saved_colour;
    pos_row_ = saved_row;
    pos_col_ = saved_col;
    return k;
}

void Runtime::fatal_box(std::string_view message) {
    if (m_.close_requested()) return;
    try {
        message_box("RUN-TIME ERROR", {std::string(message), "", "Press any key"}, {}, 0x4F);
    } catch (const ProgramEnd&) {
        // Ctrl-Break or a close while the box shows: the program ends anyway.
    }
}

void Runtime::help() {
    std::string context;
    for (auto it = windows_.rbegin(); it != windows_.rend() && context.empty(); ++it) context = (*it)->def->help;
    message_box("HELP", {"Help for " + (context.empty() ? std::string("this screen") : context),
                         "No help is installed for this program.", "", "Press any key"},
                {}, 0x70);
}

void Runtime::critical_error(pc::Regs& r) {
    // INT 24h: AH bit 7 clear for a disk, DI's low byte the error. Answer in AL: 0 ignore, 1 retry,
    // 3 fail; abort ends the program through the program-end slot.
    static constexpr const char* kErrors[] = {
        "Write-protected disk", "Unknown unit", "Drive not ready", "Unknown command", "Data error",
        "Bad request", "Seek error", "Unknown media", "Sector not found", "Printer out of paper",
        "Write fault", "Read fault", "General failure"};
    const unsigned e = r.di & 0xFF;
    const std::string what = e < std::size(kErrors) ? kErrors[e] : "Device error";
    const bool disk = !(r.ax.h() & 0x80);
    const std::string where = disk ? std::string(" on drive ") + char('A' + r.ax.l()) : std::string();
    const SHORT k = message_box("CRITICAL ERROR", {what + where, "", "A: abort   R: retry   I: ignore   F: fail"},
                                {'a', 'A', 'r', 'R', 'i', 'I', 'f', 'F'}, 0x4F);
    switch (k) {
        case 'a':
        case 'A': end_program();
        case 'r':
        case 'R': r.ax.set_l(1); break;
        case 'i':
        case 'I': r.ax.set_l(0); break;
        default: r.ax.set_l(3); break;
    }
}

}  // namespace rt
