/*
 * Plays a script into the emulated PC in place of a keyboard and mouse, and checks or saves what
 * the screen shows. poll() turns machine time into host time, runs the steps that are due through
 * run_step(), and asks the program to close once the script is over. Each step moves next_ and
 * ready_at_ on, and from these next_due() tells poll() how long to sleep and virtual_step() how
 * far the clock may go. A step that fails leaves poll() as a ScriptFailure. Steps run only while a
 * sink is attached.
 */
#include "platform/host/headless.h"

#include <algorithm>
#include <thread>

#include "platform/host/cp437.h"
#include "platform/host/keys.h"
#include "platform/host/png.h"

namespace host {

ScriptFailure::ScriptFailure(int line, const std::string& message)
    : std::runtime_error(line > 0 ? "line " + std::to_string(line) + ": " + message : message), line_(line) {}

namespace {

// Joins the lambdas in run_step() into one visitor, so that std::visit picks the one for the
// step's type.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};

std::string seconds_text(Micros d) {
    const auto ms = d.count() / 1000;
    std::string s = std::to_string(ms / 1000);
    if (ms % 1000) {
        // Adding 1000 keeps the leading zeros: 50 ms gives "1050", then "050", then "05", so the
        // text is "0.05 s". The remainder is not zero here, so the trimming stops at a digit.
        std::string frac = std::to_string(1000 + ms % 1000).substr(1);
        while (frac.back() == '0') frac.pop_back();
        s += "." + frac;
    }
    return s + " s";
}

}  // namespace

HeadlessHost::HeadlessHost(std::optional<Script> script, bool real_time)
    : script_(std::move(script)), real_time_(real_time) {}

void HeadlessHost::attach(InputSink* sink, Display* display) {
    Host::attach(sink, display);
    if (!sink) return;
    // The new machine counts from 0 again: if the last poll was at host time 5 s, its time 0
    // becomes 5 s and ready_at_ keeps its meaning.
    if (attached_before_) offset_ = last_;
    attached_before_ = true;
    // Drops the old machine's picture, so that its size does not decide where the mouse may go.
    frame_ = Frame{};
}

// Says only that no step is left to start; the wait set by the last one may still be running,
// which is why poll() also looks at ready_at_.
bool HeadlessHost::script_done() const { return !script_ || next_ >= script_->steps.size(); }

std::optional<Micros> HeadlessHost::next_due(Micros t) const {
    if (!script_) return std::nullopt;
    if (closed_at_) return *closed_at_ + kEndGrace;
    // While a wait-text step is pending, ready_at_ has already passed and would make the wait
    // zero, so the deadline counts instead.
    if (deadline_) return std::max(t, *deadline_);
    return std::max(t, ready_at_);
}

void HeadlessHost::poll(Micros now, Micros max_wait) {
    const Micros t = now + offset_;
    last_ = t;
    if (sink_ && script_) {
        // Steps that finish at t follow one another within a single poll; an input step moves
        // ready_at_ past t and ends the loop. script_done() comes first because it guards the
        // index.
        while (!script_done() && t >= ready_at_)
            if (!run_step(script_->steps[next_], t)) break;
        // The end comes when the last step is over: its wait has passed, its keystroke has been read.
        if (script_done() && t >= ready_at_ && !closed_at_) {
            // Set before the request, since the program may poll again inside the call and would
            // otherwise be asked twice.
            closed_at_ = t;
            sink_->close_request();
        } else if (closed_at_ && t - *closed_at_ >= kEndGrace) {
            throw ScriptFailure(0, "the script has ended, and the program did not end within " +
                                       seconds_text(kEndGrace) + " of being asked to");
        }
    }
    if (real_time_ && max_wait.count() > 0) {
        Micros wait = max_wait;
        // Sleeps no further than the next due time: with 100 ms allowed and a step due in 30 ms,
        // it sleeps 30 ms.
        if (auto due = next_due(t)) wait = std::min(wait, *due - t);
        if (wait.count() > 0) std::this_thread::sleep_for(wait);
    }
}

void HeadlessHost::program_ended() {
    if (!script_) return;
    // A type step sent only in part and a wait-text still pending are both still at next_, so they
    // count as left.
    for (std::size_t i = next_; i < script_->steps.size(); ++i) {
        const Step& s = script_->steps[i];
        if (std::holds_alternative<step::Wait>(s.action) || std::holds_alternative<step::Close>(s.action)) continue;
        throw ScriptFailure(s.line, "the program ended before this step");
    }
}

Micros HeadlessHost::virtual_step(Micros now, Micros max_wait) {
    const Micros t = now + offset_;
    // Something due at t itself does not cut the step, as a step of zero would stop virtual time.
    if (auto due = next_due(t); due && *due > t) return std::min(max_wait, *due - t);
    return max_wait;
}

// The host's own state moves on before a step acts on the program: the program may wait inside the
// call (a Ctrl-Break box waiting for a key), and the polls it makes meanwhile go on with the script.
bool HeadlessHost::run_step(const Step& s, Micros t) {
    const int line = s.line;
    auto finish = [&](Micros ready_at) {
        ++next_;
        ready_at_ = ready_at;
    };
    const Micros gap = t + kInputGap;
    bool done = true;
    std::visit(Overloaded{
                   [&](const step::Key& k) {
                       finish(gap);
                       send_key(k);
                   },
                   [&](const step::Hold& h) {
                       finish(gap);
                       // The state changes before the event goes out, so a Shift press already
                       // carries Shift in its mods. Locks toggle on the press alone.
                       if (is_modifier(h.scan)) set_modifier(mods_, h.scan, h.down);
                       if (is_lock(h.scan) && h.down) toggle_lock(mods_, h.scan);
                       sink_->key({h.scan, h.down, mods_});
                   },
                   [&](const step::Type& ty) {
                       if (ty.text.empty()) return finish(t);
                       // One character goes out per call, and next_ stays put until the last: "ab"
                       // started at 0 sends a at 0 and b at 55 ms, and the next step may run at
                       // 110 ms.
                       const char c = ty.text[typed_++];
                       if (typed_ >= ty.text.size()) {
                           // Cleared before the character is sent, so that a type step reached by
                           // a nested poll starts at its own first character.
                           typed_ = 0;
                           finish(gap);
                       } else {
                           ready_at_ = gap;
                       }
                       send_char(c);
                   },
                   [&](const step::MouseMove& m) {
                       finish(gap);
                       if (m.cell) return move_to_cell(line, m.a, m.b);
                       // Renders first so that the limits are those of the current screen mode.
                       // With no frame yet, the position goes through unchecked.
                       render(t);
                       if (frame_.width > 0 && (m.a >= frame_.width || m.b >= frame_.height))
                           throw ScriptFailure(line, "mouse move px: " + std::to_string(m.a) + " " +
                                                         std::to_string(m.b) + " is outside the " +
                                                         std::to_string(frame_.width) + "x" +
                                                         std::to_string(frame_.height) + " frame");
                       sink_->mouse_motion(m.a, m.b);
                   },
                   [&](const step::MouseButtons& b) {
                       using A = step::MouseButtons::Action;
                       finish(gap);
                       // An action that is neither press nor release passes both tests and gives a
                       // whole click, with no gap between its halves.
                       if (b.action != A::release) sink_->mouse_button(b.button, true);
                       if (b.action != A::press) sink_->mouse_button(b.button, false);
                   },
                   [&](const step::CtrlBreak&) {
                       finish(gap);
                       sink_->ctrl_break();
                   },
                   [&](const step::Close&) {
                       // Leaves closed_at_ alone, so the grace period starts only at the end of
                       // the script, with a request of its own.
                       finish(t);
                       sink_->close_request();
                   },
                   [&](const step::Wait& w) { finish(t + w.duration); },
                   [&](const step::WaitText& w) {
                       // Set on the first try only, so that later polls do not extend the timeout.
                       // The text is looked for before the deadline is tested, so one that appears
                       // just at the deadline still counts.
                       if (!deadline_) deadline_ = t + w.timeout;
                       if (text_matches(line, "wait-text", w.row, w.col, w.text)) {
                           deadline_.reset();
                           finish(t);
                       } else if (t >= *deadline_) {
                           deadline_.reset();
                           throw ScriptFailure(line, "wait-text: \"" + cp437_to_utf8(w.text) +
                                                         "\" did not appear at row " + std::to_string(w.row) +
                                                         " column " + std::to_string(w.col) + " within " +
                                                         seconds_text(w.timeout) + "; it shows \"" +
                                                         shown_at(w.row, w.col, w.text.size()) + "\"");
                       } else {
                           // Ends the loop in poll() with next_ unchanged, so the next poll tries
                           // this step again.
                           done = false;
                       }
                   },
                   [&](const step::ExpectText& e) {
                       finish(t);
                       if (!text_matches(line, "expect-text", e.row, e.col, e.text))
                           throw ScriptFailure(line, "expect-text: row " + std::to_string(e.row) + " column " +
                                                         std::to_string(e.col) + " shows \"" +
                                                         shown_at(e.row, e.col, e.text.size()) + "\", not \"" +
                                                         cp437_to_utf8(e.text) + "\"");
                   },
                   [&](const step::Save& sv) {
                       finish(t);
                       save(line, sv, t);
                   },
               },
               s.action);
    return done;
}

// Sends a whole keystroke: Shift with A goes out as Shift down, A down, A up, Shift up.
void HeadlessHost::send_key(const step::Key& k) {
    // Modifiers already held down by key-down stay down.
    std::vector<Scan> pressed;
    for (Scan m : k.modifiers) {
        const Mods before = mods_;
        set_modifier(mods_, m, true);
        // No change means the modifier was already held; it gets no second press and, not being in
        // `pressed`, no release at the end.
        if (mods_ == before) continue;
        pressed.push_back(m);
        sink_->key({m, true, mods_});
    }
    if (is_modifier(k.scan)) set_modifier(mods_, k.scan, true);
    if (is_lock(k.scan)) toggle_lock(mods_, k.scan);
    sink_->key({k.scan, true, mods_});
    if (is_modifier(k.scan)) set_modifier(mods_, k.scan, false);
    sink_->key({k.scan, false, mods_});
    for (auto it = pressed.rbegin(); it != pressed.rend(); ++it) {
        set_modifier(mods_, *it, false);
        sink_->key({*it, false, mods_});
    }
}

void HeadlessHost::send_char(char c) {
    const auto ks = key_for_char(c);  // the parser let only typable characters through
    if (!ks) return;
    bool shift = ks->shift;
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    // Caps Lock reverses Shift for letters only: with it on, "a" needs Shift to come out small,
    // while digits stay as they are.
    if (letter && mods_.caps_lock) shift = !shift;
    step::Key k;
    k.scan = ks->scan;
    if (shift) k.modifiers.push_back(Scan::lshift);
    send_key(k);
}

void HeadlessHost::render(Micros t) {
    // The display works in machine time, so the offset comes off again.
    if (display_) display_->render(frame_, t - offset_);
}

void HeadlessHost::move_to_cell(int line, int row, int col) {
    render(last_);
    if (!display_ || frame_.width <= 0 || frame_.height <= 0)
        throw ScriptFailure(line, "mouse move: the display has not shown a frame yet");
    const int rows = display_->text_rows(), cols = display_->text_cols();
    if (row > rows || col > cols)
        throw ScriptFailure(line, "mouse move: row " + std::to_string(row) + " column " + std::to_string(col) +
                                      " is off the " + std::to_string(rows) + "x" + std::to_string(cols) + " screen");
    // Graphics modes give no cell size, so it comes from the frame: 640 pixels over 80 columns
    // make 8. Cells count from 1 and the pointer goes to the middle, so column 3 is x = 2 * 8 + 4
    // = 20.
    const int cw = frame_.cell_width > 0 ? frame_.cell_width : frame_.width / cols;
    const int ch = frame_.cell_height > 0 ? frame_.cell_height : frame_.height / rows;
    sink_->mouse_motion((col - 1) * cw + cw / 2, (row - 1) * ch + ch / 2);
}

bool HeadlessHost::text_matches(int line, const char* cmd, int row, int col, const std::string& text) {
    if (!display_) return false;
    const int rows = display_->text_rows(), cols = display_->text_cols();
    // Text that cannot fit fails at once instead of waiting out a timeout. On 80 columns, five
    // characters fit at column 76 (75 + 5 = 80) but not at 77.
    if (row > rows || col - 1 + int(text.size()) > cols)
        throw ScriptFailure(line, std::string(cmd) + ": the text at row " + std::to_string(row) + " column " +
                                      std::to_string(col) + " does not fit on the " + std::to_string(rows) + "x" +
                                      std::to_string(cols) + " screen");
    // The cast matters for codes from 80h up, which are negative where char is signed and would
    // never equal the display's byte.
    for (std::size_t i = 0; i < text.size(); ++i)
        if (display_->char_at(row, col + int(i)) != static_cast<std::uint8_t>(text[i])) return false;
    return true;
}

std::string HeadlessHost::shown_at(int row, int col, std::size_t len) const {
    std::string codes;
    for (std::size_t i = 0; i < len; ++i) codes.push_back(char(display_->char_at(row, col + int(i))));
    return cp437_to_utf8(codes);
}

void HeadlessHost::save(int line, const step::Save& s, Micros t) {
    std::string error;
    bool ok = false;
    using W = step::Save::What;
    if (!display_) throw ScriptFailure(line, "no display to save");
    // A screenshot needs a fresh render into frame_; the text dumps come straight from the display
    // and leave frame_ as it was.
    if (s.what == W::screenshot) {
        render(t);
        ok = write_png(frame_, s.path, error);
    } else {
        const std::string text = s.what == W::screen    ? display_->dump_screen()
                                 : s.what == W::palette ? display_->dump_palette()
                                                        : display_->dump_font();
        ok = write_file(s.path, text.data(), text.size(), error);
    }
    if (!ok) throw ScriptFailure(line, error);
}

}  // namespace host
