#include "app/main_form.h"

#include "app/kvantir.h"
#include "app/main_screen.h"
#include "app/palettes.h"
#include "framework/core/form_helpers.h"
#include "framework/core/hit_tests.h"
#include "framework/core/keys.h"
#include "framework/core/message.h"
#include "framework/core/mouse.h"
#include "framework/core/vtm_idle.h"
#include "framework/core/warnfs.h"
#include "framework/files/cfm.h"
#include "platform/rt/errors.h"
#include "platform/rt/functions.h"

namespace app {

namespace {
constexpr rt::SHORT kCtrlEnter = 280;
constexpr rt::SHORT kCurrent = rt::kCurrentField;
constexpr rt::SHORT kBefore = rt::kCurrentField - 1;
constexpr int kLoopGuardPerField = 4;

bool is_up_or_esc(rt::SHORT key) { return key == rt::key::up || key == rt::key::esc; }
// The alerted keys that nothing in a pass has consumed.
bool unconsumed(rt::SHORT key) {
    return rt::inrange(key, 277, 282) || rt::inrange(key, 288, 603) || rt::inrange(key, 605, 9999);
}
}  // namespace

void MAIN(Kvantir& k) {
    MainForm form(k);
    form.run();
}

MainForm::MainForm(Kvantir& kv) : k(kv), context_(kv, "MAIN", "PemraForm", 1) {}

rt::SHORT MainForm::key() const { return rt::SHORT(k.rt.keycode()); }
int MainForm::field() const { return k.rt.field(); }

void MainForm::run() {
    entry();
    while (pass() == Next::pass) {
    }
    leaving();
}

void MainForm::entry() {
    auto& G = k.G;
    auto& ctx = G.PROC_CONTEXT;

    // 1. The context protocol's entry step was taken as the form's locals were made.
    G.RIGHT_BUTTON_EXIT = 0;
    G.EVENT_HANDLED = 0;
    FileInstance = rt::SHORT(rt::text_number(fw::CFM_INIT(k, "MAIN")));
    fw::CFM_CHECK(k, k.COLOR, "COLOR", rt::VarRef::of(FileInstance), "MAIN");
    k.modules.call("SAVE_ALIAS", {rt::Arg(alias_slot)});
    G.FORM_ACTION = 2;
    // A file without record 1 gets one, blank; an error of the ADD is not looked at.
    k.COLOR.get(1);
    if (k.rt.errorcode() != 0) k.COLOR.add();
    CC(k);
    fill_cursor_tables();

    // 10. The screen, open until MAIN returns.
    screen_def_ = MainScreen(k);
    screen_ = k.rt.open_screen(screen_def_);
    if (G.MOUSE_PRESENT != 0) {
        ctx.set_LIMIT(fw::proc_context::LIMIT_TOP, 1);
        ctx.set_LIMIT(fw::proc_context::LIMIT_LEFT, 1);
        ctx.set_LIMIT(fw::proc_context::LIMIT_BOTTOM, 25);
        ctx.set_LIMIT(fw::proc_context::LIMIT_RIGHT, 80);
        k.modules.call("SETPTRLIMIT", {1, 1, 25, 80});
    }
    k.rt.setcursor();
    redraw();
    k.rt.set_display(screen_, main_display::FontCodeDisplay, "22");
    EditAllMode = 0;
    k.rt.display();

    // 17. Clicks made before the form was up are forgotten.
    if (G.BUTTON_EVENT != G.NO_BUTTON) {
        fw::CKFIELDS(k);
        G.BUTTON_EVENT = G.NO_BUTTON;
        fw::CLEARBTNPRS(k);
    }
}

// The context protocol's before-wait step, and the guard against an edit-all pass that would
// never end.
void MainForm::before_wait() {
    context_.to_front();
    if (EditAllMode == 1 && ++LoopGuardCount > kLoopGuardPerField * k.rt.list_count()) {
        fw::MESSAGE(k, "Infinite loop occured in Edit Lines");
        EditAllMode = 0;
        LoopGuardCount = 0;
        k.rt.select(main_field::PALETTE_LIST);
    }
}

MainForm::Next MainForm::pass() {
    auto& G = k.G;
    auto& ctx = G.PROC_CONTEXT;

    ctx.CURRENT_PROC_NAME() = "MAIN";
    ctx.CURRENT_TEMPLATE() = "PemraForm";
    redraw();
    fw::STDALERTS(k, rt::VarRef::of(AlertFlag));
    before_wait();
    if (EditAllMode == 1) k.rt.select();
    k.rt.alert(rt::key::tab);
    // 7. Shift-Tab is read as Esc in the confirm field only.
    if (G.MOUSE_FIELD == main_field::CONFIRM) {
        G.MOUSE_FIELD = 0;
        k.rt.select(kCurrent);
    } else if (k.rt.list_pos() == main_field::CONFIRM) {
        k.rt.alias(rt::key::shift_tab, rt::key::esc);
    } else {
        k.rt.alias(rt::key::shift_tab, rt::key::shift_tab);
    }
    // 8. A pointer resting on the field that waits is moved two columns to its left.
    if (G.MOUSE_PRESENT != 0) {
        k.rt.alias(fw::MOUSE_CLICK_KEY, fw::MOUSE_CLICK_KEY);
        const int f = fw::selected_field(k.rt);
        const int row = int(k.modules.call_number("FLMSEPTRROW"));
        const int col = int(k.modules.call_number("FLMSEPTRCOL"));
        if (rt::inrange(row, k.rt.row(f), k.rt.row(f) + G.LIST_ROWS) &&
            rt::inrange(col, k.rt.col(f), k.rt.col(f) + k.rt.cols(f)))
            k.modules.call("POSMSEPTR", {k.rt.row(f), k.rt.col(f) - 2});
    }
    wait();

    // From here on the palette list comes back when its wait read the mouse-click key.
    for (;;) {
        if (G.BUTTON_EVENT != 0) mouse_event();
        G.NAV_DIRECTION = rt::BYTE(EditAllMode * 2);
        if (key() == rt::key::up) {
            k.rt.update(kCurrent);
            G.NAV_DIRECTION = 1;
            k.rt.select(kBefore);
        } else if (key() == rt::key::esc) {
            G.NAV_DIRECTION = 1;
            k.rt.select(kBefore);
        }
        // 13. Up, Esc and Shift-Tab in the confirm field go back to the list.
        if (field() == main_field::CONFIRM && is_up_or_esc(key())) {
            k.rt.select(main_field::PALETTE_LIST);
            return Next::pass;
        }
        if (G.EVENT_HANDLED == 1) return Next::pass;
        if (G.RIGHT_BUTTON_EXIT == 1) return Next::leave;
        key_routine();
        if (G.EVENT_HANDLED == 1 || ProcedureCalled == 1) return Next::pass;
        if (G.RIGHT_BUTTON_EXIT == 1) return Next::leave;
        fw::AFTENT(k);
        // 19. No key (a push button pressed its key): the same field again, and a key is read.
        if (key() == rt::key::no_key) {
            k.rt.select(kCurrent);
            fw::SETKCD(k, 0);
            return Next::pass;
        }
        // 20. During an edit-all pass no field's own code runs; a key ends the pass.
        if (EditAllMode == 1 && field() != main_field::LAST) {
            if (key() != 0) {
                EditAllMode = 0;
                k.rt.select(kCurrent);
            }
            if (G.NAV_DIRECTION != 1) return Next::pass;
        }
        if (is_up_or_esc(key()) || key() == rt::key::ctrl_esc) {
            if (field() == main_field::FIRST || key() == rt::key::ctrl_esc) return Next::leave;
            k.rt.select(kBefore);
        }
        if (is_up_or_esc(key())) {
            k.rt.update(kCurrent);
            k.rt.select(kBefore);
            G.NAV_DIRECTION = 1;
        }
        if (key() == kCtrlEnter) {
            k.rt.update();
            k.rt.select(main_field::PALETTE_LIST);
            k.rt.select();
            begin_edit_all();
            return Next::pass;
        }
        // 24. Edit-all, second part: here FIELD() is the last field.
        if (EditAllMode == 1) {
            if (EditAllCount == field() - 1) {
                EditAllMode = 0;
                EditAllCount = 0;
                k.rt.select(kCurrent);
                return Next::pass;
            }
            ++EditAllCount;
        }
        if (field() == main_field::FIRST) return is_up_or_esc(key()) ? Next::leave : Next::pass;

        // 26. The field's own code.
        if (EditAllMode != 1) {
            const int f = field();
            if (f == main_field::PALETTE_LIST) {
                const FieldCode c = palette_list();
                if (c == FieldCode::mouse_event) continue;
            } else if (f >= main_field::PICK1 && f <= main_field::PICK10) {
                pick_field(f - main_field::PICK1 + 1);
            } else if (f == main_field::CONFIRM) {
                if (confirm_field() == FieldCode::next_pass) return Next::pass;
            }
        }
        if (field() == main_field::LAST) return last_field();
        if (G.EVENT_HANDLED == 1) return Next::pass;
        if (unconsumed(key())) {
            if (key() != fw::MOUSE_CLICK_KEY) k.rt.beep();
            k.rt.select(kCurrent);
            G.BUTTON_EVENT = G.NO_BUTTON;
        }
        return Next::pass;
    }
}

// ACCEPT with the pointer shown while it waits.
void MainForm::wait() {
    auto& G = k.G;
    G.INPUT_MODE = 1;
    G.EVENT_HANDLED = 0;
    G.RIGHT_BUTTON_EXIT = 0;
    ProcedureCalled = 0;
    const bool pointer = G.MOUSE_PRESENT * G.PROC_CONTEXT.SHOW_POINTER() != 0;
    if (pointer) {
        G.BUTTON_EVENT = G.NO_BUTTON;
        k.modules.call("SHOWMSEPTR");
    }
    k.rt.accept();
    if (key() != rt::key::esc) k.rt.update(kCurrent);
    if (pointer) k.modules.call("HIDEMSEPTR");
}

void MainForm::mouse_event() {
    auto& G = k.G;
    fw::CKFIELDS(k);
    if (G.MOUSE_FIELD == main_field::CONFIRM) {
        fw::SETKCD(k, rt::key::enter);
        G.EVENT_HANDLED = 0;
        return;
    }
    fw::GETICONS(k, "F");
    // The label under the press counts; the hot key that reading it may have set does not.
    const rt::SHORT saved = key();
    const std::string text = fw::FSBTNPRSICON(k, G.BUTTON_LEFT);
    fw::SETKCD(k, saved);
    if (text == "[]" || text == fw::chr(169) + fw::chr(170)) {
        fw::SETKCD(k, rt::key::ctrl_esc);
        G.EVENT_HANDLED = 0;
    }
}

// Enter, Ctrl-Enter or no key: the next ACCEPT reaches the last field. Any other key: a beep.
MainForm::FieldCode MainForm::confirm_field() {
    if (key() == rt::key::enter || key() == kCtrlEnter || key() == 0) {
        k.rt.select(main_field::LAST);
        return FieldCode::go_on;
    }
    k.rt.beep();
    k.rt.select(main_field::CONFIRM);
    return FieldCode::next_pass;
}

void MainForm::begin_edit_all() {
    EditAllMode = 1;
    LoopGuardCount = 0;
    EditAllCount = 0;
}

MainForm::Next MainForm::last_field() {
    auto& G = k.G;
    if (key() == 0) {
        redraw();
        k.rt.select(kCurrent);
    }
    // Reached from the confirm field: an edit-all pass through every field first, back to here.
    if (EditAllMode == 0) {
        k.rt.select(main_field::PALETTE_LIST);
        k.rt.update();
        begin_edit_all();
        return Next::pass;
    }
    switch (G.FORM_ACTION) {
        case 1: k.COLOR.add(); break;
        case 2: k.COLOR.put(); break;
        case 3: k.COLOR.erase(); break;
        default: break;
    }
    const int error = k.rt.errorcode();
    if (error == rt::err::duplicate_key || error == rt::err::record_changed) {
        EditAllMode = 0;
        k.rt.beep();
        k.rt.select(main_field::PALETTE_LIST);
        return Next::pass;
    }
    if (!rt::clip(k.rt.error()).empty()) {
        EditAllMode = 0;
        fw::WARNFS(k, k.rt.error());
    }
    return Next::leave;
}

void MainForm::leaving() {
    fw::CFM_EXIT(k, "MAIN", rt::VarRef::of(FileInstance));
    context_.leave();
    k.modules.call("REST_ALIAS", {rt::Arg(alias_slot)});
}

}  // namespace app
