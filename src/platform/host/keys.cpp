/*
 * Translates between key names, US keyboard characters and scan codes. Names live in one table,
 * which scan_from_name searches by text and name_of by key, so a name that was read can be printed
 * again, perhaps in another spelling. Characters take a separate route: key_for_char finds letters
 * by their position in the alphabet and the rest in a second table, and adds whether Shift is
 * needed. The modifier and lock helpers change nothing but the Mods they are given, and the tables
 * are constant, so the calls need no particular order.
 */
#include "platform/host/keys.h"

#include <array>
#include <cctype>

namespace host {

namespace {

// One spelling of a key. A key may have several entries, but a spelling stands in the table once,
// so the order of entries matters to name_of and not to scan_from_name.
struct Named {
    std::string_view name;
    Scan scan;
};

// The first entry for a key gives its name; later ones are accepted spellings.
constexpr std::array kNames = {
    Named{"Esc", Scan::esc}, Named{"Escape", Scan::esc}, Named{"Enter", Scan::enter}, Named{"Return", Scan::enter},
    Named{"Tab", Scan::tab}, Named{"Backspace", Scan::backspace}, Named{"Space", Scan::space},
    Named{"F1", Scan::f1}, Named{"F2", Scan::f2}, Named{"F3", Scan::f3}, Named{"F4", Scan::f4},
    Named{"F5", Scan::f5}, Named{"F6", Scan::f6}, Named{"F7", Scan::f7}, Named{"F8", Scan::f8},
    Named{"F9", Scan::f9}, Named{"F10", Scan::f10}, Named{"F11", Scan::f11}, Named{"F12", Scan::f12},
    Named{"Up", Scan::up}, Named{"Down", Scan::down}, Named{"Left", Scan::left}, Named{"Right", Scan::right},
    Named{"Home", Scan::home}, Named{"End", Scan::end}, Named{"PgUp", Scan::page_up},
    Named{"PageUp", Scan::page_up}, Named{"PgDn", Scan::page_down}, Named{"PageDown", Scan::page_down},
    Named{"Ins", Scan::insert}, Named{"Insert", Scan::insert}, Named{"Del", Scan::del},
    Named{"Delete", Scan::del},
    Named{"KP0", Scan::kp0}, Named{"KP1", Scan::kp1}, Named{"KP2", Scan::kp2}, Named{"KP3", Scan::kp3},
    Named{"KP4", Scan::kp4}, Named{"KP5", Scan::kp5}, Named{"KP6", Scan::kp6}, Named{"KP7", Scan::kp7},
    Named{"KP8", Scan::kp8}, Named{"KP9", Scan::kp9}, Named{"KP.", Scan::kp_period},
    Named{"KP+", Scan::kp_plus}, Named{"KP-", Scan::kp_minus}, Named{"KP*", Scan::kp_multiply},
    Named{"KP/", Scan::kp_divide}, Named{"KPEnter", Scan::kp_enter},
    Named{"LShift", Scan::lshift}, Named{"Shift", Scan::lshift}, Named{"RShift", Scan::rshift},
    Named{"LCtrl", Scan::lctrl}, Named{"Ctrl", Scan::lctrl}, Named{"RCtrl", Scan::rctrl},
    Named{"LAlt", Scan::lalt}, Named{"Alt", Scan::lalt}, Named{"RAlt", Scan::ralt},
    Named{"CapsLock", Scan::caps_lock}, Named{"NumLock", Scan::num_lock}, Named{"ScrollLock", Scan::scroll_lock},
    Named{"PrtSc", Scan::print_screen}, Named{"SysRq", Scan::sysrq}, Named{"Pause", Scan::pause},
    Named{"A", Scan::a}, Named{"B", Scan::b}, Named{"C", Scan::c}, Named{"D", Scan::d}, Named{"E", Scan::e},
    Named{"F", Scan::f}, Named{"G", Scan::g}, Named{"H", Scan::h}, Named{"I", Scan::i}, Named{"J", Scan::j},
    Named{"K", Scan::k}, Named{"L", Scan::l}, Named{"M", Scan::m}, Named{"N", Scan::n}, Named{"O", Scan::o},
    Named{"P", Scan::p}, Named{"Q", Scan::q}, Named{"R", Scan::r}, Named{"S", Scan::s}, Named{"T", Scan::t},
    Named{"U", Scan::u}, Named{"V", Scan::v}, Named{"W", Scan::w}, Named{"X", Scan::x}, Named{"Y", Scan::y},
    Named{"Z", Scan::z},
    Named{"0", Scan::d0}, Named{"1", Scan::d1}, Named{"2", Scan::d2}, Named{"3", Scan::d3}, Named{"4", Scan::d4},
    Named{"5", Scan::d5}, Named{"6", Scan::d6}, Named{"7", Scan::d7}, Named{"8", Scan::d8}, Named{"9", Scan::d9},
    Named{"-", Scan::minus}, Named{"=", Scan::equals}, Named{"[", Scan::lbracket}, Named{"]", Scan::rbracket},
    Named{";", Scan::semicolon}, Named{"'", Scan::apostrophe}, Named{"`", Scan::grave},
    Named{"\\", Scan::backslash}, Named{",", Scan::comma}, Named{".", Scan::period}, Named{"/", Scan::slash},
};

// Characters of the US layout: unshifted, then shifted, on the same key.
struct CharKey {
    // Where both are the same character (space, Enter, Tab), the key types it without Shift.
    // Letters aren't listed because kLetters covers them.
    char plain, shifted;
    Scan scan;
};
constexpr std::array kChars = {
    CharKey{'1', '!', Scan::d1}, CharKey{'2', '@', Scan::d2}, CharKey{'3', '#', Scan::d3},
    CharKey{'4', '$', Scan::d4}, CharKey{'5', '%', Scan::d5}, CharKey{'6', '^', Scan::d6},
    CharKey{'7', '&', Scan::d7}, CharKey{'8', '*', Scan::d8}, CharKey{'9', '(', Scan::d9},
    CharKey{'0', ')', Scan::d0}, CharKey{'-', '_', Scan::minus}, CharKey{'=', '+', Scan::equals},
    CharKey{'[', '{', Scan::lbracket}, CharKey{']', '}', Scan::rbracket}, CharKey{';', ':', Scan::semicolon},
    CharKey{'\'', '"', Scan::apostrophe}, CharKey{'`', '~', Scan::grave}, CharKey{'\\', '|', Scan::backslash},
    CharKey{',', '<', Scan::comma}, CharKey{'.', '>', Scan::period}, CharKey{'/', '?', Scan::slash},
    CharKey{' ', ' ', Scan::space}, CharKey{'\n', '\n', Scan::enter}, CharKey{'\t', '\t', Scan::tab},
};

// Indexed by a letter's distance from 'a' or 'A', so the 26 entries must stay in alphabetical
// order: 'c' - 'a' is 2, which picks Scan::c.
constexpr std::array kLetters = {Scan::a, Scan::b, Scan::c, Scan::d, Scan::e, Scan::f, Scan::g, Scan::h, Scan::i,
                                 Scan::j, Scan::k, Scan::l, Scan::m, Scan::n, Scan::o, Scan::p, Scan::q, Scan::r,
                                 Scan::s, Scan::t, Scan::u, Scan::v, Scan::w, Scan::x, Scan::y, Scan::z};

bool same_ignoring_case(std::string_view a, std::string_view b) {
    // Equal lengths let the loop index both views with one bound, and keep "F1" from matching
    // "F10".
    if (a.size() != b.size()) return false;
    // tolower is defined only for EOF and the values of unsigned char, hence the casts: a byte of
    // UTF-8 text may be negative as a plain char.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

// Compares the whole name with one entry after another and trims nothing, so " Enter" and an empty
// name both give nullopt.
std::optional<Scan> scan_from_name(std::string_view name) {
    for (const auto& n : kNames)
        if (same_ignoring_case(n.name, name)) return n.scan;
    return std::nullopt;
}

// Looks the name up among all keys, then drops those that aren't modifiers: "Ctrl" gives
// Scan::lctrl, while "Enter" is a known key and still gives nullopt.
std::optional<Scan> modifier_from_name(std::string_view name) {
    auto s = scan_from_name(name);
    if (s && is_modifier(*s)) return s;
    return std::nullopt;
}

// Stops at the first entry for the key, so the key read from "Return" comes back as "Enter" and
// the one from "Shift" as "LShift". The view points at a string literal and stays valid for the
// whole run. The "?" isn't a name that scan_from_name accepts.
std::string_view name_of(Scan s) {
    for (const auto& n : kNames)
        if (n.scan == s) return n.name;
    return "?";
}

bool is_modifier(Scan s) {
    switch (s) {
        case Scan::lshift: case Scan::rshift: case Scan::lctrl: case Scan::rctrl: case Scan::lalt: case Scan::ralt:
            return true;
        default: return false;
    }
}

bool is_lock(Scan s) { return s == Scan::caps_lock || s == Scan::num_lock || s == Scan::scroll_lock; }

// Left and right keys have flags of their own, so releasing one Shift leaves the other held. A key
// that isn't a modifier leaves `m` as it was.
void set_modifier(Mods& m, Scan s, bool down) {
    switch (s) {
        case Scan::lshift: m.lshift = down; break;
        case Scan::rshift: m.rshift = down; break;
        case Scan::lctrl: m.lctrl = down; break;
        case Scan::rctrl: m.rctrl = down; break;
        case Scan::lalt: m.lalt = down; break;
        case Scan::ralt: m.ralt = down; break;
        default: break;
    }
}

// Two calls cancel out, so call it once for a key press, not for the press and the release. Other
// keys change nothing.
void toggle_lock(Mods& m, Scan s) {
    if (s == Scan::caps_lock) m.caps_lock = !m.caps_lock;
    if (s == Scan::num_lock) m.num_lock = !m.num_lock;
    if (s == Scan::scroll_lock) m.scroll_lock = !m.scroll_lock;
}

// The shift flag holds for Caps Lock off: 'c' gives Scan::c without Shift, 'C' the same key with
// it, and '%' gives Scan::d5 with Shift.
std::optional<Keystroke> key_for_char(char c) {
    if (c >= 'a' && c <= 'z') return Keystroke{kLetters[std::size_t(c - 'a')], false};
    if (c >= 'A' && c <= 'Z') return Keystroke{kLetters[std::size_t(c - 'A')], true};
    for (const auto& k : kChars) {
        // The plain character is tested first, so entries that hold the same character twice, such
        // as ' ', come out without Shift.
        if (c == k.plain) return Keystroke{k.scan, false};
        if (c == k.shifted) return Keystroke{k.scan, true};
    }
    return std::nullopt;
}

}  // namespace host
