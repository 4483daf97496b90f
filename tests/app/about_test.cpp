// The About window and ABOUT: every cell of rows 8 to 18, columns 15 to 63 as the window's table
// draws them over a busy screen (alone, and in ABOUT at the marquee's first pause), the marquee's
// arguments, what ends ABOUT and what it leaves behind. Screenshots in each font when KV_ABOUT_SHOTS
// names a directory.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/about.h"
#include "app/data_files.h"
#include "app/maker.h"
#include "form_fixture.h"
#include "framework/video/font.h"
#include "platform/host/png.h"
#include "platform/pc/devices/speaker.h"
#include "platform/pc/mouse/mouse.h"
#include "platform/pc/video/render.h"

namespace app::test {
namespace {

// What ABOUT adds to the window itself.
struct Extras {
    // False describes the window as open_screen draws it, true the window once ABOUT has put its
    // own characters in.
    bool shows = false;  // C8h BBh, EBh "=Done", FDh
};

// The cell (r, c) of the About window over `under`, written from the window's table.
std::uint16_t about_cell(const Cells& under, int r, int c, Extras x) {
    // The first condition that matches decides, so the order matters: corners and shadow come
    // before the frame, and the frame before the contents.
    const auto own = [&] { return Desk::at(under, r, c); };
    // The shadow keeps the character underneath and changes only its attribute.
    const auto shadow = [&] { return word(own() & 0xFF, 0x08); };
    // Picks the character of s that falls in column c2 when s starts in column first: "About" from
    // column 56 gives "o" in column 58.
    const auto text = [](std::string_view s, int first, int c2, int attr) {
        return word(static_cast<unsigned char>(s[std::size_t(c2 - first)]), attr);
    };
    // The shadow lies one cell down and to the right, which leaves the top right and bottom left
    // corners of the rectangle uncovered.
    if ((r == 8 && c == 63) || (r == 18 && c == 15)) return own();
    if (c == 63 || r == 18) return shadow();
    if (r == 8) {
        if (c <= 54 || c == 62) return word(0xDB, 0x3F);
        if (c == 55 || c == 61) return word(' ', 0x51);
        return text("About", 56, c, 0x51);
    }
    // The sides stop at row 16 because row 17 has a pattern of its own, handled below.
    if (c == 15 && r <= 16) return word(0xDD, 0x3F);
    if (c == 62 && r <= 16) return word(0xDE, 0x3F);
    // The green panel is rows 10 to 14; rows 9 and 15 hold the half blocks that border it above
    // and below.
    if (r == 9 && c >= 18 && c <= 44) return word(0xDC, 0x36);
    if (r >= 10 && r <= 14 && c >= 18 && c <= 44) {
        // Half blocks close the panel at columns 18 and 44. The 25 columns between them are where
        // the marquee runs.
        if (c == 18) return word(0xDD, 0x26);
        return word(c == 44 ? 0xDE : ' ', 0x2F);
    }
    if (r == 15 && c >= 18 && c <= 44) return word(0xDF, 0x3F);
    if (r >= 10 && r <= 12 && c >= 46 && c <= 60) {
        if (r == 10) return c >= 50 && c <= 57 ? text("K-Vantir", 50, c, 0x31) : word(' ', 0x31);
        if (r == 11 && x.shows && (c == 55 || c == 56)) return word(c == 55 ? 0xC8 : 0xBB, 0x31);
        return text(r == 11 ? maker::NOTICE_1 : maker::NOTICE_2, 46, c, 0x31);
    }
    // The text has 39 characters and so fills columns 20 to 58 exactly.
    if (r == 16 && c >= 20 && c <= 58) return text("Font and Color Palettes for Clarion 2.1", 20, c, 0x31);
    if (r == 17) {
        if (c == 15 || (c >= 25 && c <= 61)) return word(0xDB, 0x3F);
        if (c >= 16 && c <= 21) return x.shows ? text("\xEB=Done", 16, c, 0x51) : word(' ', 0x51);
        if (c <= 24) return word(' ', 0x51);
        // Only column 62 gets this far: 15 and 25 to 61 are solid, 16 to 21 hold the "=Done" text,
        // and 22 to 24 are blank.
        return word(x.shows ? 0xFD : ' ', 0x51);
    }
    return word(' ', 0x3F);
}

// about_cell indexes both lines with c - 46 for columns 46 to 60, so a shorter line would be read
// past its end.
TEST(AboutWindow, NoticeLinesFitTheirPlace) {
    EXPECT_EQ(maker::NOTICE_1.size(), 15u);
    EXPECT_EQ(maker::NOTICE_2.size(), 15u);
    EXPECT_EQ(maker::NOTICE_1.substr(9, 2), "  ") << "the copyright sign's two cells";
}

TEST(AboutWindow, EveryCellOfTheWindowAlone) {
    for (bool mouse : {true, false}) {
        SCOPED_TRACE(mouse ? "mouse" : "no mouse");
        ObjectOptions o;
        o.mouse = mouse;
        Desk d(o);
        const Cells under = d.snapshot();
        rt::Window w = d.rt->open_screen(ABOUT_WINDOW());
        const Cells shown = d.snapshot();
        for (int r = 1; r <= 25; ++r)
            for (int c = 1; c <= 80; ++c) {
                // The rectangle includes the shadow. Every cell outside it must be as it was
                // before the window opened.
                const bool inside = r >= 8 && r <= 18 && c >= 15 && c <= 63;
                ASSERT_EQ(Desk::at(shown, r, c), inside ? about_cell(under, r, c, {}) : Desk::at(under, r, c))
                    << "row " << r << ", column " << c;
            }
        w.close();
        // Closing has to bring back the characters and attributes, the shadow's cells included.
        EXPECT_EQ(d.snapshot(), under);
    }
}

bool in_box(int r, int c) { return r >= 10 && r <= 14 && c >= 19 && c <= 43; }  // the marquee's
// Three rows by six columns: a cap, the four letters of "Done" and a cap, with an edge row above
// and below.
bool in_button(int r, int c) { return r >= 13 && r <= 15 && c >= 51 && c <= 56; }

// The "Done" button raised: EDGE_TOP and EDGE_BOTTOM rows on the cyan surface, the caps, "Done"
// in black on light grey.
std::uint16_t button_cell(int r, int c) {
    if (r == 13) return word(220, 0x3F);
    if (r == 15) return word(223, 0x30);
    if (c == 51) return word(221, 0x7F);
    if (c == 56) return word(222, 0x70);
    // Only row 14, columns 52 to 55, is left here, so the index runs from 0 to 3.
    return word(static_cast<unsigned char>("Done"[c - 52]), 0x70);
}

// The marquee's pause after each frame: BEEP(0, 75), 13 ticks.
const pc::Micros kPause{13LL * 65536 * 1'000'000 / 1'193'182};

// ABOUT on a desk. The host counts the marquee's pauses as they begin, keeps the screen, the
// context and the registrations at the first, and gives `at_pause` each pause's number.
struct AboutRun {
    // The hook captures this, so an AboutRun must stay where it was built.
    explicit AboutRun(ObjectOptions o = {}) : d(o) {
        d.host.on_poll = [this](host::InputSink& sink) {
            const int n = pauses();
            // The host may be polled many times during one pause; only a new pause gets past this
            // line.
            if (n == seen) return;
            seen = n;
            // These are taken before at_pause runs, so that they show the state before the test
            // sends any input.
            if (n == 1) {
                first_pause = d.snapshot();
                context_inside = d.context_bytes();
                registrations = d.registrations("ABOUT");
                pointer_visible = d.m->mouse().pointer_visible();
            }
            if (at_pause) at_pause(n, sink);
            if (n >= 30) sink.key({host::Scan::esc, true, {}});  // a marquee that nothing stops
        };
    }
    int pauses() const {
        int n = 0;
        // A pause is an entry in the speaker's log with frequency 0; sounding beeps are not
        // counted.
        for (const auto& b : d.m->speaker().log()) n += b.hz == 0;
        return n;
    }
    // Starts the count afresh, so that one AboutRun can call ABOUT several times and the first
    // pause of each call is captured anew.
    void run() {
        d.m->speaker().clear_log();
        seen = 0;
        ABOUT(*d.k);
        alias_error = d.rt->errorcode();  // REST_ALIAS's, ABOUT's last call
    }

    Desk d;
    std::function<void(int, host::InputSink&)> at_pause;
    int seen = 0;
    // Stays empty if no pause ever came, which the tests rule out before they index it.
    Cells first_pause;
    std::vector<std::uint8_t> context_inside;
    std::vector<std::string> registrations;
    bool pointer_visible = false;
    // The initial -1 differs from the 0 that a successful run leaves.
    int alias_error = -1;
};

// With a colour in force when ABOUT starts, the three characters it shows still take their cells'
// colours.
TEST(About, EveryCellOutsideTheMarqueeAtItsFirstPause) {
    const struct {
        const char* what;
        bool mouse, colour;
    } cases[] = {{"mouse", true, false}, {"no mouse", false, false}, {"a colour in force", true, true}};
    for (const auto& e : cases) {
        SCOPED_TRACE(e.what);
        ObjectOptions o;
        o.mouse = e.mouse;
        AboutRun t(o);
        if (e.colour) t.d.rt->set_colour(14, 4);
        const Cells under = t.d.snapshot();
        t.at_pause = [](int, host::InputSink& sink) { tap(sink, host::Scan::esc); };
        t.run();
        ASSERT_FALSE(t.first_pause.empty());
        for (int r = 1; r <= 25; ++r)
            for (int c = 1; c <= 80; ++c) {
                // The marquee's own cells are left to the test that follows.
                if (in_box(r, c)) continue;
                const bool inside = r >= 8 && r <= 18 && c >= 15 && c <= 63;
                // The button has to be asked for before about_cell, which knows nothing of it and
                // would give plain cyan blanks there.
                const std::uint16_t want = !inside         ? Desk::at(under, r, c)
                                           : in_button(r, c) ? button_cell(r, c)
                                                             : about_cell(under, r, c, {true});
                ASSERT_EQ(Desk::at(t.first_pause, r, c), want) << "row " << r << ", column " << c;
            }
        // With the Esc taken, the window, the button and the marquee must all have gone from the
        // screen.
        EXPECT_EQ(t.d.snapshot(), under);
        EXPECT_EQ(t.d.rt->open_windows(), 0u);
    }
}

// The marquee's box in the green panel, its frame in green, its texts centred in 19 columns from
// column 22, a pause of 13 ticks after each frame; colour 2 ramps from 6, 30, 6 and is set back
// from the palette's name.
TEST(About, RunsTheMarqueeWithItsArguments) {
    AboutRun t;
    // Set before the run because the marquee's last palette request is expected to carry this
    // palette's own values for colour 2.
    ColorRecord(t.d.k->COLOR.record()).PALETTE() = "Kestro";
    t.at_pause = [](int n, host::InputSink& sink) {
        // Esc at the third pause lets three frames through, one for each text.
        if (n == 3) tap(sink, host::Scan::esc);
    };
    t.run();
    ASSERT_FALSE(t.first_pause.empty());
    const auto at = [&](int r, int c) { return Desk::at(t.first_pause, r, c); };
    for (int c = 19; c <= 43; ++c) {
        EXPECT_EQ(at(10, c), word(0xDB, 0x02)) << c;
        EXPECT_EQ(at(14, c), word(0xDB, 0x02)) << c;
    }
    // Each row must come to 19 characters, since the loop below reads offsets 0 to 18 for columns
    // 22 to 40.
    const std::string rows[] = {"  Custom Software  ", "Computer Consulting", "  " + std::string(maker::TELEPHONE) + "   "};
    for (int r = 11; r <= 13; ++r) {
        // The frame is two columns wide on each side; with rows 10 and 14 it encloses the texts.
        for (int c : {19, 20, 42, 43}) EXPECT_EQ(at(r, c), word(0xDB, 0x02)) << r << "," << c;
        EXPECT_EQ(at(r, 21), word(0xDD, 0x22)) << r;
        EXPECT_EQ(at(r, 41), word(0xDE, 0x22)) << r;
        for (int c = 22; c <= 40; ++c)
            EXPECT_EQ(at(r, c), word(static_cast<unsigned char>(rows[r - 11][std::size_t(c - 22)]), 0x2F)) << r << "," << c;
    }
    std::vector<pc::Micros> pauses;
    for (const auto& b : t.d.m->speaker().log())
        if (b.hz == 0) pauses.push_back(b.duration);
    // Three pauses of 13 ticks at 65536 / 1193182 of a second each, about 0.714 seconds a pause.
    EXPECT_EQ(pauses, std::vector<pc::Micros>(3, kPause));
    std::vector<fw::test::DacRequest> reg2;
    for (const auto& r : t.d.watch->dac)
        if (r.reg == 2) reg2.push_back(r);
    // Four requests for register 2 are expected, but only the first and the last are compared by
    // value.
    ASSERT_EQ(reg2.size(), 4u);
    EXPECT_EQ(reg2.front(), (fw::test::DacRequest{2, 6, 30, 6}));
    EXPECT_EQ(reg2.back(), (fw::test::DacRequest{2, 58, 60, 47}));
}

// An input that ends ABOUT is sent at the first pause and must leave the count at 1. One that must
// not end it is followed by Esc at the third pause, so the count of 3 proves that it was ignored.
TEST(About, EndsOnAKeyOrALeftOrRightClick) {
    const struct Case {
        const char* what;
        bool mouse;
        std::function<void(host::InputSink&)> first, third;  // at the first and the third pause
        int pauses;
        int key;                          // waiting afterwards, 0 none
        int button = 0, row = 0, col = 0;  // latched afterwards, or still with the driver
    } cases[] = {
        {"Esc", true, [](auto& s) { tap(s, host::Scan::esc); }, {}, 1, 256},
        {"a letter", true, [](auto& s) { tap(s, host::Scan::a); }, {}, 1, 'a'},
        {"F8", true, [](auto& s) { tap(s, host::Scan::f8); }, {}, 1, 2056},
        {"left click", true, [](auto& s) { click_cell(s, 5, 7, host::MouseButton::left); }, {}, 1, 0, 1, 5, 7},
        {"left click on Done", true, [](auto& s) { click_cell(s, 14, 53, host::MouseButton::left); }, {}, 1, 0, 1,
         14, 53},
        {"right click", true, [](auto& s) { click_cell(s, 20, 70, host::MouseButton::right); }, {}, 1, 0, 2, 20, 70},
        {"middle click", true, [](auto& s) { click_cell(s, 12, 30, host::MouseButton::middle); },
         [](auto& s) { tap(s, host::Scan::esc); }, 3, 256, 3, 12, 30},
        {"no mouse: left click", false, [](auto& s) { click_cell(s, 5, 7, host::MouseButton::left); },
         [](auto& s) { tap(s, host::Scan::esc); }, 3, 256},
        {"no mouse: right click", false, [](auto& s) { click_cell(s, 5, 7, host::MouseButton::right); },
         [](auto& s) { tap(s, host::Scan::esc); }, 3, 256},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ObjectOptions o;
        o.mouse = c.mouse;
        AboutRun t(o);
        t.at_pause = [&](int n, host::InputSink& sink) {
            // A case with {} for a step holds an empty function, which must not be called.
            if (n == 1 && c.first) c.first(sink);
            if (n == 3 && c.third) c.third(sink);
        };
        t.run();
        EXPECT_EQ(t.pauses(), c.pauses);
        // The key that ended ABOUT is still waiting for the caller; keyboard() shows it and the
        // ask() below takes it.
        EXPECT_EQ(t.d.rt->keyboard(), c.key);
        EXPECT_TRUE(t.d.k->keys.entries().empty()) << "nothing pressed through the key queue";
        if (c.key != 0) {
            t.d.rt->ask();
            EXPECT_EQ(t.d.rt->keycode(), c.key);
            EXPECT_EQ(t.d.rt->keyboard(), 0);
        }
        for (int b = 1; b <= 3; ++b) {
            // A case without a latched press has button 0, which matches none of 1 to 3, so all
            // three are expected to give 0.
            const bool latched = b == c.button;
            EXPECT_EQ(t.d.k->modules.call_number("FLBTNPRSROW", {b}), latched ? c.row : 0) << "button " << b;
            EXPECT_EQ(t.d.k->modules.call_number("FLBTNPRSCOL", {b}), latched ? c.col : 0) << "button " << b;
        }
    }
}

// A left press on "Done" latched before ABOUT (as the one that stopped the last marquee stays)
// does not fire the button: no Enter follows, and the button shows raised.
TEST(About, APressLatchedBeforeNeverFiresDone) {
    AboutRun t;
    auto& mouse = t.d.m->mouse();
    // The middle of row 14, column 52 in cells of 9 by 16 pixels: x = 51 * 9 + 4 = 463, y = 13 *
    // 16 + 8 = 216.
    mouse.host_motion((52 - 1) * 9 + 4, (14 - 1) * 16 + 8);
    mouse.host_button(host::MouseButton::left, true);
    mouse.host_button(host::MouseButton::left, false);
    // Makes sure that the press really is latched on the button's place; otherwise the test would
    // pass without trying anything.
    ASSERT_EQ(t.d.k->modules.call_number("FFBTNPRSIN", {14, 51, 1, 6, 1}), 1);
    // Esc waits for the second pause, so a press that ended ABOUT early would show in the pause
    // count.
    t.at_pause = [](int n, host::InputSink& sink) {
        if (n == 2) tap(sink, host::Scan::esc);
    };
    t.run();
    EXPECT_EQ(t.pauses(), 2);
    for (int r = 13; r <= 15; ++r)
        for (int c = 51; c <= 56; ++c) EXPECT_EQ(Desk::at(t.first_pause, r, c), button_cell(r, c)) << r << "," << c;
    EXPECT_TRUE(t.d.k->keys.entries().empty());
    EXPECT_NE(t.d.rt->keycode(), 9999);
    EXPECT_EQ(t.d.rt->keyboard(), 256);
    t.d.rt->ask();
    EXPECT_EQ(t.d.rt->keyboard(), 0) << "no Enter behind the Esc";
    // The old press is no longer latched once ABOUT has returned.
    EXPECT_EQ(t.d.k->modules.call_number("FLBTNPRSROW", {1}), 0);
}

TEST(About, LeavesTheCallersStateAsItWas) {
    for (bool mouse : {true, false}) {
        SCOPED_TRACE(mouse ? "mouse" : "no mouse");
        ObjectOptions o;
        o.mouse = mouse;
        AboutRun t(o);
        const auto caller = t.d.context_bytes();
        const auto aliases = t.d.rt->aliases();
        t.at_pause = [](int, host::InputSink& sink) { tap(sink, host::Scan::esc); };
        // The second call starts from what the first left behind, so anything not put back shows
        // up here.
        for (int call = 1; call <= 2; ++call) {
            SCOPED_TRACE(call);
            // Cleared for each call, so that the pointer limit requests below are those of one
            // call.
            t.d.watch->clear();
            t.run();
            EXPECT_EQ(t.d.rt->keycode(), 0);
            // Takes the Esc out of the keyboard, so that it is not still waiting when the second
            // call begins.
            t.d.rt->ask();
            EXPECT_EQ(t.d.context_bytes(), caller);
            EXPECT_TRUE(t.d.registrations("ABOUT").empty());
            // The registration exists only while ABOUT runs: it was seen at the first pause and is
            // gone by now.
            EXPECT_EQ(t.registrations, std::vector<std::string>{"1 "});
            EXPECT_EQ(t.d.rt->aliases(), aliases);
            EXPECT_EQ(t.alias_error, 0) << "REST_ALIAS found the list SAVE_ALIAS made";
            // With a mouse there are two requests for each call, without one none at all.
            EXPECT_EQ(t.d.pointer_limit_requests(), mouse ? 2 : 0);
            EXPECT_EQ(t.d.m->mouse().pointer_visible(), mouse) << "as the marquee leaves it";
            EXPECT_FALSE(t.d.rt->colour().has_value());

            Desk::expect_inside(t.context_inside, "ABOUT", "VTM_Generic");
        }
    }
}

// For review: ABOUT at the marquee's first pause in each font, over a plain screen.
TEST(AboutScreens, InEachFont) {
    const char* dir = std::getenv("KV_ABOUT_SHOTS");
    // An empty value counts the same as an unset one, so ordinary test runs skip the screenshots.
    if (dir == nullptr || *dir == '\0') GTEST_SKIP() << "KV_ABOUT_SHOTS names no directory";
    std::filesystem::create_directories(dir);
    for (auto kind : {pc::AdapterKind::vga, pc::AdapterKind::ega}) {
        // Five fonts on two adapters make ten pictures. Font 0 means that VTM_FONT is not called,
        // and its picture is named "rom".
        for (int font : {0, 5, 12, 13, 14}) {
            ObjectOptions o;
            o.adapter = kind;
            AboutRun t(o);
            // Fills the whole screen with one patterned cell, so that the window's edges and
            // shadow stand out in the picture.
            for (int r = 1; r <= 25; ++r)
                for (int c = 1; c <= 80; ++c) t.d.rt->put_cell(r, c, 0xB1, 0x17);
            if (font != 0) fw::VTM_FONT(*t.d.k, rt::BYTE(font));
            host::Frame f;
            t.at_pause = [&](int, host::InputSink& sink) {
                // Only the first pause is rendered; should another come before the Esc takes
                // effect, the picture is kept.
                if (f.pixels.empty()) {
                    EXPECT_TRUE(t.d.m->renderer().render(f, t.d.m->clock().now()));
                }
                tap(sink, host::Scan::esc);
            };
            t.run();
            std::string error;
            const std::string name = "about_" + (font ? "font" + std::to_string(font) : std::string("rom")) + "_" +
                                     std::string(pc::to_string(kind)) + ".png";
            // The frame is written after ABOUT has returned, from the copy rendered during the
            // pause.
            EXPECT_TRUE(host::write_png(f, std::filesystem::path(dir) / name, error)) << error;
        }
    }
}

}  // namespace
}  // namespace app::test
