/*
 * Checks the translation from a key and its modifiers to the keystroke word that programs read.
 * Most tests are tables of cases handed to one checker, which taps the key on a new machine and
 * reads it through the extended functions (10h, 11h) and then the standard ones (00h, 01h). The
 * two can differ, because the standard functions convert some keystrokes and discard others. The
 * last test drives the keyboard by hand, since Alt with keypad digits builds up a code over
 * several events.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/pc/bda.h"
#include "platform/pc/keyboard/keyboard.h"
#include "platform/pc/machine.h"
#include "keyboard_fixture.h"

namespace pc {
namespace {

using test::int16;
using test::keyboard_config;

using host::Scan;

// "S" left Shift, "R" right Shift, "C" Ctrl, "A" Alt, "G" right Alt, "K" Caps Lock, "N" Num Lock.
host::Mods mods(std::string_view s) {
    host::Mods m;
    // Letters combine in any order, and one that is not listed is ignored. Lock keys are given as
    // a state that comes with the event, so no Caps Lock or Num Lock tap is needed first.
    for (char c : s) {
        if (c == 'S') m.lshift = true;
        if (c == 'R') m.rshift = true;
        if (c == 'C') m.lctrl = true;
        if (c == 'A') m.lalt = true;
        if (c == 'G') m.ralt = true;
        if (c == 'K') m.caps_lock = true;
        if (c == 'N') m.num_lock = true;
    }
    return m;
}

// Both markers are negative, so they cannot be mistaken for a keystroke word, which lies between 0
// and FFFFh.
constexpr int kSkipped = -1;  // INT 16h 00h passes over the keystroke
constexpr int kNone = -2;     // the key makes no keystroke

// One key in one modifier state with the words both function sets should give. Where no keystroke
// is made, the standard value is not looked at.
struct KeyCase {
    Scan scan;
    const char* mods;
    int extended;  // what INT 16h 10h reads
    int standard;  // what INT 16h 00h reads
};

// Tap a key (down with the modifiers held, then up), then read it with 10h and, tapped again, with 00h.
void check(const KeyCase& c) {
    // A new machine for each case keeps leftover keystrokes and held keys from affecting the next
    // one.
    Machine m(keyboard_config());
    // The cases come from loops and tables, so a failure message has to name the key and the
    // modifiers itself.
    const std::string where = std::string("scan ") + std::to_string(int(c.scan)) + " mods '" + c.mods + "'";
    auto tap = [&] {
        // The modifiers travel with the event and their own keys are not pressed, so the result
        // depends on this state alone.
        m.keyboard().host_key({c.scan, true, mods(c.mods)});
        m.keyboard().host_key({c.scan, false, mods(c.mods)});
    };
    tap();
    // Peeking comes first because it does not wait; a read on an empty buffer would wait for a key
    // that never comes.
    Regs peek = int16(m, 0x1100);
    if (c.extended == kNone) {
        EXPECT_TRUE(peek.zero()) << where;
        return;
    }
    ASSERT_FALSE(peek.zero()) << where;
    EXPECT_EQ(peek.ax.x, c.extended) << where;
    EXPECT_EQ(int16(m, 0x1000).ax.x, c.extended) << where;
    // The extended read has taken the first keystroke, so the standard functions need a second
    // one.
    tap();
    peek = int16(m, 0x0100);
    // The standard peek must also remove a keystroke it cannot show. If it stayed at the head, it
    // would block the keys behind it, and a program that peeks before reading would never get past
    // it.
    if (c.standard == kSkipped) {
        EXPECT_TRUE(peek.zero()) << where;
        EXPECT_EQ(m.keyboard().buffer().count(), 0) << where << ": skipped keystroke thrown away";
    } else {
        ASSERT_FALSE(peek.zero()) << where;
        EXPECT_EQ(int16(m, 0x0000).ax.x, c.standard) << where;
    }
}

TEST(KeyMap, LettersInEveryShiftState) {
    // The scan code of each letter key, A to Z (what Alt-letter carries).
    constexpr std::uint8_t kLetterScan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                              0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                              0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
    for (int i = 0; i < 26; ++i) {
        const auto scan = Scan(kLetterScan[i]);
        // The scan code forms the high byte and stays the same in each state; only the character
        // below it changes. For C, with scan 2Eh, the words are 2E63h plain, 2E43h with Shift,
        // 2E03h with Ctrl and 2E00h with Alt.
        const int s = kLetterScan[i] << 8;
        const int lower = 'a' + i, upper = 'A' + i, ctrl = 1 + i;
        // The combined states show which modifier wins: Shift and Caps Lock cancel out, Ctrl
        // overrides Shift, and Alt overrides Ctrl. Right Shift and right Alt must act like the
        // left ones.
        const KeyCase cases[] = {
            {scan, "", s | lower, s | lower},   {scan, "S", s | upper, s | upper},
            {scan, "R", s | upper, s | upper},  {scan, "K", s | upper, s | upper},
            {scan, "SK", s | lower, s | lower}, {scan, "C", s | ctrl, s | ctrl},
            {scan, "CS", s | ctrl, s | ctrl},   {scan, "A", s, s},
            {scan, "G", s, s},                  {scan, "AC", s, s},
        };
        for (const auto& c : cases) check(c);
    }
}

TEST(KeyMap, DigitsPunctuationAndControlKeys) {
    // Alt with the number row uses a separate run of codes, from 78h for 1 through 81h for 0, then
    // 82h and 83h for minus and equals. Ctrl gives a character for some of these keys and nothing
    // for others: Ctrl-2 is 0300h, Ctrl-1 makes no keystroke. Caps Lock does not affect digits. A
    // zero character does not by itself mean that the standard functions skip the word: Shift-Tab
    // (0F00h) passes, Alt-Enter (1C00h) does not.
    const KeyCase cases[] = {
        {Scan::d1, "", 0x0231, 0x0231},          {Scan::d1, "S", 0x0221, 0x0221},
        {Scan::d1, "C", kNone, kNone},           {Scan::d1, "A", 0x7800, 0x7800},
        {Scan::d2, "S", 0x0340, 0x0340},         {Scan::d2, "C", 0x0300, 0x0300},
        {Scan::d2, "A", 0x7900, 0x7900},         {Scan::d6, "S", 0x075E, 0x075E},
        {Scan::d6, "C", 0x071E, 0x071E},         {Scan::d9, "A", 0x8000, 0x8000},
        {Scan::d0, "", 0x0B30, 0x0B30},          {Scan::d0, "S", 0x0B29, 0x0B29},
        {Scan::d0, "A", 0x8100, 0x8100},         {Scan::d0, "K", 0x0B30, 0x0B30},
        {Scan::minus, "", 0x0C2D, 0x0C2D},       {Scan::minus, "S", 0x0C5F, 0x0C5F},
        {Scan::minus, "C", 0x0C1F, 0x0C1F},      {Scan::minus, "A", 0x8200, 0x8200},
        {Scan::equals, "", 0x0D3D, 0x0D3D},      {Scan::equals, "S", 0x0D2B, 0x0D2B},
        {Scan::equals, "A", 0x8300, 0x8300},     {Scan::lbracket, "S", 0x1A7B, 0x1A7B},
        {Scan::lbracket, "C", 0x1A1B, 0x1A1B},   {Scan::lbracket, "A", 0x1A00, kSkipped},
        {Scan::rbracket, "C", 0x1B1D, 0x1B1D},   {Scan::backslash, "S", 0x2B7C, 0x2B7C},
        {Scan::backslash, "C", 0x2B1C, 0x2B1C},  {Scan::semicolon, "S", 0x273A, 0x273A},
        {Scan::apostrophe, "S", 0x2822, 0x2822}, {Scan::grave, "S", 0x297E, 0x297E},
        {Scan::comma, "S", 0x333C, 0x333C},      {Scan::period, "", 0x342E, 0x342E},
        {Scan::slash, "S", 0x353F, 0x353F},      {Scan::slash, "A", 0x3500, kSkipped},
        {Scan::esc, "", 0x011B, 0x011B},         {Scan::esc, "S", 0x011B, 0x011B},
        {Scan::esc, "C", 0x011B, 0x011B},        {Scan::esc, "A", 0x0100, kSkipped},
        {Scan::enter, "", 0x1C0D, 0x1C0D},       {Scan::enter, "S", 0x1C0D, 0x1C0D},
        {Scan::enter, "C", 0x1C0A, 0x1C0A},      {Scan::enter, "A", 0x1C00, kSkipped},
        {Scan::backspace, "", 0x0E08, 0x0E08},   {Scan::backspace, "C", 0x0E7F, 0x0E7F},
        {Scan::backspace, "A", 0x0E00, kSkipped},
        {Scan::tab, "", 0x0F09, 0x0F09},         {Scan::tab, "S", 0x0F00, 0x0F00},
        {Scan::tab, "C", 0x9400, kSkipped},      {Scan::tab, "A", 0xA500, kSkipped},
        {Scan::space, "", 0x3920, 0x3920},       {Scan::space, "S", 0x3920, 0x3920},
        {Scan::space, "C", 0x3920, 0x3920},      {Scan::space, "A", 0x3920, 0x3920},
        {Scan::print_screen, "", kNone, kNone},  {Scan::print_screen, "C", 0x7200, 0x7200},
        {Scan::lshift, "S", kNone, kNone},       {Scan::caps_lock, "K", kNone, kNone},
        {Scan::pause, "", kNone, kNone},         {Scan::none, "", kNone, kNone},
    };
    for (const auto& c : cases) check(c);
}

TEST(KeyMap, FunctionKeysInAllFourStates) {
    for (int i = 0; i < 10; ++i) {
        // F1 to F10 have consecutive scan codes from 3Bh, and each modifier moves the whole run to
        // another base. For F3, i is 2, which gives 3D00h plain, 5600h with Shift, 6000h with Ctrl
        // and 6A00h with Alt.
        const auto scan = Scan(0x3B + i);
        const KeyCase cases[] = {{scan, "", (0x3B + i) << 8, (0x3B + i) << 8},
                                 {scan, "S", (0x54 + i) << 8, (0x54 + i) << 8},
                                 {scan, "C", (0x5E + i) << 8, (0x5E + i) << 8},
                                 {scan, "A", (0x68 + i) << 8, (0x68 + i) << 8}};
        for (const auto& c : cases) check(c);
    }
    // F11 and F12 exist only for the extended functions.
    const KeyCase cases[] = {
        {Scan::f11, "", 0x8500, kSkipped}, {Scan::f12, "", 0x8600, kSkipped},
        {Scan::f11, "S", 0x8700, kSkipped}, {Scan::f12, "S", 0x8800, kSkipped},
        {Scan::f11, "C", 0x8900, kSkipped}, {Scan::f12, "C", 0x8A00, kSkipped},
        {Scan::f11, "A", 0x8B00, kSkipped}, {Scan::f12, "A", 0x8C00, kSkipped},
    };
    // These two keys do not follow the runs above: their codes go in pairs, 85h and 86h plain, 87h
    // and 88h with Shift, 89h and 8Ah with Ctrl, 8Bh and 8Ch with Alt.
    for (const auto& c : cases) check(c);
}

TEST(KeyMap, CursorBlockAndKeypad) {
    // The E0h in the low byte tells a grey key from its keypad twin: Home is 47E0h, keypad 7
    // without Num Lock 4700h. The standard read clears it, but that does not rescue codes it does
    // not know, so Ctrl-Up (8DE0h) is skipped. For keypad Enter and slash the E0h is in the high
    // byte, and the standard read puts the main key's scan code there: E00Dh becomes 1C0Dh, E02Fh
    // becomes 352Fh.
    const KeyCase cases[] = {
        // Grey keys: E0h for the extended functions, 00h for the standard ones.
        {Scan::home, "", 0x47E0, 0x4700},      {Scan::up, "", 0x48E0, 0x4800},
        {Scan::page_up, "", 0x49E0, 0x4900},   {Scan::left, "", 0x4BE0, 0x4B00},
        {Scan::right, "", 0x4DE0, 0x4D00},     {Scan::end, "", 0x4FE0, 0x4F00},
        {Scan::down, "", 0x50E0, 0x5000},      {Scan::page_down, "", 0x51E0, 0x5100},
        {Scan::insert, "", 0x52E0, 0x5200},    {Scan::del, "", 0x53E0, 0x5300},
        {Scan::up, "S", 0x48E0, 0x4800},       {Scan::up, "N", 0x48E0, 0x4800},
        {Scan::home, "C", 0x77E0, 0x7700},     {Scan::page_up, "C", 0x84E0, 0x8400},
        {Scan::left, "C", 0x73E0, 0x7300},     {Scan::right, "C", 0x74E0, 0x7400},
        {Scan::end, "C", 0x75E0, 0x7500},      {Scan::page_down, "C", 0x76E0, 0x7600},
        {Scan::up, "C", 0x8DE0, kSkipped},     {Scan::del, "C", 0x93E0, kSkipped},
        {Scan::home, "A", 0x9700, kSkipped},   {Scan::del, "A", 0xA300, kSkipped},
        {Scan::kp_enter, "", 0xE00D, 0x1C0D},  {Scan::kp_enter, "C", 0xE00A, 0x1C0A},
        {Scan::kp_enter, "A", 0xA600, kSkipped}, {Scan::kp_divide, "", 0xE02F, 0x352F},
        {Scan::kp_divide, "C", 0x9500, kSkipped},
        // Keypad: cursor keys, or digits under Num Lock or Shift (not both).
        {Scan::kp7, "", 0x4700, 0x4700},       {Scan::kp7, "N", 0x4737, 0x4737},
        {Scan::kp7, "S", 0x4737, 0x4737},      {Scan::kp7, "SN", 0x4700, 0x4700},
        {Scan::kp8, "", 0x4800, 0x4800},       {Scan::kp8, "N", 0x4838, 0x4838},
        {Scan::kp9, "N", 0x4939, 0x4939},      {Scan::kp4, "", 0x4B00, 0x4B00},
        {Scan::kp5, "", 0x4C00, kSkipped},     {Scan::kp5, "N", 0x4C35, 0x4C35},
        {Scan::kp6, "N", 0x4D36, 0x4D36},      {Scan::kp1, "", 0x4F00, 0x4F00},
        {Scan::kp2, "N", 0x5032, 0x5032},      {Scan::kp3, "", 0x5100, 0x5100},
        {Scan::kp0, "", 0x5200, 0x5200},       {Scan::kp0, "N", 0x5230, 0x5230},
        {Scan::kp_period, "", 0x5300, 0x5300}, {Scan::kp_period, "N", 0x532E, 0x532E},
        {Scan::kp7, "C", 0x7700, 0x7700},      {Scan::kp8, "C", 0x8D00, kSkipped},
        {Scan::kp_minus, "", 0x4A2D, 0x4A2D},  {Scan::kp_minus, "N", 0x4A2D, 0x4A2D},
        {Scan::kp_plus, "", 0x4E2B, 0x4E2B},   {Scan::kp_plus, "A", 0x4E00, kSkipped},
        {Scan::kp_multiply, "", 0x372A, 0x372A}, {Scan::kp_multiply, "C", 0x9600, kSkipped},
    };
    for (const auto& c : cases) check(c);
}

TEST(KeyMap, AltWithKeypadDigitsTypesTheCharacterCode) {
    Machine m(keyboard_config());
    Keyboard& kb = m.keyboard();
    const host::Mods alt = mods("A");
    kb.host_key({Scan::lalt, true, alt});
    // Each digit multiplies the code so far by ten and adds itself: 2, 20, 201. The digits
    // themselves must not reach the buffer.
    for (Scan s : {Scan::kp2, Scan::kp0, Scan::kp1}) {
        kb.host_key({s, true, alt});
        kb.host_key({s, false, alt});
    }
    EXPECT_TRUE(int16(m, 0x1100).zero()) << "nothing until Alt goes up";
    // The release is sent with no modifiers set, as Alt is no longer down. The finished code
    // arrives with scan code 0, so the whole word equals 201.
    kb.host_key({Scan::lalt, false, {}});
    EXPECT_EQ(int16(m, 0x1000).ax.x, 201);
    // 256 and up wrap, as the BIOS's byte does; Alt alone types nothing.
    kb.host_key({Scan::lalt, true, alt});
    // Key-down events are enough to enter digits. The result of 44 also shows that the first
    // release cleared the code, as the new digits would otherwise have been added to 201.
    for (Scan s : {Scan::kp3, Scan::kp0, Scan::kp0}) kb.host_key({s, true, alt});
    kb.host_key({Scan::lalt, false, {}});
    EXPECT_EQ(int16(m, 0x1000).ax.x, 300 % 256);
    // With no digit entered the code is zero, and that must not be stored as a keystroke, or each
    // plain press of Alt would put 0000h in the buffer.
    kb.host_key({Scan::lalt, true, alt});
    kb.host_key({Scan::lalt, false, {}});
    EXPECT_TRUE(int16(m, 0x1100).zero());
}

}  // namespace
}  // namespace pc
