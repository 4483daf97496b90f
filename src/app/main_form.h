#pragma once
// MAIN, the main form: a form over record 1 of COLOR in change mode on MainScreen. It opens COLOR,
// reads record 1 (or adds it), applies the remembered palette, shows the screen and runs its field
// loop around ACCEPT until the user leaves.
//
// The form waits in two places: the palette list (field 2), which reads its own key with ASK, and
// the invisible confirm field (13), the one field in which ACCEPT waits. The list applies a palette
// on an arrow key or an Alt hot letter and moves the flag; passing through the pick fields (3 to 12)
// applies each line's palette, and a click on a line's radio mark while the confirm field waits sets
// that line's flag. F3 loads the next font, F8 shows About, F6 prints the order form. F7 ("Done"),
// the right button and the close box leave without writing; Enter in the confirm field, Ctrl-Enter
// and F2 complete the form: an edit-all pass runs through every field without a key and the last
// field writes record 1 back (the palette procedures have written it each time already).
//
// A pass of the loop is one call of pass(); the palette list's mouse-click case goes back into the
// same pass at its mouse event, so clicks never deepen the stack.

#include <array>
#include <string>

#include "framework/core/form_context.h"
#include "framework/core/globals.h"
#include "framework/ext/alias.h"
#include "platform/rt/runtime.h"
#include "platform/rt/screen.h"
#include "platform/rt/values.h"

namespace app {

class Kvantir;

void MAIN(Kvantir& k);

// MAIN's locals, alive for one call.
class MainForm {
public:
    explicit MainForm(Kvantir& k);
    MainForm(const MainForm&) = delete;
    MainForm& operator=(const MainForm&) = delete;
    void run();

private:
    enum class Next { pass, leave };
    enum class FieldCode { go_on, next_pass, mouse_event };

    // The form (main_form.cpp).
    void entry();
    Next pass();
    void wait();
    void mouse_event();
    FieldCode confirm_field();
    Next last_field();
    void leaving();
    void begin_edit_all();
    void before_wait();

    // The palette list, the pick fields and the keys (main_list.cpp).
    void fill_cursor_tables();
    void redraw();
    void key_routine();
    void apply_palette();
    FieldCode palette_list();
    void pick_field(int line);
    void show_cursor(rt::LONG index);

    rt::SHORT key() const;
    int field() const;

    Kvantir& k;
    // The caller's context and the form's own (CallerContext, OwnContext), taken as MAIN begins.
    fw::FormContext context_;
    rt::ScreenDef screen_def_;
    rt::Window screen_;

    rt::SHORT FileInstance = 0;
    rt::String<20> alias_slot = fw::ext::empty_alias_slot();
    rt::BYTE EditAllMode = 0;
    rt::SHORT EditAllCount = 0;
    rt::SHORT LoopGuardCount = 0;
    rt::LONG PaletteIndex = 0;
    rt::LONG OldPaletteIndex = 0;
    std::array<rt::SHORT, 11> PaletteCursorRow{};  // line k at [k - 1]
    std::array<rt::SHORT, 11> PaletteCursorCol{};
    rt::BYTE ProcedureCalled = 0;
    rt::SHORT SavedFormAction = 0;
    rt::BYTE AlertFlag = 1;  // STDALERTS' flag: Esc, and Up for a one-row field, alerted too
};

}  // namespace app
