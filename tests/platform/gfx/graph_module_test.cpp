/*
 * Draws one scene twice, on two separate machines: through routines called by name in a loaded
 * graph module, and by direct calls on a Kit. The two screens are then compared pixel by pixel, so
 * a module call that swaps, drops or converts an argument wrongly shows up as a difference. Both
 * machines need the same picture file and the same order of calls.
 */
#include "platform/gfx/graph_module.h"

#include <gtest/gtest.h>

#include "kit_fixture.h"
#include "platform/rt/runtime.h"

namespace gfx::test {
namespace {

// The same drawing through the module and straight on the kit gives the same screen.
TEST(GraphModule, RoutinesReachTheKitWithTheirArguments) {
    KitMachine through(pc::AdapterKind::vga), direct(pc::AdapterKind::vga);
    through.put_fixture("planar16_37x11.pcx", "PIC.PCX");
    direct.put_fixture("planar16_37x11.pcx", "PIC.PCX");

    rt::Runtime runtime(through.m(), {});
    rt::Modules modules(runtime);
    const rt::Module& graph = modules.load(GRAPH_BIN(through.kit()));
    EXPECT_EQ(through.m().mem().read_far(graph.base() + rt::module_layout::kServicePtr), (pc::FarPtr{0, 0}));

    modules.call("SETHIRES", {0});
    modules.call("PICREAD", {190, 180, 0, "PIC.PCX   "});
    modules.call("BOXFILL", {300, 400, 750, 330, 64, 14});
    // The text goes in padded with blanks here and unpadded in the direct call, so the trailing
    // blanks must leave no mark.
    modules.call("SAYSTRING", {315, 625, 4, 0, 15, " S O R R Y . . .                      "});
    modules.call("SAYSTRING", {315, 0, 5, 4, 14, "next line"});
    modules.call("DRAWLINE", {320, 480, 1025, 480, 1, 0, 14});
    modules.call("DRAWVEC", {400, 33, 1, 1, 0, 3});
    const auto drawn = std::vector<std::uint8_t>(through.a().gfx_pixels().begin(), through.a().gfx_pixels().end());

    direct.kit().SETHIRES(0);
    ASSERT_EQ(direct.kit().PICREAD(190, 180, 0, "PIC.PCX"), PictureResult::shown);
    direct.kit().BOXFILL(300, 400, 750, 330, 64, 14);
    direct.kit().SAYSTRING(315, 625, 4, 0, 15, " S O R R Y . . .");
    direct.kit().SAYSTRING(315, 0, 5, 4, 14, "next line");
    direct.kit().DRAWLINE(320, 480, 1025, 480, 1, 0, 14);
    direct.kit().DRAWVEC(400, 33, 1, 1, 0, 3);
    EXPECT_TRUE(std::equal(drawn.begin(), drawn.end(), direct.a().gfx_pixels().begin()));
    // Two blank screens would also compare equal; colour 14 proves that something was drawn.
    EXPECT_GT(through.count(14), 0u);

    modules.call("CLRSCREEN");
    EXPECT_EQ(through.count(0), std::size_t(640 * 480));
    modules.call("SETTEXT");
    EXPECT_FALSE(through.a().graphics());
}

}  // namespace
}  // namespace gfx::test
