#include "framework/video/font.h"

#include <algorithm>

#include "framework/core/vtm.h"
#include "framework/ext/vtm_font.h"
#include "framework/video/font_set.h"

namespace fw {

namespace {

// The largest run, in the taller set, fills the buffer exactly.
static_assert(kMaxRunGlyphs * kVgaGlyphRows == FontBuffer::kSize);

bool text_font(rt::BYTE font) { return font == 5 || font == 12 || font == 13 || font == 14; }

int CHECKVIDEO(Vtm& vtm) { return int(vtm.modules.call_number("CHECKVIDEO")); }

// One run: its stored bitmaps (all slots, loaded or not) to the start of FONT_BUFFER, then LOADFONT.
void load_run(Vtm& vtm, const FontRun& run, int adapter, int height) {
    const auto rows = run.rows(height);
    std::copy_n(rows.begin(), std::min(rows.size(), FontBuffer::kSize), vtm.fonts.FONT_BUFFER.data());
    vtm.modules.call("LOADFONT", {adapter, int(run.first), int(run.count), rt::Arg(vtm.fonts.FONT_BUFFER)});
}

// LOAD_EGA and LOAD_VGA differ only in the adapter kind they pass and the glyph height they take.
void load_font(Vtm& vtm, rt::BYTE font, int adapter, int height) {
    const FontDef* def = text_font(font) || font == CONTROL_GLYPH_FONT ? find_font(font) : nullptr;
    if (def == nullptr) {
        vtm.rt.beep();
        return;
    }
    for (const FontRun& run : def->runs) {
        // A text font's empty ninth run is passed over; font 8's runs are loaded as they stand.
        if (text_font(font) && run.count == 0) continue;
        load_run(vtm, run, adapter, height);
    }
}

}  // namespace

void LOAD_EGA(Vtm& vtm, rt::BYTE font) { load_font(vtm, font, ext::vtm_font::kEga, kEgaGlyphRows); }

void LOAD_VGA(Vtm& vtm, rt::BYTE font) { load_font(vtm, font, ext::vtm_font::kVga, kVgaGlyphRows); }

void VTM_FONT(Vtm& vtm, std::optional<rt::BYTE> font) {
    if (!font) {
        if (CHECKVIDEO(vtm) != 0) vtm.modules.call("CLEARFONT");
    } else {
        switch (CHECKVIDEO(vtm)) {
            case ext::vtm_font::kEga: LOAD_EGA(vtm, *font); break;
            case ext::vtm_font::kVga: LOAD_VGA(vtm, *font); break;
            default: break;
        }
        // The caps do not depend on the adapter.
        if (*font == CONTROL_GLYPH_FONT && rt::clip(vtm.modules.call_text("ENVIRONMENT", {"NOVGA"})).empty()) {
            vtm.G.CAP_GLYPH_LEFT = chr(181);
            vtm.G.CAP_GLYPH_RIGHT = chr(198);
        }
    }
    if (vtm.G.MOUSE_PRESENT != 0) vtm.modules.call("VTMCURSOR");
}

}  // namespace fw
