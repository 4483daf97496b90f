// The advertising marquee as KVANTIR shows it: the program object waiting in a test form, in ACCEPT
// or in ASK, with VTM_IDLE as its idle procedure and the real marquee, over a busy screen. What the
// user does while the box is up, what reaches the form afterwards, and when the next box comes.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_fixture.h"
#include "app/data_files.h"
#include "framework/video/font.h"
#include "framework/core/vtm_idle.h"
#include "framework/widgets/marquee_fixture.h"
#include "platform/host/headless.h"
#include "platform/host/script.h"
#include "platform/pc/mouse/mouse.h"

namespace app::test {
namespace {

using fw::test::Cells;
using fw::test::DacRequest;
using fw::test::StepHost;
using fw::test::snapshot;
using B = host::MouseButton;

// The box of the idle procedure's marquee is on the screen (its top left block; the busy screen
// holds something else there).
bool box_up(const rt::Runtime& rt) { return rt.cell(10, 22) == fw::test::make_cell(219, 0x04); }

ObjectOptions with_mouse(bool mouse) {
    ObjectOptions o;
    o.mouse = mouse;
    return o;
}

// KVANTIR waiting with the idle procedure and its marquee, "Neon" the palette in its COLOR record;
// the times at which each box came up and went.
struct Waiting {
    explicit Waiting(bool mouse = true) : o(with_mouse(mouse)) {
        o.host.on_poll = [this](host::InputSink& s) { host.run(s, o.m->clock().now()); };
        o.rt->set_idle([this] { fw::VTM_IDLE(*o.k); }, 0);
        if (mouse) {
            o.k->modules.call("INITMSE");
            o.k->G.MOUSE_PRESENT = 1;
        }
        ColorRecord(o.k->COLOR.record()).PALETTE() = "Neon";
        fw::test::busy_screen(*o.rt);
        host.observe = [this] {
            const bool up = box_up(*o.rt);
            if (up && ups.size() == downs.size()) ups.push_back(now());
            if (!up && ups.size() > downs.size()) {
                downs.push_back(now());
                after_box.push_back(snapshot(*o.rt));
            }
        };
        o.watch->clear();
    }
    double now() const { return double(o.m->clock().now().count()) / 1e6; }
    // While the n-th box (from 1) is up, `act`.
    void while_box(std::size_t n, std::function<void(host::InputSink&)> act) {
        host.step([this, n] { return ups.size() == n && downs.size() < n; }, std::move(act));
    }
    // Once the n-th box has gone, `act`.
    void after(std::size_t n, std::function<void(host::InputSink&)> act) {
        host.step([this, n] { return downs.size() >= n; }, std::move(act));
    }
    // The code ASK reads.
    int ask() {
        o.rt->ask();
        return o.rt->keycode();
    }
    std::vector<DacRequest> colour_2() const {
        std::vector<DacRequest> out;
        for (const DacRequest& d : o.watch->dac)
            if (d.reg == 2) out.push_back(d);
        return out;
    }

    Object o;
    StepHost host;  // what the object's host does at each poll
    std::vector<double> ups, downs;
    std::vector<Cells> after_box;  // the screen at the first look after each box
};

void type(host::InputSink& s, host::Scan k) { fw::test::tap(s, k); }

TEST(IdleMarquee, InAskAKeyEndsItAndIsRead) {
    Waiting t;
    t.o.rt->show(7, 9, "");
    const Cells before = snapshot(*t.o.rt);
    Cells box;
    t.while_box(1, [&](host::InputSink& s) {
        box = snapshot(*t.o.rt);
        type(s, host::Scan::x);
    });
    EXPECT_EQ(t.ask(), 'x');
    ASSERT_EQ(t.ups.size(), 1u);
    EXPECT_NEAR(t.ups[0], 60, 0.1) << "after 60 s of waiting";
    EXPECT_EQ(box, fw::test::box_over(before, 11, 25, 37, 4, 15,
                                      {"Want your programs to look this good?", "   Order today!!! Its only $14.95    ",
                                       "  Well... What are you waiting for?  "}));
    ASSERT_EQ(t.downs.size(), 1u);
    EXPECT_EQ(fw::test::differences(before, t.after_box[0]), std::vector<std::string>{});
    EXPECT_EQ(t.colour_2().back(), (DacRequest{2, 63, 63, 0})) << "by COL:PALETTE, Neon";
    EXPECT_EQ(t.o.rt->row(), 7);
    EXPECT_EQ(t.o.rt->col(), 9);
    EXPECT_EQ(t.o.rt->open_windows(), 0u);
    EXPECT_FALSE(t.o.rt->colour().has_value());

    // The next box comes 60 s after this one ended.
    t.while_box(2, [](host::InputSink& s) { type(s, host::Scan::y); });
    EXPECT_EQ(t.ask(), 'y');
    ASSERT_EQ(t.ups.size(), 2u);
    EXPECT_NEAR(t.ups[1] - t.downs[0], 60, 0.1);
}

TEST(IdleMarquee, InAcceptAKeyEndsItAndReachesTheField) {
    Waiting t;
    rt::String<10> field;
    const rt::ScreenDef form{.rows = 3, .cols = 20, .row = 3, .col = 5, .colour = 0x70, .cleared = true, .help = {},
                             .border = {},
                             .items = {rt::EntryField{2, 3, 0x70, rt::Picture::text(10), rt::VarRef::of(field)}}};
    rt::Window w = t.o.rt->open_screen(form);
    const Cells before = snapshot(*t.o.rt);
    t.while_box(1, [](host::InputSink& s) { type(s, host::Scan::x); });
    t.after(1, [](host::InputSink& s) { type(s, host::Scan::enter); });
    t.o.rt->accept();
    t.o.rt->update();
    EXPECT_EQ(field, "x");
    EXPECT_EQ(t.o.rt->keycode(), rt::key::enter);
    ASSERT_EQ(t.downs.size(), 1u);
    EXPECT_NEAR(t.ups[0], 60, 0.1);
    EXPECT_EQ(fw::test::differences(before, t.after_box[0]), std::vector<std::string>{});
    Cells typed = before;
    fw::test::at(typed, 4, 7) = fw::test::make_cell('x', 0x70);
    EXPECT_EQ(fw::test::differences(typed, snapshot(*t.o.rt)), std::vector<std::string>{});
    EXPECT_EQ(t.colour_2().back(), (DacRequest{2, 63, 63, 0}));
    EXPECT_EQ(t.o.rt->open_windows(), 1u) << "the form's window only";
}

// A click that ends the box is the box's: neither typed, nor left latched, nor read as 279.
TEST(IdleMarquee, AClickEndsItAndIsNotDelivered) {
    for (B b : {B::left, B::right}) {
        SCOPED_TRACE(b == B::left ? "left" : "right");
        Waiting t;
        t.while_box(1, [b](host::InputSink& s) { fw::test::click(s, b); });
        t.after(1, [](host::InputSink& s) { type(s, host::Scan::z); });
        EXPECT_EQ(t.ask(), 'z');
        EXPECT_EQ(t.downs.size(), 1u);
        EXPECT_EQ(t.o.k->G.BUTTON_EVENT, t.o.k->G.NO_BUTTON);
        EXPECT_EQ(t.o.k->G.RIGHT_BUTTON_EXIT, 0);
        for (int button : {1, 2}) EXPECT_EQ(t.o.k->modules.call_number("FLBTNPRSROW", {button}), 0) << button;
    }
}

// A press that the box did not collect, and a key that stopped it: the key is read first, and the
// press comes on the next call.
TEST(IdleMarquee, AKeyAfterAPressTheBoxLeftIsNotLost) {
    struct Case {
        const char* name;
        std::function<void(Waiting&)> arrange;
        int event;
    };
    const auto at_pause = [](Waiting& t, std::size_t n, std::function<void(host::InputSink&)> act) {
        t.host.step([&t, n] { return fw::test::pauses(*t.o.m) >= n; }, std::move(act));
    };
    const std::vector<Case> cases{
        {"a middle press, then a key",
         [&](Waiting& t) {
             at_pause(t, 1, [](host::InputSink& s) { fw::test::click(s, B::middle); });
             at_pause(t, 3, [](host::InputSink& s) { type(s, host::Scan::x); });
         },
         3},
        {"a right press that stops it, a left press and a key beside it",
         [&](Waiting& t) {
             at_pause(t, 2, [](host::InputSink& s) {
                 fw::test::click(s, B::right);
                 fw::test::click(s, B::left);
                 type(s, host::Scan::x);
             });
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Waiting t;
        c.arrange(t);
        EXPECT_EQ(t.ask(), 'x');
        EXPECT_EQ(t.downs.size(), 1u);
        EXPECT_EQ(t.ask(), 1085);
        EXPECT_EQ(t.o.k->G.BUTTON_EVENT, c.event);
        EXPECT_EQ(t.o.k->G.RIGHT_BUTTON_EXIT, 0);
    }
}

TEST(IdleMarquee, WithoutAMouseItStillComesEverySixtySeconds) {
    Waiting t(false);
    t.while_box(1, [](host::InputSink& s) { type(s, host::Scan::a); });
    t.while_box(2, [](host::InputSink& s) { type(s, host::Scan::b); });
    EXPECT_EQ(t.ask(), 'a');
    EXPECT_EQ(t.ask(), 'b');
    ASSERT_EQ(t.ups.size(), 2u);
    EXPECT_NEAR(t.ups[0], 60, 0.1);
    EXPECT_NEAR(t.ups[1] - t.downs[0], 60, 0.1);
    EXPECT_EQ(t.colour_2().back(), (DacRequest{2, 63, 63, 0}));
}

// A headless run with a script: the screen and the colour registers at 61 s, with the box up, and
// after the key that ended it; on the VGA in its own font and in font 13, which KVANTIR has loaded
// when it waits, and on the EGA in font 13. Kept for a person to look at when KV_KEEP_SHOTS names a
// directory.
TEST(IdleMarquee, HeadlessScriptRun) {
    struct Case {
        const char* name;
        pc::AdapterKind adapter;
        std::optional<rt::BYTE> font;
    };
    for (const Case& c : {Case{"vga", pc::AdapterKind::vga, std::nullopt}, Case{"vga-font13", pc::AdapterKind::vga, 13},
                          Case{"ega-font13", pc::AdapterKind::ega, 13}}) {
        SCOPED_TRACE(c.name);
        const auto dir = std::filesystem::temp_directory_path() / ("kv_marquee_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        const std::string prefix = std::string("marquee-") + c.name;
        const auto file = [&](const std::string& stem) { return (dir / (prefix + stem)).string(); };
        host::HeadlessHost h(host::parse_script(
            "wait 61\nscreenshot " + file(".png") + "\ndump-screen " + file(".txt") + "\ndump-palette " +
            file("-palette.txt") + "\nkey x\nwait 1\nscreenshot " + file("-after.png") + "\ndump-screen " +
            file("-after.txt") + "\ndump-palette " + file("-after-palette.txt") + "\n"));
        ObjectOptions options;
        options.adapter = c.adapter;
        options.own_host = &h;
        Object o(options);
        o.rt->set_idle([&o] { fw::VTM_IDLE(*o.k); }, 0);
        o.k->modules.call("INITMSE");
        o.k->G.MOUSE_PRESENT = 1;
        if (c.font) fw::VTM_FONT(*o.k, c.font);
        ColorRecord(o.k->COLOR.record()).PALETTE() = "Neon";
        fw::test::busy_screen(*o.rt);
        const Cells before = snapshot(*o.rt);
        std::vector<int> read;
        try {
            for (;;) {
                o.rt->ask();
                read.push_back(o.rt->keycode());
            }
        } catch (const rt::ProgramEnd&) {
            // the script's end asks the program to end
        }
        EXPECT_EQ(read, std::vector<int>{'x'});
        EXPECT_EQ(snapshot(*o.rt), before);

        const auto lines_of = [&](const std::string& stem) {
            std::ifstream f(file(stem));
            std::vector<std::string> out;
            for (std::string l; std::getline(f, l);) out.push_back(l);
            return out;
        };
        const auto screen = lines_of(".txt");
        ASSERT_EQ(screen.size(), 51u);
        const auto attr = [&](int r, int col) { return screen[std::size_t(25 + r)].substr(std::size_t(2 * (col - 1)), 2); };
        EXPECT_NE(screen[10].find("Order today!!! Its only $14.95"), std::string::npos) << "frame 2 of the roll";
        EXPECT_NE(screen[11].find("Well... What are you waiting for?"), std::string::npos);
        EXPECT_EQ(attr(10, 22), "04");
        EXPECT_EQ(attr(13, 24), "24");
        EXPECT_EQ(attr(12, 40), "2F");
        EXPECT_EQ(attr(13, 62), "24");
        EXPECT_EQ(attr(14, 62), "04");
        EXPECT_EQ(lines_of("-after.txt")[10].find("Order today"), std::string::npos);
        EXPECT_GT(std::filesystem::file_size(file(".png")), 0u);

        if (c.adapter == pc::AdapterKind::vga) {
            const auto dac_2 = [&](const std::string& stem) {
                for (const std::string& l : lines_of(stem))
                    if (l.rfind("dac 02 ", 0) == 0) return l;
                return std::string("none");
            };
            EXPECT_EQ(dac_2("-palette.txt"), "dac 02 07 1F 07") << "frame 2 of the ramp: 7, 31, 7";
            EXPECT_EQ(dac_2("-after-palette.txt"), "dac 02 3F 3F 00") << "Neon";
        }

        if (const char* keep = std::getenv("KV_KEEP_SHOTS")) {
            for (const char* stem : {".png", ".txt", "-palette.txt", "-after.png", "-after.txt", "-after-palette.txt"})
                std::filesystem::copy_file(file(stem), std::filesystem::path(keep) / (prefix + stem),
                                           std::filesystem::copy_options::overwrite_existing);
        }
        std::filesystem::remove_all(dir);
    }
}

}  // namespace
}  // namespace app::test
