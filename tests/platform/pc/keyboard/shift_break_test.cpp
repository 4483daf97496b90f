/*
 * Drives the keyboard of a fresh Machine from two sides, host events going in and INT 16h calls
 * reading out, and checks that the shift state and the keystrokes agree between the BIOS data area
 * and the registers. A host event carries a key edge and the modifiers the host reports, and the
 * cases separate what each contributes. A break, called directly or raised by a host while the
 * program waits, must run the INT 1Bh handler and leave one zero keystroke.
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

TEST(ShiftFlags, FollowTheHostModifiers) {
    struct Case {
        const char* name;
        host::Mods mods;
        std::uint8_t flags;      // 0040:0017 and INT 16h 02h AL
        std::uint8_t extended;   // INT 16h 12h AH
    } cases[] = {
        {"none", {}, 0x00, 0x00},
        {"right shift", {.rshift = true}, 0x01, 0x00},
        {"left shift", {.lshift = true}, 0x02, 0x00},
        {"left ctrl", {.lctrl = true}, 0x04, 0x01},
        {"right ctrl", {.rctrl = true}, 0x04, 0x04},
        {"left alt", {.lalt = true}, 0x08, 0x02},
        {"right alt", {.ralt = true}, 0x08, 0x08},
        {"scroll lock", {.scroll_lock = true}, 0x10, 0x00},
        {"num lock", {.num_lock = true}, 0x20, 0x00},
        {"caps lock", {.caps_lock = true}, 0x40, 0x00},
        {"shift ctrl", {.lshift = true, .lctrl = true}, 0x06, 0x01},
    };
    for (const auto& c : cases) {
        Machine m(keyboard_config());
        // Any key event carries the state; a letter key leaves the flags as the Mods say.
        m.keyboard().host_key({Scan::q, false, c.mods});
        EXPECT_EQ(m.mem().read8(bda::at(bda::kShiftFlags)), c.flags) << c.name;
        EXPECT_EQ(int16(m, 0x0200).ax.l(), c.flags) << c.name;
        // AL has one bit for either Ctrl and one for either Alt, and AH tells the sides apart:
        // both Ctrl rows give AL 04h, but AH 01h for left and 04h for right.
        Regs r = int16(m, 0x1200);
        EXPECT_EQ(r.ax.l(), c.flags) << c.name;
        EXPECT_EQ(r.ax.h(), c.extended) << c.name;
    }
}

TEST(ShiftFlags, AModifierKeyCountsByItsOwnEdge) {
    // Whether or not the host has put the key into the Mods yet.
    Machine m(keyboard_config());
    m.keyboard().host_key({Scan::lshift, true, {}});
    EXPECT_EQ(int16(m, 0x0200).ax.l(), bda::shift::left_shift);
    m.keyboard().host_key({Scan::rctrl, true, {.lshift = true}});
    EXPECT_EQ(int16(m, 0x0200).ax.l(), bda::shift::left_shift | bda::shift::ctrl);
    // The Mods still hold the left shift at its release, and the edge wins: only Ctrl is left.
    m.keyboard().host_key({Scan::lshift, false, {.lshift = true, .rctrl = true}});
    EXPECT_EQ(int16(m, 0x0200).ax.l(), bda::shift::ctrl);
    m.keyboard().host_key({Scan::rctrl, false, {.rctrl = true}});
    EXPECT_EQ(int16(m, 0x0200).ax.l(), 0);
}

TEST(ShiftFlags, HeldLockKeysShowInTheExtendedState) {
    Machine m(keyboard_config());
    m.keyboard().host_key({Scan::caps_lock, true, {.caps_lock = true}});
    EXPECT_EQ(m.mem().read8(bda::at(bda::kShiftFlags2)), bda::shift2::caps_lock);
    // AH 40h is the key held down, AL 40h the lock switched on. The release clears AH alone.
    EXPECT_EQ(int16(m, 0x1200).ax.x, 0x4040);
    m.keyboard().host_key({Scan::caps_lock, false, {.caps_lock = true}});
    EXPECT_EQ(int16(m, 0x1200).ax.x, 0x0040);
}

TEST(ShiftFlags, InsToggleAndNotWithDigitsOrCtrl) {
    Machine m(keyboard_config());
    auto tap = [&](Scan s, host::Mods mods) {
        m.keyboard().host_key({s, true, mods});
        m.keyboard().host_key({s, false, mods});
        return int16(m, 0x0200).ax.l() & bda::shift::insert;
    };
    EXPECT_EQ(tap(Scan::insert, {}), bda::shift::insert);
    EXPECT_EQ(tap(Scan::kp0, {}), 0) << "keypad Ins toggles too";
    EXPECT_EQ(tap(Scan::kp0, {.num_lock = true}), 0) << "keypad 0 types a digit";
    EXPECT_EQ(tap(Scan::insert, {.lctrl = true}), 0);
    // Each tap leaves one keystroke whether or not it toggled, and releases leave none.
    EXPECT_EQ(m.keyboard().buffer().count(), 4);
}

TEST(ShiftFlags, ProgramWrittenFlagsAreWhatInt16Reports) {
    Machine m(keyboard_config());
    m.mem().write8(bda::at(bda::kShiftFlags), 0x03);
    EXPECT_EQ(int16(m, 0x0200).ax.l(), 0x03);
}

TEST(CtrlBreak, SetsTheFlagCallsInt1BhAndLeavesKeystrokeZero) {
    Machine m(keyboard_config());
    m.keyboard().push(0x1E61);
    m.keyboard().push(0x1E61);
    int calls = 0;
    // No count can be -1, so a hook that never ran is not mistaken for one that saw an empty
    // buffer.
    int keys_seen_by_hook = -1;
    m.set_handler(0x1B, [&](Regs&) {
        ++calls;
        keys_seen_by_hook = m.keyboard().buffer().count();
    });
    m.keyboard().ctrl_break();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(keys_seen_by_hook, 0) << "typed-ahead keys are flushed before the hook runs";
    EXPECT_EQ(m.mem().read8(bda::at(bda::kBreakFlag)) & 0x80, 0x80);
    // Function 01h only looks, and 00h takes the key. A clear zero flag with AX 0 is a waiting
    // keystroke of value zero, not an empty buffer, and the assertion keeps 00h from waiting on a
    // buffer with nothing in it.
    Regs r = int16(m, 0x0100);
    ASSERT_FALSE(r.zero());
    EXPECT_EQ(r.ax.x, 0x0000);
    EXPECT_EQ(int16(m, 0x0000).ax.x, 0x0000);
    EXPECT_TRUE(int16(m, 0x0100).zero());
}

TEST(CtrlBreak, ArrivesFromTheHost) {
    struct Breaker : host::Host {
        void poll(Micros, Micros) override { sink_->ctrl_break(); }
    } h;
    Machine m(keyboard_config(), &h);
    bool hooked = false;
    m.set_handler(0x1B, [&](Regs&) { hooked = true; });
    // The buffer is empty, so the read has to wait and let the host in, and the break raised there
    // ends the wait.
    EXPECT_EQ(int16(m, 0x1000).ax.x, 0x0000);
    EXPECT_TRUE(hooked);
}

}  // namespace
}  // namespace pc
