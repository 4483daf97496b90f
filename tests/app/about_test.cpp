// The About window: every cell of rows 8 to 18, columns 15 to 63 as its table draws them over a busy
// screen, and what it gives back when it closes. Screenshots in each font when KV_ABOUT_SHOTS names a
// directory.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/about.h"
#include "app/maker.h"
#include "form_fixture.h"
#include "framework/video/font.h"
#include "platform/host/png.h"
#include "platform/pc/video/render.h"

namespace app::test {
namespace {

// What ABOUT adds to the window itself.
struct Extras {
    bool shows = false;  // C8h BBh, EBh "=Done", FDh
};

// The cell (r, c) of the About window over `under`, written from the window's table.
std::uint16_t about_cell(const Cells& under, int r, int c, Extras x) {
    const auto own = [&] { return Desk::at(under, r, c); };
    const auto shadow = [&] { return word(own() & 0xFF, 0x08); };
    const auto text = [](std::string_view s, int first, int c2, int attr) {
        return word(static_cast<unsigned char>(s[std::size_t(c2 - first)]), attr);
    };
    if ((r == 8 && c == 63) || (r == 18 && c == 15)) return own();
    if (c == 63 || r == 18) return shadow();
    if (r == 8) {
        if (c <= 54 || c == 62) return word(0xDB, 0x3F);
        if (c == 55 || c == 61) return word(' ', 0x51);
        return text("About", 56, c, 0x51);
    }
    if (c == 15 && r <= 16) return word(0xDD, 0x3F);
    if (c == 62 && r <= 16) return word(0xDE, 0x3F);
    if (r == 9 && c >= 18 && c <= 44) return word(0xDC, 0x36);
    if (r >= 10 && r <= 14 && c >= 18 && c <= 44) {
        if (c == 18) return word(0xDD, 0x26);
        return word(c == 44 ? 0xDE : ' ', 0x2F);
    }
    if (r == 15 && c >= 18 && c <= 44) return word(0xDF, 0x3F);
    if (r >= 10 && r <= 12 && c >= 46 && c <= 60) {
        if (r == 10) return c >= 50 && c <= 57 ? text("K-Vantir", 50, c, 0x31) : word(' ', 0x31);
        if (r == 11 && x.shows && (c == 55 || c == 56)) return word(c == 55 ? 0xC8 : 0xBB, 0x31);
        return text(r == 11 ? maker::NOTICE_1 : maker::NOTICE_2, 46, c, 0x31);
    }
    if (r == 16 && c >= 20 && c <= 58) return text("Font and Color Palettes for Clarion 2.1", 20, c, 0x31);
    if (r == 17) {
        if (c == 15 || (c >= 25 && c <= 61)) return word(0xDB, 0x3F);
        if (c >= 16 && c <= 21) return x.shows ? text("\xEB=Done", 16, c, 0x51) : word(' ', 0x51);
        if (c <= 24) return word(' ', 0x51);
        return word(x.shows ? 0xFD : ' ', 0x51);
    }
    return word(' ', 0x3F);
}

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
                const bool inside = r >= 8 && r <= 18 && c >= 15 && c <= 63;
                ASSERT_EQ(Desk::at(shown, r, c), inside ? about_cell(under, r, c, {}) : Desk::at(under, r, c))
                    << "row " << r << ", column " << c;
            }
        w.close();
        EXPECT_EQ(d.snapshot(), under);
    }
}

// For review: the window in each font, over a plain screen.
TEST(AboutScreens, InEachFont) {
    const char* dir = std::getenv("KV_ABOUT_SHOTS");
    if (dir == nullptr || *dir == '\0') GTEST_SKIP() << "KV_ABOUT_SHOTS names no directory";
    for (auto kind : {pc::AdapterKind::vga, pc::AdapterKind::ega}) {
        for (int font : {0, 5, 12, 13, 14}) {
            ObjectOptions o;
            o.adapter = kind;
            Desk d(o);
            for (int r = 1; r <= 25; ++r)
                for (int c = 1; c <= 80; ++c) d.rt->put_cell(r, c, 0xB1, 0x17);
            if (font != 0) fw::VTM_FONT(*d.k, rt::BYTE(font));
            rt::Window w = d.rt->open_screen(ABOUT_WINDOW());
            host::Frame f;
            ASSERT_TRUE(d.m->renderer().render(f, d.m->clock().now()));
            std::string error;
            const std::string name = "about_" + (font ? "font" + std::to_string(font) : std::string("rom")) + "_" +
                                     std::string(pc::to_string(kind)) + ".png";
            std::filesystem::create_directories(dir);
            EXPECT_TRUE(host::write_png(f, std::filesystem::path(dir) / name, error)) << error;
        }
    }
}

}  // namespace
}  // namespace app::test
