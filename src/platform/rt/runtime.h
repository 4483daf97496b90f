#pragma once
// The application run time: one Runtime object per running program (KVANTIR and KSTLOGO each get
// their own when the second runs inside the first); the emulated PC is shared by both.
//
// Data items that extension modules reach through the service entry (the current key code, the
// error code, the PSP segment) live in emulated memory, in the run time's data block, so that a
// module's write through ES:DI is what KEYCODE() and ERRORCODE() read back.
//
// Method names follow the run time's operation names: SHOW is show(), OPEN(screen) is open_screen(),
// KEYCODE() is keycode(). docs/runtime.md has the full table and the model.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/pc/machine.h"
#include "platform/rt/screen.h"
#include "platform/rt/values.h"

namespace rt {

class Runtime;
class Files;
class Modules;

// Where a program stands in DOS: its PSP (command tail at 80h, environment segment at 2Ch).
struct ProgramContext {
    std::uint16_t psp = 0;
};

using Proc = std::function<void()>;

// Thrown to end the program: unwinds every procedure in progress to the run time's top, which then
// runs the program-end course. Not a std::exception, so that no handler of the system's code takes it.
struct ProgramEnd {};
// Thrown by restart(): the same unwinding, then `proc` runs as the new main procedure.
struct Restart {
    Proc proc;
};

// An open window. It closes when the handle goes out of scope (the procedure that opened it returns)
// or earlier by close(); closing a window that is already closed does nothing.
class Window {
public:
    Window() = default;
    Window(Runtime& rt, int id) : rt_(&rt), id_(id) {}
    Window(Window&& o) noexcept : rt_(std::exchange(o.rt_, nullptr)), id_(o.id_) {}
    Window& operator=(Window&& o) noexcept;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window() { close(); }
    void close();
    bool is_open() const;
    int id() const { return id_; }

private:
    Runtime* rt_ = nullptr;
    int id_ = 0;
};

// Key codes of the run time's numbering that the run time itself acts on.
namespace key {
inline constexpr SHORT esc = 256, enter = 257, backspace = 258, tab = 259, home = 261, up = 262,
                       left = 265, right = 266, end = 268, down = 269, del = 272, shift_tab = 276,
                       ctrl_esc = 279, no_key = 9999;
}  // namespace key

class Runtime {
public:
    Runtime(pc::Machine& m, ProgramContext ctx);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    pc::Machine& machine() { return m_; }
    const ProgramContext& context() const { return ctx_; }

    // The run time's data items in emulated memory, numbered as the service entry numbers them.
    pc::FarPtr data_item(std::uint8_t number) const;
    static constexpr std::uint8_t kItemKeyCode = 0x1A;
    static constexpr std::uint8_t kItemErrorCode = 0x1D;
    static constexpr std::uint8_t kItemPsp = 0x44;
    static constexpr std::uint8_t kDataItems = 0x5D;  // 93 entries, 00h-5Ch

    std::int16_t keycode() const;
    void set_keycode(std::int16_t code);
    std::int16_t errorcode() const;
    void set_errorcode(std::int16_t code);

    // ---- Program life (lifecycle.cpp) ----
    // Runs `main` as the main procedure, then the program-end course; returns the exit code.
    int run_program(Proc main);
    // IDLE(procedure, interval): interval 0 calls it on every poll of a key wait; n seconds at most
    // once in n seconds. `due`, asked after each call with CLOCK() as it reads then, gives the
    // hundredths until the procedure next has something to do that no input brings (nullopt: not
    // known). In real time the key wait sleeps until then, or until input comes, rather than
    // calling it again at the next timer tick.
    using IdleDue = std::function<std::optional<LONG>(LONG clock)>;
    void set_idle(Proc p, int interval_seconds = 0, IdleDue due = nullptr);
    void set_restart_proc(Proc p);  // the single program-end slot
    bool restart_proc_set() const { return static_cast<bool>(end_slot_); }
    [[noreturn]] void restart(Proc p);
    [[noreturn]] void end_program();
    // STOP(message): Esc (or Ctrl-Break while it shows) ends the program, Enter returns.
    void stop(std::string_view message);
    // The program is ending because of `message` though its stop box returned (a fatal file error).
    void stopped_on(std::string_view message) { stopped_ = message; }
    // The message of the stop box or error box through which the program ended; empty otherwise.
    const std::string& stopped() const { return stopped_; }
    void set_exit_code(int code) { exit_code_ = code; }
    // Ctrl-Break and a host close request are taken at every poll of the run time.
    void check_events();

    // ---- Screens and windows (screen.cpp, window.cpp) ----
    [[nodiscard]] Window open_screen(const ScreenDef& def);
    void close_screen(const ScreenDef& def);  // the topmost open window of that definition
    void close_window(int id);
    void close_all_windows();
    bool window_open(int id) const;
    std::size_t open_windows() const { return windows_.size(); }
    // Assigns a text to display field `index` (counted among the display fields of the window).
    void set_display(const Window& w, std::size_t index, std::string_view text);

    void show(int row, int col, std::string_view text);
    void paint(int row, int col, int rows, int cols);
    void blank();
    void set_colour(int fg, int bg);  // SETHUE(foreground, background)
    void set_colour();                // SETHUE(): colour off
    std::optional<std::uint8_t> colour() const { return colour_; }
    // Replaces entries 0.. of the 32-entry colour translation map.
    void set_colour_map(std::span<const std::uint8_t> entries);
    std::uint8_t map_attribute(std::uint8_t attr) const;
    void setcursor();  // hides the cursor
    void setcursor(int row, int col);
    void screen_read(int row, int col, VarRef out);
    int fg_at(int row, int col);
    int bg_at(int row, int col);
    int row() const { return pos_row_; }  // the current position
    int col() const { return pos_col_; }
    void help();

    // Direct cell access for the run time's own drawing and for tests.
    std::uint16_t cell(int row, int col) const;
    void put_cell(int row, int col, std::uint8_t ch, std::uint8_t attr);

    // ---- Fields (accept.cpp, fields.cpp) ----
    void accept();
    void ask();
    void select();       // automatic completion of every field
    void select(int f);  // kCurrentField + k: the current field + k
    void update();
    void update(int f);
    void display();
    void display(int f);
    int field() const;       // FIELD()
    int choice() const { return choice_; }  // CHOICE(): the last menu's current option, 0 before any
    int list_pos() const;    // the selected field
    int list_count() const;  // number of fields of the current screen
    int row(int f) const;
    int col(int f) const;
    int rows(int f) const;
    int cols(int f) const;
    void alert();              // clears every range
    void alert(int k);         // k..k
    void alert(int a, int b);  // a..b, a reversed pair swapped
    bool alerted(int code) const;
    static constexpr std::size_t kAlertSlots = 16;
    void clear(VarRef v) { v.clear(); }

    // ---- Keys (keys.cpp) ----
    // ALIAS(key, new key); ALIAS(k, k) removes the pair for k. The table keeps its order.
    void alias(int k, int to);
    const std::vector<std::pair<SHORT, SHORT>>& aliases() const { return aliases_; }
    void set_aliases(std::vector<std::pair<SHORT, SHORT>> pairs) { aliases_ = std::move(pairs); }
    int keyboard();  // KEYBOARD(): the waiting key's code, not taken; 0 when none
    void beep();
    void beep(int hz, int hundredths);
    // The code of a keystroke word, read with shift flags `shift`; `more` when a further key waits.
    static SHORT translate(std::uint16_t keystroke, std::uint8_t shift, bool more);

    // ---- Files, reports and extension modules (files_runtime.cpp) ----
    // Made on first use. The module table's alias services work on this run time's alias table,
    // and its service 91h closes every file and window before DOS ends the program.
    Files& files();
    Modules& modules();
    std::string error() const;  // ERROR(): the text of errorcode(), blank when it is 0
    void set_file_wait(int seconds);

    // ---- Running programs (run.cpp) ----
    void run(std::string_view command);
    void run_noswap(std::string_view command);
    int runcode() const { return runcode_; }

private:
    struct FieldState;
    struct OpenWindow;
    friend class Window;

    // keys.cpp
    std::optional<std::uint16_t> bios_peek();
    std::uint16_t bios_read();
    std::uint8_t bios_shift();
    bool bios_more_waiting();
    SHORT apply_alias(SHORT code) const;
    SHORT wait_key(bool program_wait);  // true: ACCEPT and ASK (aliases, the idle procedure)
    SHORT wait_box_key();           // the run time's own boxes: no idle procedure
    void call_idle();
    pc::Micros key_poll_wait(bool program_wait);  // how long the key wait sleeps between looks

    // window.cpp, screen.cpp
    std::uint32_t cell_linear(int row, int col) const;
    void draw_item(OpenWindow& w, const ScreenItem& item, bool paint_pass);
    void draw_text(int row, int col, const std::vector<TextRun>& runs, std::optional<std::uint8_t> colour);
    void write_field(const OpenWindow& w, std::size_t field);
    OpenWindow* find_window(int id);
    OpenWindow* field_window();
    const OpenWindow* field_window() const;
    int resolve_field(int f) const;
    void complete_field(OpenWindow& w, int f);
    void edit_field(OpenWindow& w, int f);
    void accept_menu(OpenWindow& w, int f);  // menu.cpp
    void draw_option(const OpenWindow& w, std::size_t field, int option, bool current);
    void set_cursor_shape(bool visible);
    void cursor_to(int row, int col);  // INT 10h 02h on page 0, the shape as it is
    // A framed box of the run time's own, centred; returns the key that left it.
    SHORT message_box(std::string_view title, const std::vector<std::string>& lines,
                      const std::vector<SHORT>& keys, std::uint8_t colour);
    void fatal_box(std::string_view message);
    void break_hook();
    void critical_error(pc::Regs& r);
    void do_run(std::string_view command, bool swap);

    pc::Machine& m_;
    ProgramContext ctx_;
    std::uint16_t data_segment_ = 0;  // the run time's data block, allocated from DOS

    // Program life.
    Proc idle_;
    IdleDue idle_due_;
    int idle_interval_ = 0;
    pc::Micros idle_last_{0};
    bool in_idle_ = false;
    Proc end_slot_;
    int exit_code_ = 0;
    bool break_pending_ = false;
    bool in_stop_box_ = false;
    std::string stopped_;
    pc::Machine::Handler old_int1b_, old_int24_;

    // Screen.
    std::vector<std::unique_ptr<OpenWindow>> windows_;
    int next_window_id_ = 1;
    std::optional<std::uint8_t> colour_;
    std::array<std::uint8_t, 32> colour_map_{};
    int pos_row_ = 1, pos_col_ = 1;
    int choice_ = 0;

    // Keys and alerts.
    std::vector<std::pair<SHORT, SHORT>> aliases_;
    std::array<std::optional<std::pair<int, int>>, kAlertSlots> alerts_{};

    int runcode_ = 0;

    // Files and modules, with deleters of their own files so that this header needs only their names.
    std::unique_ptr<Files, void (*)(Files*)> files_{nullptr, nullptr};
    std::unique_ptr<Modules, void (*)(Modules*)> modules_{nullptr, nullptr};
};

}  // namespace rt
