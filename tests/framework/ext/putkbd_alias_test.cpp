/*
 * Checks PUTKBD, SETKCD and the three alias routines by the state they leave behind: the BIOS
 * keyboard buffer, the runtime's key code and its alias table. The alias tests share a text slot
 * that SAVE_ALIAS fills. PUT_ALIAS puts the saved table back and keeps the copy, while REST_ALIAS
 * puts it back and frees the slot.
 */
#include <gtest/gtest.h>

#include "framework/program_fixture.h"
#include "platform/rt/errors.h"

namespace fw::test {
namespace {

using Keys = std::vector<std::uint16_t>;

TEST(Putkbd, RewritesTheBuffer) {
    struct Case {
        std::string arg;
        Keys want;  // ASCII-only keystrokes compared by their low byte
        // Twenty characters leave 15 keys, because a ring of 16 words keeps one free to tell full
        // from empty. A zero byte makes the next byte a scan code, so 0, 0x83 becomes 0x8300, and
        // a final zero with nothing after it adds no key. The explicit length of 3 keeps the zeros
        // in the string.
        bool ascii_only;
    } cases[] = {
        {"", {}, true},
        {"ABC", {'A', 'B', 'C'}, true},
        {std::string(20, 'z'), Keys(15, 'z'), true},
        {std::string("\0\x83\0", 3), {0x8300}, false},
        {std::string("A\0\x3B", 3), {0x0041, 0x3B00}, false},
    };
    for (const auto& c : cases) {
        Program p;
        p.m->mem().fill(pc::bda::at(pc::bda::kKbdBuffer), 32, 0);
        // Head 0x24 and tail 0x2A mean three waiting keys. The call must drop them and start again
        // at 0x1E, the first word of the buffer.
        p.m->mem().write16(pc::bda::at(pc::bda::kKbdHead), 0x24);  // keys typed ahead
        p.m->mem().write16(pc::bda::at(pc::bda::kKbdTail), 0x2A);
        p.modules().call("PUTKBD", {c.arg});
        EXPECT_EQ(p.m->mem().read16(pc::bda::at(pc::bda::kKbdHead)), 0x1E);
        EXPECT_EQ(p.bios_keys(), c.want) << c.arg.size();
    }
}

TEST(Putkbd, ExtendedMouseKeyReadsAs1085) {
    Program p;
    p.modules().call("PUTKBD", {std::string("\0\x83\0", 3)});
    p.rt->ask();
    EXPECT_EQ(p.rt->keycode(), 1085);
}

TEST(Setkcd, SetsTheKeyCodeUntilTheNextKey) {
    Program p;
    p.modules().call("SETKCD", {257});
    EXPECT_EQ(p.rt->keycode(), 257);
    p.modules().call("PUTKBD", {"A"});
    p.rt->ask();
    EXPECT_EQ(p.rt->keycode(), 'A');
}

class Alias : public ::testing::Test {
protected:
    using Pairs = std::vector<std::pair<rt::SHORT, rt::SHORT>>;
    Program p;
    // All zeros is a slot that holds no copy.
    rt::Text slot{20, std::string(20, '\0')};
    const Pairs& table() { return p.rt->aliases(); }
};

TEST_F(Alias, SaveTwiceKeepsTheFirstCopy) {
    p.rt->alias(2049, 9999);
    p.modules().call("SAVE_ALIAS", {slot});
    EXPECT_EQ(p.rt->errorcode(), 0);
    // Added after the first save, so it would survive the restore if the second save had replaced
    // the copy.
    p.rt->alias(2050, 280);
    p.modules().call("SAVE_ALIAS", {slot});
    EXPECT_EQ(p.rt->errorcode(), rt::err::access_denied);
    p.modules().call("REST_ALIAS", {slot});
    EXPECT_EQ(p.rt->errorcode(), 0);
    EXPECT_EQ(table(), (Pairs{{2049, 9999}}));
    // The restore zeroes the first four bytes again, which marks the slot as free.
    EXPECT_EQ(slot.view().substr(0, 4), std::string(4, '\0'));
}

TEST_F(Alias, RestoreOnAFreshSlotChangesNothing) {
    p.rt->alias(2055, 279);
    p.modules().call("REST_ALIAS", {slot});
    EXPECT_EQ(p.rt->errorcode(), rt::err::access_denied);
    EXPECT_EQ(table(), (Pairs{{2055, 279}}));
}

TEST_F(Alias, PutKeepsTheCopy) {
    p.rt->alias(276, 256);
    p.modules().call("SAVE_ALIAS", {slot});
    // Aliasing a key to itself removes its entry.
    p.rt->alias(276, 276);
    EXPECT_TRUE(table().empty());
    p.modules().call("PUT_ALIAS", {slot});
    EXPECT_EQ(table(), (Pairs{{276, 256}}));
    EXPECT_NE(slot.view().substr(0, 4), std::string(4, '\0'));
    p.rt->alias(276, 276);
    p.modules().call("PUT_ALIAS", {slot});  // the copy is still there
    EXPECT_EQ(table(), (Pairs{{276, 256}}));
}

TEST_F(Alias, ShortSlotIsInvalidData) {
    // The length is tested before the slot's contents: 13 bytes give invalid_data from each
    // routine, where an empty slot of full length gives REST_ALIAS access_denied.
    rt::Text small(13, std::string(13, '\0'));
    p.rt->alias(1, 2);
    for (const char* r : {"SAVE_ALIAS", "REST_ALIAS", "PUT_ALIAS"}) {
        p.modules().call(r, {small});
        EXPECT_EQ(p.rt->errorcode(), rt::err::invalid_data) << r;
        EXPECT_EQ(table(), (Pairs{{1, 2}})) << r;
    }
}

}  // namespace
}  // namespace fw::test
