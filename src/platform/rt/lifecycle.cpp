// Program life: the main procedure, the single program-end slot, RESTART, IDLE, and the events that
// end a program from anywhere (a stop box left with Esc, a second Ctrl-Break, a fatal run-time
// error, a window close from the host).
//
// A program end unwinds every procedure in progress to run_program() by throwing ProgramEnd; the
// windows they opened close on the way. run_program() then closes what is still open, takes the
// procedure from the slot, empties the slot and runs it as the new main procedure; its return is
// another program end. An empty slot ends the program with the exit code. RESTART unwinds the same
// way but runs its own procedure without taking the slot.

#include "platform/pc/bda.h"
#include "platform/rt/errors.h"
#include "platform/rt/runtime.h"

namespace rt {

int Runtime::run_program(Proc main) {
    stopped_.clear();
    Proc next = std::move(main);
    while (next) {
        try {
            Proc current = std::move(next);
            next = nullptr;
            current();
        } catch (const ProgramEnd&) {
        } catch (Restart& r) {
            close_all_windows();
            next = std::move(r.proc);
            continue;
        } catch (const FatalError& e) {
            close_all_windows();
            stopped_ = std::string("run-time error: ") + e.what();
            fatal_box(e.what());
        }
        in_idle_ = false;
        close_all_windows();
        next = std::exchange(end_slot_, nullptr);
    }
    return exit_code_;
}

void Runtime::set_idle(Proc p, int interval_seconds, IdleDue due) {
    idle_ = std::move(p);
    idle_due_ = std::move(due);
    idle_interval_ = std::max(interval_seconds, 0);
}

void Runtime::set_restart_proc(Proc p) { end_slot_ = std::move(p); }

void Runtime::restart(Proc p) { throw Restart{std::move(p)}; }

void Runtime::end_program() { throw ProgramEnd{}; }

void Runtime::break_hook() {
    // Called from inside the keyboard's host poll: only note it; the next poll of the run time acts.
    break_pending_ = true;
}

void Runtime::check_events() {
    if (m_.close_requested()) end_program();
    if (!break_pending_) return;
    break_pending_ = false;
    if (in_stop_box_) end_program();  // a second Ctrl-Break while the stop box shows
    stop("Ctrl-Break pressed");
}

void Runtime::stop(std::string_view message) {
    in_stop_box_ = true;
    SHORT k = 0;
    try {
        k = message_box("STOP", {std::string(message), "", "Esc: end the program    Enter: go on"},
                        {key::esc, key::enter}, 0x4F);
    } catch (const ProgramEnd&) {
        // A second Ctrl-Break or a close while the box shows.
        in_stop_box_ = false;
        stopped_ = message;
        throw;
    } catch (...) {
        in_stop_box_ = false;
        throw;
    }
    in_stop_box_ = false;
    if (k == key::esc) {
        stopped_ = message;
        end_program();
    }
}

}  // namespace rt
