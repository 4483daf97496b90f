/*
 * Runs VTMCOLOR once per table row, each on a fresh Program, and checks that the colour-register
 * requests caught by a BiosWatch are either the whole standard table or nothing.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "framework/core/start_fixture.h"
#include "framework/program_fixture.h"
#include "framework/video/vtmcolor.h"

namespace fw::test {
namespace {

// The standard sixteen as colour-register requests, colours 0 to 15 in order.
const std::vector<DacRequest> kStandard = {
    {0, 0, 0, 0},      {1, 0, 0, 42},     {2, 0, 42, 0},     {3, 0, 42, 42},   {4, 42, 0, 0},    {5, 42, 0, 42},
    {20, 42, 21, 0},   {7, 42, 42, 42},   {56, 21, 21, 21},  {57, 21, 21, 63}, {58, 21, 63, 21}, {59, 21, 63, 63},
    {60, 63, 21, 21},  {61, 63, 21, 63},  {62, 63, 63, 21},  {63, 63, 63, 63},
};

TEST(Vtmcolor, Modes) {
    struct Case {
        std::optional<int> mode;
        bool mono;
        bool sets;
    };
    const Case cases[] = {
        {std::nullopt, false, true}, {0, false, true}, {2, false, true}, {256, false, true},  // 256 is 0 in a BYTE
        {1, false, false},           {257, false, false},                                     // 257 is 1
        {std::nullopt, true, false}, {0, true, false}, {1, true, false},
    };
    for (const Case& c : cases) {
        Program p;
        // Mono wins over the mode: modes 0 and none send the table in colour, yet with this flag
        // at 1 they must send nothing.
        p.vtm->G.MONO_FLAG = c.mono ? 1 : 0;
        BiosWatch watch(*p.m);
        VTMCOLOR(*p.vtm, c.mode);
        // Vector equality also checks order and count, so colour 6 has to arrive seventh and as
        // register 20, not 6.
        EXPECT_EQ(watch.dac, c.sets ? kStandard : std::vector<DacRequest>{})
            << "mode " << (c.mode ? std::to_string(*c.mode) : "none") << (c.mono ? " mono" : "");
    }
}

}  // namespace
}  // namespace fw::test
