/*
 * Maps a latched mouse press to form actions: choosing a field, passing on a label's hot key, or
 * calling a function key. The mouse module is asked whether the latched cell lies in a given
 * rectangle, or which label is under it. Results reach the form through the globals in G, the
 * selected field and the current key code. CKFIELDS acts only while BUTTON_EVENT is the left
 * button; GETICONS and F_KEY_TEST query the latch directly.
 */
#include "framework/core/hit_tests.h"

#include <string>

#include "framework/core/form_helpers.h"
#include "framework/core/keys.h"
#include "framework/core/mouse.h"
#include "framework/core/vtm.h"

namespace fw {

namespace {

constexpr std::uint8_t kOptionMarker = 0xEE, kOptionMarker2 = 0xF0;
constexpr int kOptionLabelWidth = 10;  // the label's columns right of an option's marker
constexpr int kFieldWidening = 10;     // columns right of an ordinary field that still hit it
constexpr rt::SHORT kFirstFunctionKey = 2049;

bool holds(std::string_view text, char c) { return text.find(c) != std::string_view::npos; }

// Trims both ends, so a label of blanks comes back empty and " ? " has size 1.
std::string_view strip(std::string_view s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return rt::clip(s.substr(first));
}

}  // namespace

void CKFIELDS(Vtm& vtm) {
    auto& G = vtm.G;
    auto& rt = vtm.rt;
    G.MOUSE_FIELD = 0;
    if (G.BUTTON_EVENT != G.BUTTON_LEFT) return;
    G.CLICKED_FIELD = 0;
    G.FIELD_HIT = 0;

    for (int f = rt.list_count() - 1; f >= 2; --f) {
        const int r = rt.row(f), k = rt.col(f), w = rt.cols(f);
        int h = rt.rows(f);
        if (h == 0) h = 1;
        rt::String<1> shown;
        rt.screen_read(r, k, rt::VarRef::of(shown));
        const std::uint8_t ch = shown.at(0);
        if (ch == kOptionMarker || ch == kOptionMarker2) {
            // The rectangle starts one column past the marker: with the marker at column 20,
            // columns 21 to 30 count as a hit.
            if (FFBTNPRSIN(vtm, r, k + 1, 1, kOptionLabelWidth, G.BUTTON_LEFT)) {
                G.FIELD_HIT = 1;
                G.CLICKED_FIELD = rt::SHORT(rt.field());
                // With field 5 current, a hit on option 8 stores 5, while a hit on option 5 itself
                // stores 6.
                if (G.CLICKED_FIELD == f) G.CLICKED_FIELD = rt::SHORT(f + 1);
                rt.update(rt::kCurrentField);
                rt.select(f);
                SETKCD(vtm, rt::key::enter);
                break;
            }
        } else if (FFBTNPRSIN(vtm, r, k, h, w + kFieldWidening, G.BUTTON_LEFT)) {
            G.FIELD_HIT = 1;
            G.MOUSE_FIELD = f;
            rt.update(rt::kCurrentField);
            rt.display(rt::kCurrentField);
            rt.select(rt::kCurrentField);
            rt.select(f);
            break;
        }
    }

    if (G.FIELD_HIT == 1) G.EVENT_HANDLED = 1;
}

void GETICONS(Vtm& vtm, std::string_view code) {
    (void)code;
    auto& G = vtm.G;
    auto& rt = vtm.rt;
    rt::SHORT saved = rt.keycode();
    const int s = selected_field(rt);
    const bool in_selected =
        rt.list_count() >= 1 && FFBTNPRSIN(vtm, rt.row(s), rt.col(s), rt.rows(s), rt.cols(s), G.BUTTON_LEFT);
    if (!in_selected) {
        // This call may replace the key code, while saved keeps the earlier one; the comparison at
        // the end detects the change.
        const rt::String<80> text{FSBTNPRSICON(vtm, G.BUTTON_LEFT)};
        if (strip(text).size() == 1) SETKCD(vtm, saved);
        // Moving saved up to the new code makes that comparison equal, so the key stays current
        // and EVENT_HANDLED is untouched.
        if (holds(text, char(0xAF)) || (holds(text, '?') && text.clip() != "?") || holds(text, ':') ||
            holds(text, char(0x17)) || holds(text, char(0x19)))
            saved = rt.keycode();
    }
    if (rt.keycode() != saved) G.EVENT_HANDLED = 0;
}

void F_KEY_TEST(Vtm& vtm) {
    auto& G = vtm.G;
    const std::string text = FSBTNPRSICON(vtm, G.BUTTON_LEFT);
    if (rt::equal_text(text, "F1")) {
        vtm.rt.help();
        CLEARBTNPRS(vtm);
        G.EVENT_HANDLED = 1;
        return;
    }
    // n = 2 gives 2050 and n = 10 gives 2058.
    for (int n = 2; n <= 10; ++n)
        if (rt::equal_text(text, "F" + std::to_string(n))) PRESS(vtm, rt::SHORT(kFirstFunctionKey + n - 1));
}

void AFTENT(Vtm&) {}

}  // namespace fw
