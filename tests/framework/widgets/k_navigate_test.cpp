// K_VCR and K_LOOKUP: their raised and pressed looks, written from the widgets' tables by the test's
// own painter, and the key each click delivers, through the emulated mouse driver.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/vtm.h"
#include "framework/core/vtm_idle.h"
#include "framework/mouse_fixture.h"
#include "framework/widgets/k_navigate.h"
#include "widget_fixture.h"

namespace fw::test {
namespace {

constexpr int kShade = 3, kBack = 7, kFore = 1;
constexpr int kRow = 12, kCol = 30;

// A form over a busy screen with three fields; ACCEPT has completed field 2.
struct Form : WidgetProgram {
    explicit Form(MouseOptions o = {}) : WidgetProgram(o) {
        def.row = 1;
        def.col = 1;
        def.items = {rt::EntryField{25, 1, std::nullopt, rt::Picture::none(), {}},
                     rt::EntryField{25, 2, std::nullopt, rt::Picture::none(), {}},
                     rt::KeyWaitField{25, 3, std::nullopt, ""}};
        w = p.rt->open_screen(def);
        p.rt->accept();
        p.rt->accept();
        before = snapshot(*p.rt);
        p.rt->set_idle([this] { VTM_IDLE(*p.vtm); }, 0);
    }
    // The key a click delivered, as the program reads it next.
    rt::SHORT next_key() {
        p.rt->ask();
        return p.rt->keycode();
    }

    rt::ScreenDef def;
    rt::Window w;
};

struct VcrButton {
    int offset, width;
    std::vector<std::uint8_t> glyphs;
    rt::SHORT key;
    std::uint16_t keystroke;  // 0: the key goes through the key queue
};
const std::vector<VcrButton> kVcr = {
    {0, 4, {221, 254, 17, 222}, 284, 0},  {4, 4, {221, 17, 17, 222}, 263, 0x4900}, {8, 3, {221, 254, 222}, 257, 0},
    {11, 4, {221, 16, 16, 222}, 269, 0x5000}, {15, 4, {221, 16, 254, 222}, 288, 0},
};

void vcr(Form& t) { K_VCR(*t.p.vtm, kRow, kCol, kShade, kBack, kFore); }

// The bar as its table describes it, with button `pressed` (1-5, 0 none) in its pressed look.
void paint_vcr(Cells& s, int pressed) {
    const Painter p{s};
    for (std::size_t b = 0; b < kVcr.size(); ++b) {
        const VcrButton& v = kVcr[b];
        const bool down = int(b) + 1 == pressed;
        const int c = kCol + v.offset;
        p.repeat(kRow - 1, c, v.width, kEdgeTop, hue(down ? 0 : 15, kShade));
        p.repeat(kRow + 1, c, v.width, kEdgeBottom, hue(down ? 15 : 0, kShade));
        for (int i = 0; i < v.width; ++i) {
            const std::uint8_t a = i == 0 ? hue(down ? 0 : 15, kBack)
                                   : i == v.width - 1 ? hue(down ? 15 : 0, kBack)
                                                      : hue(down ? 3 : kFore, kBack);
            p.put(kRow, c + i, v.glyphs[std::size_t(i)], a);
        }
    }
}

TEST(KVcr, Raised) {
    Form t;
    vcr(t);
    Cells want = t.before;
    paint_vcr(want, 0);
    EXPECT_EQ(snapshot(*t.p.rt), want);
    EXPECT_FALSE(t.p.rt->colour());
    // The table's columns: the caps of buttons 3 and 4 stand side by side.
    EXPECT_EQ(t.p.rt->cell(kRow, kCol + 10), make_cell(222, 0x70));
    EXPECT_EQ(t.p.rt->cell(kRow, kCol + 11), make_cell(221, 0x7F));
}

// Each button held half a second under the pointer: pressed until the release, then its key.
TEST(KVcr, EachButtonPressedThenItsKey) {
    for (std::size_t b = 0; b < kVcr.size(); ++b) {
        SCOPED_TRACE(b + 1);
        Form t;
        vcr(t);
        t.move(kRow, kCol + kVcr[b].offset + 1);
        t.down();
        t.look_at(250);
        t.release_at(500);
        vcr(t);
        ASSERT_TRUE(t.seen);
        Cells want = t.before;
        paint_vcr(want, int(b) + 1);
        EXPECT_EQ(*t.seen, want);
        want = t.before;
        paint_vcr(want, 0);
        EXPECT_EQ(snapshot(*t.p.rt), want);
        EXPECT_TRUE(t.latch_empty());
        EXPECT_EQ(t.p.rt->list_pos(), 2) << "the current field again";
        if (kVcr[b].keystroke) {
            EXPECT_EQ(t.p.bios_keys(), std::vector<std::uint16_t>{kVcr[b].keystroke});
        } else {
            EXPECT_TRUE(t.p.bios_keys().empty());
            EXPECT_EQ(t.p.vtm->keys.entries(), std::vector<rt::SHORT>{kVcr[b].key});
        }
        EXPECT_EQ(t.next_key(), kVcr[b].key);
    }
}

TEST(KVcr, TheButtonUnderThePointerNowFires) {
    Form t;
    t.click(kRow, kCol + 1);  // on button 1
    t.move(kRow, kCol + 17);  // since then over button 5
    vcr(t);
    EXPECT_EQ(t.next_key(), 288);
}

TEST(KVcr, EdgeRowsDeliverNothingAndKeepTheLatch) {
    for (int r : {kRow - 1, kRow + 1}) {
        Form t;
        t.click(r, kCol + 5);
        vcr(t);
        EXPECT_FALSE(t.latch_empty()) << r;
        EXPECT_TRUE(t.p.bios_keys().empty()) << r;
        EXPECT_TRUE(t.p.vtm->keys.entries().empty()) << r;
        EXPECT_EQ(t.p.rt->list_pos(), 3) << r;
    }
}

// A press in the bar while the pointer has left it: no key and no pressed look, but the press is
// used up and the form stays in its field.
TEST(KVcr, APressWithThePointerOverNoButtonIsUsedUp) {
    Form t;
    vcr(t);
    t.move(kRow, kCol + 5);
    t.down();
    t.move(kRow, kCol + 25);
    t.release_at(500);
    const pc::Micros start = t.now();
    vcr(t);
    EXPECT_LT(t.now() - start, MouseProgram::ms(100)) << "no pressed loop";
    Cells want = t.before;
    paint_vcr(want, 0);
    EXPECT_EQ(snapshot(*t.p.rt), want);
    EXPECT_TRUE(t.latch_empty());
    EXPECT_EQ(t.p.rt->list_pos(), 2);
    EXPECT_TRUE(t.p.bios_keys().empty());
    EXPECT_TRUE(t.p.vtm->keys.entries().empty());
}

void lookup(Form& t, rt::SHORT key = 2058) { K_LOOKUP(*t.p.vtm, 1, kRow, kCol, kShade, kBack, kFore, key); }

void paint_lookup(Cells& s, bool down, int row = kRow) {
    const Painter p{s};
    p.repeat(row - 1, kCol, 3, kEdgeTop, hue(down ? 0 : 15, kShade));
    p.repeat(row + 1, kCol, 3, kEdgeBottom, hue(down ? 15 : 0, kShade));
    p.put(row, kCol, kLeftCap, hue(down ? 0 : 15, kBack));
    p.put(row, kCol + 1, 25, hue(down ? 3 : kFore, kBack));
    p.put(row, kCol + 2, kRightCap, hue(down ? 15 : 0, kBack));
}

TEST(KLookup, SelectsItsFieldBeforeThePressedLookThenItsKey) {
    Form t;
    lookup(t);
    Cells want = t.before;
    paint_lookup(want, false);
    EXPECT_EQ(snapshot(*t.p.rt), want);
    int selected_while_pressed = -1;
    t.move(kRow, kCol + 2);
    t.down();
    t.host.at(t.now() + MouseProgram::ms(250), [&] {
        t.seen = snapshot(*t.p.rt);
        selected_while_pressed = t.p.rt->list_pos();
    });
    t.release_at(500);
    lookup(t);
    ASSERT_TRUE(t.seen);
    want = t.before;
    paint_lookup(want, true);
    EXPECT_EQ(*t.seen, want);
    EXPECT_EQ(selected_while_pressed, 1);
    want = t.before;
    paint_lookup(want, false);
    EXPECT_EQ(snapshot(*t.p.rt), want);
    EXPECT_TRUE(t.latch_empty());
    EXPECT_EQ(t.p.bios_keys(), std::vector<std::uint16_t>{0x4400});
    EXPECT_EQ(t.next_key(), 2058);
}

TEST(KLookup, EdgeRowsDeliverNothingAndKeepTheLatch) {
    for (int r : {kRow - 1, kRow + 1}) {
        Form t;
        t.click(r, kCol + 1);
        lookup(t);
        EXPECT_FALSE(t.latch_empty()) << r;
        EXPECT_TRUE(t.p.bios_keys().empty()) << r;
        EXPECT_EQ(t.p.rt->list_pos(), 3) << r;
    }
}

TEST(KVcr, WithoutAMouseDriverTheyDrawAndNothingFires) {
    Form t({.mouse = false});
    vcr(t);
    K_LOOKUP(*t.p.vtm, 1, kRow + 4, kCol, kShade, kBack, kFore, 2058);
    Cells want = t.before;
    paint_vcr(want, 0);
    paint_lookup(want, false, kRow + 4);
    EXPECT_EQ(snapshot(*t.p.rt), want);
    EXPECT_TRUE(t.p.bios_keys().empty());
    EXPECT_EQ(t.p.rt->list_pos(), 3);
}

}  // namespace
}  // namespace fw::test
