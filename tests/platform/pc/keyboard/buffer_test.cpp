/*
 * Exercises the BIOS keyboard buffer from both sides: keys go in through the keyboard object, a
 * host or direct writes to the BIOS data area, and come out through INT 16h. Head and tail are
 * offsets in that area; head names the next keystroke, tail the next free slot, and equal pointers
 * mean empty. Because programs may rewrite these words, the tests check that INT 16h works from
 * memory on each call. Reads that might wait get a host that ends them.
 */
#include <gtest/gtest.h>

#include "platform/pc/bda.h"
#include "platform/pc/devices/speaker.h"
#include "platform/pc/keyboard/keyboard.h"
#include "platform/pc/machine.h"
#include "keyboard_fixture.h"

namespace pc {
namespace {

using test::int16;
using test::keyboard_config;

// Asks the program to end at its first poll, so that a read that finds the buffer wrongly empty
// returns 0000h instead of waiting for ever.
struct EndingHost : host::Host {
    void poll(Micros, Micros) override { sink_->close_request(); }
};

void set_pointers(Machine& m, std::uint16_t head, std::uint16_t tail) {
    m.mem().write16(bda::at(bda::kKbdHead), head);
    m.mem().write16(bda::at(bda::kKbdTail), tail);
}

TEST(KeyBuffer, DirectRewriteIsReadBackByInt16) {
    // Head in the middle, the keystrokes wrapping round the end of the buffer, as a program may leave it.
    EndingHost h;
    Machine m(keyboard_config(), &h);
    m.mem().write16(bda::at(0x3A), 0x1E41);
    m.mem().write16(bda::at(0x3C), 0x3000);
    m.mem().write16(bda::at(0x1E), 0x0300);
    // The three keystrokes lie at 3A, 3C and 1E. Reading the second moves head to 3E, the end of
    // the buffer, which must become 1E for the third to be found.
    set_pointers(m, 0x3A, 0x20);

    Regs peek = int16(m, 0x0100);
    EXPECT_FALSE(peek.zero());
    EXPECT_EQ(peek.ax.x, 0x1E41);
    EXPECT_EQ(int16(m, 0x0000).ax.x, 0x1E41);
    EXPECT_EQ(int16(m, 0x1000).ax.x, 0x3000);
    EXPECT_EQ(m.mem().read16(bda::at(bda::kKbdHead)), 0x1E);
    EXPECT_EQ(int16(m, 0x0000).ax.x, 0x0300);
    EXPECT_TRUE(int16(m, 0x1100).zero());
}

TEST(KeyBuffer, PutkbdStyleRewriteReplacesTypedAheadKeys) {
    // Only the low bytes of head and tail are written, slots from 001E on.
    EndingHost h;
    Machine m(keyboard_config(), &h);
    m.keyboard().push(0x1071);
    m.keyboard().push(0x1177);
    // Making head and tail equal drops the two typed keys. The slot is filled low byte first,
    // giving 8300h, and tail moves last so that the keystroke counts once it is complete.
    m.mem().write8(bda::at(bda::kKbdHead), 0x1E);
    m.mem().write8(bda::at(bda::kKbdTail), 0x1E);
    m.mem().write8(bda::at(0x1E), 0x00);
    m.mem().write8(bda::at(0x1F), 0x83);
    m.mem().write8(bda::at(bda::kKbdTail), 0x20);
    EXPECT_EQ(int16(m, 0x1000).ax.x, 0x8300);
    EXPECT_TRUE(int16(m, 0x1100).zero());
}

TEST(KeyBuffer, PeekDoesNotTakeAndEmptyPeekSetsZero) {
    Machine m(keyboard_config());
    EXPECT_TRUE(int16(m, 0x0100).zero());
    m.keyboard().push(0x1C0D);
    EXPECT_EQ(int16(m, 0x0100).ax.x, 0x1C0D);
    EXPECT_EQ(int16(m, 0x1100).ax.x, 0x1C0D);
    EXPECT_EQ(m.keyboard().buffer().count(), 1);
}

TEST(KeyBuffer, FifteenFitTheSixteenthIsDroppedWithABeep) {
    EndingHost h;
    Machine m(keyboard_config(), &h);
    // The buffer has sixteen word slots, but one stays free so that a full buffer differs from an
    // empty one. The low bytes run from 'a' to 'o', which lets the reads below prove the order and
    // that the refused key overwrote nothing.
    for (int i = 0; i < KeyBuffer::kCapacity; ++i) EXPECT_TRUE(m.keyboard().push(std::uint16_t(0x1E00 + 'a' + i)));
    EXPECT_TRUE(m.speaker().log().empty());
    EXPECT_FALSE(m.keyboard().push(0x1C0D));
    ASSERT_EQ(m.speaker().log().size(), 1u);
    EXPECT_EQ(m.speaker().log()[0].hz, Keyboard::kFullBeepHz);
    // The beep does not wait: it sounds from inside the host's poll.
    EXPECT_EQ(m.clock().now(), Micros{0});
    ASSERT_EQ(m.keyboard().buffer().count(), KeyBuffer::kCapacity);
    for (int i = 0; i < KeyBuffer::kCapacity; ++i) EXPECT_EQ(int16(m, 0x1000).ax.l(), 'a' + i);
    EXPECT_TRUE(int16(m, 0x1100).zero());
}

TEST(KeyBuffer, StoreFunctionReportsAFullBuffer) {
    Machine m(keyboard_config());
    // Function 05h stores the keystroke in CX and answers in AL, 0 for stored and 1 for full. The
    // caller learns of the failure that way, so no beep is made.
    for (int i = 0; i < KeyBuffer::kCapacity; ++i) EXPECT_EQ(int16(m, 0x0500, 0x3920).ax.l(), 0);
    EXPECT_EQ(int16(m, 0x0500, 0x3920).ax.l(), 1);
    EXPECT_TRUE(m.speaker().log().empty());
}

TEST(KeyBuffer, PointersThatNameNoSlotAreTakenAsEmpty) {
    // Valid slots are the even offsets 1E to 3C. The cases are an odd head, a tail past the end, a
    // head before the start, equal pointers outside the buffer, and 011E, whose low byte alone
    // would look valid.
    struct Case {
        std::uint16_t head, tail;
    } cases[] = {{0x1F, 0x1E}, {0x1E, 0x40}, {0x00, 0x1E}, {0x3E, 0x3E}, {0x011E, 0x1E}};
    for (const auto& c : cases) {
        EndingHost h;
        Machine m(keyboard_config(), &h);
        set_pointers(m, c.head, c.tail);
        EXPECT_TRUE(int16(m, 0x0100).zero()) << std::hex << c.head << " " << c.tail;
        EXPECT_EQ(m.mem().read16(bda::at(bda::kKbdHead)), bda::kKbdBuffer);
        EXPECT_EQ(m.mem().read16(bda::at(bda::kKbdTail)), bda::kKbdBuffer);
        EXPECT_TRUE(m.keyboard().push(0x1E61));
        EXPECT_EQ(int16(m, 0x0000).ax.x, 0x1E61);
    }
}

TEST(KeyBuffer, ReadWaitsPollingUntilAKeyArrives) {
    // A host that types a key after the program has waited a while.
    struct LateTyper : host::Host {
        void poll(Micros now, Micros) override {
            ++polls;
            // The flag keeps later polls from typing the key again.
            if (now >= Micros{50'000} && !typed) {
                typed = true;
                sink_->key({host::Scan::x, true, {}});
            }
        }
        int polls = 0;
        bool typed = false;
    } h;
    Machine m(keyboard_config(), &h);
    EXPECT_EQ(int16(m, 0x0000).ax.x, 0x2D78);
    EXPECT_GE(m.clock().now(), Micros{50'000});
    // The wait goes in steps of kReadPoll, so the key may be noticed a little after 50 ms but not
    // much later.
    EXPECT_LT(m.clock().now(), Micros{50'000} + 2 * Keyboard::kReadPoll);
    EXPECT_GT(h.polls, 1);
}

TEST(KeyBuffer, CloseRequestEndsAWaitingRead) {
    EndingHost h;
    Machine m(keyboard_config(), &h);
    Regs r = int16(m, 0x1000);
    EXPECT_EQ(r.ax.x, 0x0000);
}

TEST(KeyBuffer, PeekPollsOnceSoThatSpinningProgramsSeeInput) {
    struct Typer : host::Host {
        // A key is typed at each poll, so a peek that looked at the buffer without polling first
        // would still find it empty.
        void poll(Micros, Micros) override { sink_->key({host::Scan::enter, true, {}}); }
    } h;
    Machine m(keyboard_config(), &h);
    Regs r = int16(m, 0x1100);
    EXPECT_FALSE(r.zero());
    EXPECT_EQ(r.ax.x, 0x1C0D);
}

}  // namespace
}  // namespace pc
