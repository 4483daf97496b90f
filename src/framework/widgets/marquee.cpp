#include "framework/widgets/marquee.h"

#include <algorithm>
#include <array>
#include <string>

#include "framework/core/mouse.h"
#include "framework/core/vtm.h"
#include "framework/video/setpal.h"
#include "framework/widgets/drawing.h"
#include "framework/widgets/look.h"
#include "platform/rt/functions.h"

namespace fw {

namespace {

constexpr char kBlock = '\xDB';
constexpr std::string_view kLeftSide{"\xDB\xDB\xDD"};   // 219, 219, 221 (left half block)
constexpr std::string_view kRightSide{"\xDE\xDB\xDB"};  // 222 (right half block), 219, 219
constexpr int kPanel = 2;  // the panel's colour, whose register the ramp drives
constexpr int kDarkGreen = 30, kBrightGreen = 53;

// Colour 2 after a stop with restore 0, by the palette name. "Kestro" is not what that palette itself
// gives colour 2.
struct NamedColour {
    std::string_view name;
    int red, green, blue;
};
constexpr std::array<NamedColour, 10> kColourByPalette{{
    {"Kestro", 58, 60, 47},
    {"Marina", 63, 63, 45},
    {"Designer", 63, 63, 33},
    {"Western", 63, 55, 25},
    {"Dos", 63, 63, 21},
    {"Pastels", 63, 63, 39},
    {"Neon", 63, 63, 0},
    {"Steel", 63, 63, 43},
    {"Violet", 63, 63, 42},
    {"NewMex", 63, 63, 42},
}};

void restore_colour(Vtm& vtm, rt::SHORT restore) {
    if (restore == 0) {
        // Blank-padded to 8 and compared as written: "kestro" is no palette's name.
        const std::string name = rt::pad_text(vtm.COL_PALETTE ? vtm.COL_PALETTE() : std::string(), 8);
        const auto* c = std::find_if(kColourByPalette.begin(), kColourByPalette.end(),
                                     [&](const NamedColour& e) { return name == rt::pad_text(e.name, 8); });
        if (c != kColourByPalette.end()) SETPAL(vtm, kPanel, c->red, c->green, c->blue);
    } else if (restore == 1) {
        SETPAL(vtm, kPanel, 58, 60, 47);
    }
}

}  // namespace

const rt::ScreenDef& MARQUEE_WINDOW() {
    static const rt::ScreenDef def{
        .rows = 25, .cols = 80, .row = 1, .col = 1, .colour = 0x07, .cleared = false, .help = {}, .border = {}, .items = {}};
    return def;
}

void K_MARQUEE(Vtm& vtm, rt::SHORT row, rt::SHORT column, rt::SHORT delay, rt::SHORT frame_colour,
               rt::SHORT text_colour, std::string_view text1, std::string_view text2, std::string_view text3,
               rt::SHORT restore) {
    auto& rt = vtm.rt;
    const auto& G = vtm.G;
    const rt::String<70> texts[3] = {text1, text2, text3};

    // 1.
    rt::Window window = rt.open_screen(MARQUEE_WINDOW());

    // 2.
    const int W = std::max({rt::len(texts[0].clip()), rt::len(texts[1].clip()), rt::len(texts[2].clip())});

    // 3. The box in the frame colour, the half-block columns and the text area on the panel.
    paint_region(vtm, row - 1, column - 3, 5, W + 6, {frame_colour, 0});
    paint_region(vtm, row, column - 1, 3, 1, {frame_colour, kPanel});
    paint_region(vtm, row, column + W, 3, 1, {frame_colour, kPanel});
    paint_region(vtm, row, column, 3, W, {text_colour, kPanel});

    // 4. Its characters, in the colours just painted.
    const std::string blocks = rt::all(std::string(1, kBlock), W + 6);
    show_on_screen(vtm, row - 1, column - 3, blocks);
    for (int r = row; r <= row + 2; ++r) {
        show_on_screen(vtm, r, column - 3, kLeftSide);
        show_on_screen(vtm, r, column + W, kRightSide);
    }
    show_on_screen(vtm, row + 3, column - 3, blocks);

    // 5. What each phase shows: the three texts centred in W, then three blank lines.
    int red = 6, green = kDarkGreen, blue = 6;
    std::array<int, 3> phase{1, 2, 3};
    std::array<std::string, 7> line_of_phase;
    for (int p = 1; p <= 3; ++p) line_of_phase[std::size_t(p)] = rt::center(texts[p - 1].clip(), W);
    for (int p = 4; p <= 6; ++p) line_of_phase[std::size_t(p)] = rt::all(" ", W);

    // 6.
    if (G.MOUSE_PRESENT != 0) vtm.modules.call("SHOWMSEPTR");

    // 7. One frame, one pause, then a look at the buttons and the keyboard.
    int step = 1;
    for (;;) {
        if (green == kDarkGreen) {
            step = 1;
        } else if (green == kBrightGreen) {
            step = -1;
        }
        SETPAL(vtm, kPanel, red, green, blue);
        red += step;
        green += step;
        blue += step;
        for (std::size_t i = 0; i < phase.size(); ++i) {
            show_on_screen(vtm, row + int(i), column, line_of_phase[std::size_t(phase[i])]);
            phase[i] = phase[i] == 6 ? 1 : phase[i] + 1;
        }
        rt.beep(0, delay);
        if (FFBTNPRS(vtm, G.BUTTON_RIGHT) || FFBTNPRS(vtm, G.BUTTON_LEFT) || rt.keyboard() != 0) break;
    }

    // 8.
    restore_colour(vtm, restore);

    // 9.
    window.close();
}

}  // namespace fw
