// The main form on screen, every cell of rows 1-25, while the palette list waits: at the first
// start, after a hot key, after each F3, and on each adapter; the cursor on the current line.

#include <gtest/gtest.h>

#include "main_form_fixture.h"
#include "framework/core/init_vtm.h"

namespace app::test {
namespace {

using host::Scan;

struct Cursor {
    int row, col;
    bool visible;
};
Cursor cursor(pc::Machine& m) {
    const std::uint16_t pos = m.mem().read16(pc::bda::at(pc::bda::kCursorPos));
    const std::uint16_t shape = m.mem().read16(pc::bda::at(pc::bda::kCursorShape));
    return {(pos >> 8) + 1, (pos & 0xFF) + 1, (shape & 0x2000) == 0};
}

TEST(MainFormScreen, FirstStartWhileTheListWaits) {
    Form f;
    std::string diff;
    Cursor at{};
    f.then([&](Kvantir&) {
        diff = f.differences(main_screen_grid());
        at = cursor(f.m());
    });
    f.key(Scan::f7);
    EXPECT_EQ(f.run(), 0);
    EXPECT_FALSE(f.host.ended_by_host) << "F7 leaves the form";
    EXPECT_EQ(diff, "");
    EXPECT_EQ(at.row, 3);
    EXPECT_EQ(at.col, 40);
    EXPECT_TRUE(at.visible);
}

// A hot key moves the mark; each F3 the label and the hidden code.
TEST(MainFormScreen, AfterAltXAndAfterEachF3) {
    Form f;
    std::vector<std::string> diffs;
    auto expect = [&](MainState s) {
        f.then([&diffs, &f, s](Kvantir&) { diffs.push_back(f.differences(main_screen_grid(s))); });
    };
    f.alt(Scan::x);
    expect({10, "v21 SMALL CAPS", "22"});
    const MainState after_f3[] = {{10, "v22 CLEAR FACE", "11"}, {10, "v11 SMALL CAPS", "12"},
                                  {10, "v12 CLEAR FACE", "21"}, {10, "v21 SMALL CAPS", "22"}};
    for (const MainState& s : after_f3) {
        f.key(Scan::f3);
        expect(s);
    }
    f.key(Scan::f7);
    EXPECT_EQ(f.run(), 0);
    ASSERT_EQ(diffs.size(), 5u);
    for (std::size_t i = 0; i < diffs.size(); ++i) EXPECT_EQ(diffs[i], "") << "state " << i;
}

// The marquee comes after 60 seconds in the list; a Down ends it, the screen is exactly as it was,
// and the Down moves the list.
TEST(MainFormScreen, MarqueeThenDown) {
    Form f;
    bool marquee = false;
    f.wait(61);
    f.step([&](host::InputSink&, host::Micros) {  // at a pause of the marquee
        marquee = f.differences(main_screen_grid()) != "";
        return true;
    });
    f.key(Scan::down);
    std::string diff = "not seen";
    std::array<std::uint8_t, 3> colour2{};
    f.then([&](Kvantir&) {
        diff = f.differences(main_screen_grid({2, "v21 SMALL CAPS", "22"}));
        colour2 = f.m().adapter().dac(2);
    });
    f.key(Scan::f7);
    EXPECT_EQ(f.run(), 0);
    EXPECT_TRUE(marquee) << "the marquee showed at 61 s";
    EXPECT_EQ(diff, "");
    EXPECT_EQ(colour2, (std::array<std::uint8_t, 3>{63, 63, 45})) << "Marina's colour 2";
}

// The same screen on every adapter: on MDA through the start-up's monochrome colour map.
TEST(MainFormScreen, OnEachAdapter) {
    using K = pc::AdapterKind;
    struct Case {
        K adapter;
        bool novga;
    };
    for (const Case& c : {Case{K::ega, false}, Case{K::cga, false}, Case{K::mda, false}, Case{K::vga, true}}) {
        SCOPED_TRACE(std::string(pc::to_string(c.adapter)) + (c.novga ? " NOVGA=1" : ""));
        AppOptions o;
        o.adapter = c.adapter;
        if (c.novga) o.env = {{"NOVGA", "1"}};
        Form f(o);
        Grid want = main_screen_grid();
        if (c.adapter == K::mda) {
            want.map_colours([](int colour) {
                return colour < int(fw::MONO_COLOUR_MAP.size()) ? fw::MONO_COLOUR_MAP[std::size_t(colour)] : colour;
            });
        }
        std::string diff = "not seen";
        f.then([&](Kvantir&) { diff = f.differences(want); });
        f.key(Scan::f7);
        EXPECT_EQ(f.run(), 0);
        EXPECT_EQ(diff, "");
    }
}

}  // namespace
}  // namespace app::test
