/*
 * Tests allocation (48h), release (49h) and resizing (4Ah) of DOS memory, measured in paragraphs
 * of 16 bytes. Each block is preceded by a one-paragraph MCB, and these form a chain that the
 * calls walk. Tests compare the returned segments with sums of block sizes and MCBs, and ask
 * arena() for owner, size and soundness of the chain. Some overwrite an MCB on purpose to see
 * which calls notice.
 */
#include "dos_fixture.h"
#include "platform/pc/dos/errors.h"

namespace pc::test {
namespace {

class DosMemory : public DosTest {
protected:
    // AX returns the segment of the block, or the error with carry set; when memory is short, BX
    // gives the largest size to be had.
    Regs allocate(std::uint16_t paragraphs) {
        Regs r = ah(0x48);
        r.bx.x = paragraphs;
        return int21(r);
    }
    Regs release(std::uint16_t seg) {
        Regs r = ah(0x49);
        r.es = seg;
        return int21(r);
    }
    Regs resize(std::uint16_t seg, std::uint16_t paragraphs) {
        Regs r = ah(0x4A);
        r.es = seg;
        r.bx.x = paragraphs;
        return int21(r);
    }
};

TEST_F(DosMemory, AllocateFreeAndResizeFollowTheChain) {
    const Regs a = allocate(0x100);
    ASSERT_FALSE(a.carry());
    const Regs b = allocate(0x100);
    ASSERT_FALSE(b.carry());
    EXPECT_EQ(b.ax.x, a.ax.x + 0x101) << "blocks follow each other, one MCB apart";
    EXPECT_EQ(dos().arena().owner(a.ax.x), dos().current_psp());

    EXPECT_FALSE(release(a.ax.x).carry());
    // A second release must be refused, not change the chain.
    Regs again = release(a.ax.x);
    EXPECT_TRUE(again.carry());
    EXPECT_EQ(again.ax.x, doserr::kInvalidBlock);
    EXPECT_EQ(release(0x1234).ax.x, doserr::kInvalidBlock) << "not a block at all";

    // First fit puts a smaller block back into the hole.
    const Regs c = allocate(0x80);
    // The hole of 100h now holds c's 80h, a new MCB and 7Fh free paragraphs; the refused resize
    // below counts on this split.
    EXPECT_EQ(c.ax.x, a.ax.x);

    // b grows into the free memory behind it, then shrinks again.
    EXPECT_FALSE(resize(b.ax.x, 0x2000).carry());
    EXPECT_EQ(dos().arena().size(b.ax.x), 0x2000);
    EXPECT_FALSE(resize(b.ax.x, 0x10).carry());
    EXPECT_EQ(dos().arena().size(b.ax.x), 0x10);

    // c cannot grow over b; the answer says how far it could.
    const Regs grow = resize(c.ax.x, 0x200);
    EXPECT_TRUE(grow.carry());
    EXPECT_EQ(grow.ax.x, doserr::kInsufficientMemory);
    EXPECT_EQ(grow.bx.x, 0x100) << "its own 80h, the MCB and the 7Fh free behind it";

    // FFFFh paragraphs are nearly 1 MB, more than can ever be free, so the call fails and reports
    // the largest block. Programs ask for the free memory this way.
    const Regs huge = allocate(0xFFFF);
    EXPECT_TRUE(huge.carry());
    EXPECT_EQ(huge.ax.x, doserr::kInsufficientMemory);
    EXPECT_EQ(huge.bx.x, dos().arena().largest_free());
    EXPECT_FALSE(allocate(huge.bx.x).carry()) << "the largest block reported can be had";
    EXPECT_TRUE(dos().arena().intact());
}

TEST_F(DosMemory, ABrokenChainIsReported) {
    const Regs a = allocate(0x10);
    // The MCB lies one paragraph below the segment handed out, and its first byte is the mark that
    // makes it valid.
    m().mem().write8(FarPtr{std::uint16_t(a.ax.x - 1), 0}, 0x00);  // a program overwrote the MCB
    EXPECT_EQ(allocate(0x10).ax.x, doserr::kArenaDestroyed);
    EXPECT_EQ(release(a.ax.x).ax.x, doserr::kArenaDestroyed);
}

TEST_F(DosMemory, FreeBlocksSideBySideAreOneBlockToTheNextAllocation) {
    // The three are allocated from left to right, so a, b and c lie in that order, and c keeps the
    // hole apart from the free memory behind it.
    const Regs a = allocate(0x10), b = allocate(0x10), c = allocate(0x10);
    ASSERT_FALSE(c.carry());
    EXPECT_FALSE(release(a.ax.x).carry());
    EXPECT_FALSE(release(b.ax.x).carry());
    // 10h + the MCB + 10h: the hole takes a block of 21h, and b's MCB goes.
    const Regs big = allocate(0x21);
    ASSERT_FALSE(big.carry());
    EXPECT_EQ(big.ax.x, a.ax.x);
    EXPECT_EQ(dos().arena().size(big.ax.x), 0x21);
    EXPECT_EQ(dos().arena().owner(b.ax.x), Arena::kFree) << "no longer a block";
    // c grows over the free blocks behind it, joined.
    const Regs d = allocate(0x10), e = allocate(0x10);
    EXPECT_FALSE(release(d.ax.x).carry());
    EXPECT_FALSE(release(e.ax.x).carry());
    // c, d and e with the two MCBs between them make only 32h paragraphs, so reaching 100h needs
    // the free memory behind e as well.
    EXPECT_FALSE(resize(c.ax.x, 0x100).carry());
    EXPECT_EQ(dos().arena().size(c.ax.x), 0x100);
    EXPECT_TRUE(dos().arena().intact());
}

TEST_F(DosMemory, AWalkFindsDamageWhereItMeetsIt) {
    const Regs a = allocate(0x10), b = allocate(0x10), c = allocate(0x10);
    EXPECT_FALSE(release(a.ax.x).carry());
    m().mem().write8(FarPtr{std::uint16_t(c.ax.x - 1), 0}, 'X');  // c's MCB overwritten
    // 8 paragraphs fit into a's hole of 10h, so the walk stops before it gets to c.
    EXPECT_EQ(allocate(0x08).ax.x, a.ax.x) << "the first fit lies before the damage";
    EXPECT_FALSE(release(b.ax.x).carry()) << "so does b";
    // Nothing in front of c is large enough, so the walk has to go on to the damaged MCB.
    EXPECT_EQ(allocate(0x100).ax.x, doserr::kArenaDestroyed) << "a walk past it meets it";
    EXPECT_EQ(release(c.ax.x).ax.x, doserr::kArenaDestroyed);
    EXPECT_FALSE(dos().arena().intact());
}

TEST_F(DosMemory, AProgramsMemoryIsFreedWhenItEnds) {
    // Taken before the program starts, so equality at the end covers whatever start() itself took
    // for it, not just the block left behind.
    const std::uint16_t before = dos().arena().largest_free();
    std::uint16_t block = 0, psp = 0;
    dos().register_program("GREEDY", [&](Machine& mm, std::uint16_t p) {
        psp = p;
        Regs r;
        r.ax.set_h(0x48);
        r.bx.x = 0x1000;
        mm.interrupt(0x21, r);
        block = r.ax.x;
        return 0;
    });
    EXPECT_EQ(dos().start("GREEDY", ""), 0);
    // Guards the next check: without a real block, the owner test would say nothing.
    EXPECT_NE(block, 0);
    EXPECT_EQ(dos().arena().owner(block), Arena::kFree);
    EXPECT_EQ(dos().arena().largest_free(), before);
}

}  // namespace
}  // namespace pc::test
