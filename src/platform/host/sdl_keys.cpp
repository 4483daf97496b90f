/*
 * Turns SDL keyboard input into the host's terms in two independent ways: a key's scancode is
 * looked up in a constant table, and a modifier bit mask is split into separate flags. Nothing is
 * remembered between calls, so the order of calls does not matter. For a key event the window host
 * calls the scancode lookup first, drops the event if no key matches, and only then translates the
 * modifiers that go with it.
 */
#include "platform/host/sdl_keys.h"

#include <SDL.h>

#include <array>

namespace host {

namespace {

// One row of the table: an SDL scancode and the PC key it stands for.
struct Pair {
    SDL_Scancode sdl;
    Scan pc;
};

// Scancodes name a key's position, not the letter printed on it: the key labelled A on a French
// keyboard arrives as SDL_SCANCODE_Q and becomes Scan::q. The array's size is deduced from the
// list, so a new row needs no count changed, but it must be written as Pair{...}. Two SDL codes
// share Scan::backslash, so the table cannot be turned round to give one SDL key for each PC key.
constexpr std::array kKeys = {
    Pair{SDL_SCANCODE_A, Scan::a}, Pair{SDL_SCANCODE_B, Scan::b}, Pair{SDL_SCANCODE_C, Scan::c},
    Pair{SDL_SCANCODE_D, Scan::d}, Pair{SDL_SCANCODE_E, Scan::e}, Pair{SDL_SCANCODE_F, Scan::f},
    Pair{SDL_SCANCODE_G, Scan::g}, Pair{SDL_SCANCODE_H, Scan::h}, Pair{SDL_SCANCODE_I, Scan::i},
    Pair{SDL_SCANCODE_J, Scan::j}, Pair{SDL_SCANCODE_K, Scan::k}, Pair{SDL_SCANCODE_L, Scan::l},
    Pair{SDL_SCANCODE_M, Scan::m}, Pair{SDL_SCANCODE_N, Scan::n}, Pair{SDL_SCANCODE_O, Scan::o},
    Pair{SDL_SCANCODE_P, Scan::p}, Pair{SDL_SCANCODE_Q, Scan::q}, Pair{SDL_SCANCODE_R, Scan::r},
    Pair{SDL_SCANCODE_S, Scan::s}, Pair{SDL_SCANCODE_T, Scan::t}, Pair{SDL_SCANCODE_U, Scan::u},
    Pair{SDL_SCANCODE_V, Scan::v}, Pair{SDL_SCANCODE_W, Scan::w}, Pair{SDL_SCANCODE_X, Scan::x},
    Pair{SDL_SCANCODE_Y, Scan::y}, Pair{SDL_SCANCODE_Z, Scan::z},
    Pair{SDL_SCANCODE_1, Scan::d1}, Pair{SDL_SCANCODE_2, Scan::d2}, Pair{SDL_SCANCODE_3, Scan::d3},
    Pair{SDL_SCANCODE_4, Scan::d4}, Pair{SDL_SCANCODE_5, Scan::d5}, Pair{SDL_SCANCODE_6, Scan::d6},
    Pair{SDL_SCANCODE_7, Scan::d7}, Pair{SDL_SCANCODE_8, Scan::d8}, Pair{SDL_SCANCODE_9, Scan::d9},
    Pair{SDL_SCANCODE_0, Scan::d0},
    Pair{SDL_SCANCODE_RETURN, Scan::enter}, Pair{SDL_SCANCODE_ESCAPE, Scan::esc},
    Pair{SDL_SCANCODE_BACKSPACE, Scan::backspace}, Pair{SDL_SCANCODE_TAB, Scan::tab},
    Pair{SDL_SCANCODE_SPACE, Scan::space}, Pair{SDL_SCANCODE_MINUS, Scan::minus},
    Pair{SDL_SCANCODE_EQUALS, Scan::equals}, Pair{SDL_SCANCODE_LEFTBRACKET, Scan::lbracket},
    Pair{SDL_SCANCODE_RIGHTBRACKET, Scan::rbracket}, Pair{SDL_SCANCODE_BACKSLASH, Scan::backslash},
    Pair{SDL_SCANCODE_NONUSHASH, Scan::backslash}, Pair{SDL_SCANCODE_SEMICOLON, Scan::semicolon},
    Pair{SDL_SCANCODE_APOSTROPHE, Scan::apostrophe}, Pair{SDL_SCANCODE_GRAVE, Scan::grave},
    Pair{SDL_SCANCODE_COMMA, Scan::comma}, Pair{SDL_SCANCODE_PERIOD, Scan::period},
    Pair{SDL_SCANCODE_SLASH, Scan::slash}, Pair{SDL_SCANCODE_CAPSLOCK, Scan::caps_lock},
    Pair{SDL_SCANCODE_F1, Scan::f1}, Pair{SDL_SCANCODE_F2, Scan::f2}, Pair{SDL_SCANCODE_F3, Scan::f3},
    Pair{SDL_SCANCODE_F4, Scan::f4}, Pair{SDL_SCANCODE_F5, Scan::f5}, Pair{SDL_SCANCODE_F6, Scan::f6},
    Pair{SDL_SCANCODE_F7, Scan::f7}, Pair{SDL_SCANCODE_F8, Scan::f8}, Pair{SDL_SCANCODE_F9, Scan::f9},
    Pair{SDL_SCANCODE_F10, Scan::f10}, Pair{SDL_SCANCODE_F11, Scan::f11}, Pair{SDL_SCANCODE_F12, Scan::f12},
    Pair{SDL_SCANCODE_PRINTSCREEN, Scan::print_screen}, Pair{SDL_SCANCODE_SYSREQ, Scan::sysrq},
    Pair{SDL_SCANCODE_SCROLLLOCK, Scan::scroll_lock}, Pair{SDL_SCANCODE_PAUSE, Scan::pause},
    Pair{SDL_SCANCODE_INSERT, Scan::insert}, Pair{SDL_SCANCODE_HOME, Scan::home},
    Pair{SDL_SCANCODE_PAGEUP, Scan::page_up}, Pair{SDL_SCANCODE_DELETE, Scan::del},
    Pair{SDL_SCANCODE_END, Scan::end}, Pair{SDL_SCANCODE_PAGEDOWN, Scan::page_down},
    Pair{SDL_SCANCODE_RIGHT, Scan::right}, Pair{SDL_SCANCODE_LEFT, Scan::left},
    Pair{SDL_SCANCODE_DOWN, Scan::down}, Pair{SDL_SCANCODE_UP, Scan::up},
    Pair{SDL_SCANCODE_NUMLOCKCLEAR, Scan::num_lock}, Pair{SDL_SCANCODE_KP_DIVIDE, Scan::kp_divide},
    Pair{SDL_SCANCODE_KP_MULTIPLY, Scan::kp_multiply}, Pair{SDL_SCANCODE_KP_MINUS, Scan::kp_minus},
    Pair{SDL_SCANCODE_KP_PLUS, Scan::kp_plus}, Pair{SDL_SCANCODE_KP_ENTER, Scan::kp_enter},
    Pair{SDL_SCANCODE_KP_1, Scan::kp1}, Pair{SDL_SCANCODE_KP_2, Scan::kp2}, Pair{SDL_SCANCODE_KP_3, Scan::kp3},
    Pair{SDL_SCANCODE_KP_4, Scan::kp4}, Pair{SDL_SCANCODE_KP_5, Scan::kp5}, Pair{SDL_SCANCODE_KP_6, Scan::kp6},
    Pair{SDL_SCANCODE_KP_7, Scan::kp7}, Pair{SDL_SCANCODE_KP_8, Scan::kp8}, Pair{SDL_SCANCODE_KP_9, Scan::kp9},
    Pair{SDL_SCANCODE_KP_0, Scan::kp0}, Pair{SDL_SCANCODE_KP_PERIOD, Scan::kp_period},
    Pair{SDL_SCANCODE_LCTRL, Scan::lctrl}, Pair{SDL_SCANCODE_LSHIFT, Scan::lshift},
    Pair{SDL_SCANCODE_LALT, Scan::lalt}, Pair{SDL_SCANCODE_RCTRL, Scan::rctrl},
    Pair{SDL_SCANCODE_RSHIFT, Scan::rshift}, Pair{SDL_SCANCODE_RALT, Scan::ralt},
};

}  // namespace

// Takes a plain int so that the header needs no SDL types.
Scan scan_from_sdl(int sdl_scancode) {
    // The scan is linear and the first match wins. No SDL code appears twice, so the rows may
    // stand in any order; a second row for the same code would never be reached.
    for (const auto& k : kKeys)
        if (k.sdl == sdl_scancode) return k.pc;
    // Keys without a row, such as the Windows keys or F13, end here, and the window host ignores
    // them.
    return Scan::none;
}

// Reads only the mask it is given, so the result describes the moment of the event that carried
// it.
Mods mods_from_sdl(unsigned sdl_mod) {
    Mods m;
    // Left and right are tested with their own bits; the combined KMOD_SHIFT would set both flags
    // for either key.
    m.lshift = sdl_mod & KMOD_LSHIFT;
    m.rshift = sdl_mod & KMOD_RSHIFT;
    m.lctrl = sdl_mod & KMOD_LCTRL;
    m.rctrl = sdl_mod & KMOD_RCTRL;
    m.lalt = sdl_mod & KMOD_LALT;
    // SDL reports AltGr as KMOD_MODE on some layouts, so that bit counts as the right Alt too.
    m.ralt = sdl_mod & (KMOD_RALT | KMOD_MODE);
    // The three lock bits tell whether the lock is on, not whether its key is held down.
    m.caps_lock = sdl_mod & KMOD_CAPS;
    m.num_lock = sdl_mod & KMOD_NUM;
    m.scroll_lock = sdl_mod & KMOD_SCROLL;
    return m;
}

}  // namespace host
