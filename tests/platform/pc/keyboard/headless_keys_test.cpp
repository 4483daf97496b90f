// Named keys of the headless script, through the host's events, to what INT 16h reads.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/headless.h"
#include "platform/pc/machine.h"

namespace pc {
namespace {

// Runs `script` and reads keystrokes with INT 16h `fn` until the script's end asks the program to close
// and the buffer is empty.
std::vector<std::uint16_t> keystrokes_of(const std::string& script, std::uint8_t fn = 0x10) {
    // The host is declared before the machine that holds its address, so it is destroyed after it.
    host::HeadlessHost h(host::parse_script(script));
    Config c;
    // On the virtual clock, time passes as the machine waits, so a script does not depend on how
    // fast the test runs.
    c.clock = ClockMode::virtual_;
    Machine m(c, &h);
    std::vector<std::uint16_t> got;
    for (;;) {
        Regs r;
        r.ax.set_h(fn);
        m.interrupt(0x16, r);
        // Both conditions are needed. The script may end while keystrokes are still in the buffer,
        // and stopping at the close request alone would lose them; a read gives 0 after the
        // request once nothing is left.
        if (m.close_requested() && r.ax.x == 0) break;  // none of the cases types Ctrl-Break's 0000h
        got.push_back(r.ax.x);
    }
    return got;
}

// Each value is a word from INT 16h 10h, with the scan code in the high byte and the character in
// the low byte: Esc is scan 01h and character 1Bh, so 011Bh. Keys with two names, such as PgUp and
// PageUp, must give the same word.
TEST(HeadlessKeys, EveryNamedKeyReachesInt16) {
    using V = std::vector<std::uint16_t>;
    // A script may hold several lines, and its keystrokes are expected in order. An empty list
    // means that the first read already met the close request, so a key that wrongly produced
    // something would show up as an extra value.
    struct Case {
        const char* script;
        V expected;
    } cases[] = {
        {"key Esc", {0x011B}},          {"key Escape", {0x011B}},
        {"key 1", {0x0231}},            {"key 0", {0x0B30}},
        {"key -", {0x0C2D}},            {"key =", {0x0D3D}},
        {"key Backspace", {0x0E08}},    {"key Tab", {0x0F09}},
        {"key Q", {0x1071}},            {"key P", {0x1970}},
        {"key [", {0x1A5B}},            {"key ]", {0x1B5D}},
        {"key Enter", {0x1C0D}},        {"key Return", {0x1C0D}},
        {"key A", {0x1E61}},            {"key L", {0x266C}},
        {"key ;", {0x273B}},            {"key '", {0x2827}},
        {"key `", {0x2960}},            {"key \\", {0x2B5C}},
        {"key Z", {0x2C7A}},            {"key M", {0x326D}},
        {"key ,", {0x332C}},            {"key .", {0x342E}},
        {"key /", {0x352F}},            {"key KP*", {0x372A}},
        {"key Space", {0x3920}},        {"key F1", {0x3B00}},
        {"key F10", {0x4400}},          {"key F11", {0x8500}},
        {"key F12", {0x8600}},          {"key KP7", {0x4700}},
        {"key KP8", {0x4800}},          {"key KP9", {0x4900}},
        {"key KP-", {0x4A2D}},          {"key KP4", {0x4B00}},
        {"key KP5", {0x4C00}},          {"key KP6", {0x4D00}},
        {"key KP+", {0x4E2B}},          {"key KP1", {0x4F00}},
        {"key KP2", {0x5000}},          {"key KP3", {0x5100}},
        {"key KP0", {0x5200}},          {"key KP.", {0x5300}},
        {"key KPEnter", {0xE00D}},      {"key KP/", {0xE02F}},
        {"key Home", {0x47E0}},         {"key Up", {0x48E0}},
        {"key PgUp", {0x49E0}},         {"key PageUp", {0x49E0}},
        {"key Left", {0x4BE0}},         {"key Right", {0x4DE0}},
        {"key End", {0x4FE0}},          {"key Down", {0x50E0}},
        {"key PgDn", {0x51E0}},         {"key PageDown", {0x51E0}},
        {"key Ins", {0x52E0}},          {"key Insert", {0x52E0}},
        {"key Del", {0x53E0}},          {"key Delete", {0x53E0}},
        // Keys that make no keystroke of their own.
        {"key Ctrl\nkey LCtrl\nkey RCtrl\nkey Shift\nkey LShift\nkey RShift\nkey Alt\nkey LAlt\nkey RAlt", {}},
        {"key CapsLock\nkey NumLock\nkey ScrollLock\nkey SysRq\nkey Pause\nkey PrtSc", {}},
        // With modifiers.
        {"key Alt+K", {0x2500}},        {"key Alt+A\nkey Alt+Z", {0x1E00, 0x2C00}},
        {"key Alt+1\nkey Alt+9\nkey Alt+0", {0x7800, 0x8000, 0x8100}},
        {"key Alt+-\nkey Alt+=", {0x8200, 0x8300}},
        {"key Ctrl+Enter", {0x1C0A}},   {"key Ctrl+Space", {0x3920}},
        {"key Ctrl+2", {0x0300}},       {"key Shift+Tab", {0x0F00}},
        {"key Ctrl+Esc", {0x011B}},     {"key Shift+A", {0x1E41}},
        {"key RShift+1", {0x0221}},     {"key Ctrl+C", {0x2E03}},
        {"key Shift+F1\nkey Ctrl+F1\nkey Alt+F1", {0x5400, 0x5E00, 0x6800}},
        {"key Shift+F12\nkey Ctrl+F12\nkey Alt+F12", {0x8800, 0x8A00, 0x8C00}},
        {"key Ctrl+Left\nkey Ctrl+PgUp", {0x73E0, 0x84E0}},
        {"key RAlt+X", {0x2D00}},       {"key RCtrl+H", {0x2308}},
        {"key Ctrl+PrtSc", {0x7200}},
        // Lock keys change what follows.
        {"key CapsLock\nkey A\nkey Shift+A\nkey CapsLock\nkey A", {0x1E41, 0x1E61, 0x1E61}},
        {"key NumLock\nkey KP7\nkey Shift+KP7\nkey Up", {0x4737, 0x4700, 0x48E0}},
        {"key-down Shift\nkey 5\nkey-up Shift\nkey 5", {0x0625, 0x0635}},
        {"type \"Hi, 5%!\\n\"", {0x2348, 0x1769, 0x332C, 0x3920, 0x0635, 0x0625, 0x0221, 0x1C0D}},
        {"key-down Alt\nkey KP6\nkey KP5\nkey-up Alt", {0x0041}},
    };
    // Some rows depend on state carried from line to line. With Num Lock on, KP7 gives the digit
    // (4737h), Shift turns it back into the cursor key (4700h), and the grey Up key is unaffected.
    // With Alt held, KP6 and KP5 build the decimal code 65, which arrives as 0041h when Alt goes
    // up. Typed text presses Shift where a character needs it, so H arrives as 2348h and i as
    // 1769h.
    for (const auto& c : cases) EXPECT_EQ(keystrokes_of(c.script), c.expected) << c.script;
}

TEST(HeadlessKeys, StandardReadGivesGreyKeysAsTheirPlainTwins) {
    // Five keys give four values. Left changes from 4BE0h to 4B00h, keypad Enter from E00Dh to
    // 1C0Dh and keypad slash from E02Fh to 352Fh, while F11 has no standard form and is passed
    // over. F1 comes last to show that reading goes on normally after the skipped key.
    const std::vector<std::uint16_t> expected{0x4B00, 0x1C0D, 0x352F, 0x3B00};
    EXPECT_EQ(keystrokes_of("key Left\nkey KPEnter\nkey F11\nkey KP/\nkey F1", 0x00), expected);
}

}  // namespace
}  // namespace pc
