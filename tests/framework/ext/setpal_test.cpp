#include <gtest/gtest.h>

#include <vector>

#include "framework/core/start_fixture.h"
#include "framework/program_fixture.h"
#include "framework/video/setpal.h"
#include "platform/pc/video/adapter.h"

namespace fw::test {
namespace {

// Text colour to colour register, one request each, values as given (low bytes only).
TEST(Setpal, RegisterMappingAndOneRequestEach) {
    struct Case {
        int colour, red, green, blue;
        DacRequest want;
    };
    const Case cases[] = {
        {0, 1, 2, 3, {0, 1, 2, 3}},       {2, 0, 42, 0, {2, 0, 42, 0}},    {5, 9, 9, 9, {5, 9, 9, 9}},
        {6, 42, 21, 0, {20, 42, 21, 0}},  {7, 7, 7, 7, {7, 7, 7, 7}},      {8, 21, 21, 21, {56, 21, 21, 21}},
        {15, 63, 63, 63, {63, 63, 63, 63}},
        // Nothing is checked or clamped: the low bytes go to the BIOS.
        {256 + 3, 256 + 10, 512 + 20, 255, {3, 10, 20, 255}}, {16, 64, 100, 0, {64, 64, 100, 0}},
        {255, 0, 0, 0, {(255 + 48) & 255, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        Program p;
        BiosWatch watch(*p.m);
        SETPAL(*p.vtm, c.colour, c.red, c.green, c.blue);
        ASSERT_EQ(watch.dac.size(), 1u) << "colour " << c.colour;
        EXPECT_EQ(watch.dac[0], c.want) << "colour " << c.colour;
    }
}

TEST(Setpal, ReachesTheDacAndActsInMonochromeStartModeToo) {
    Program p;
    p.vtm->G.MONO_FLAG = 1;
    SETPAL(*p.vtm, 9, 10, 20, 30);
    const auto v = p.m->adapter().dac(57);
    EXPECT_EQ(v, (std::array<std::uint8_t, 3>{10, 20, 30}));
}

// BX carries the register with BH = 0, exactly one request with AX = 1010h.
TEST(Setpal, RequestRegisters) {
    Program p;
    std::vector<pc::Regs> seen;
    auto prev = p.m->set_handler(0x10, [&](pc::Regs& r) { seen.push_back(r); });
    SETPAL(*p.vtm, 2, 0, 42, 0);
    p.m->set_handler(0x10, prev);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].ax.x, 0x1010);
    EXPECT_EQ(seen[0].bx.x, 2);
    EXPECT_EQ(seen[0].dx.h(), 0);
    EXPECT_EQ(seen[0].cx.h(), 42);
    EXPECT_EQ(seen[0].cx.l(), 0);
}

}  // namespace
}  // namespace fw::test
