#pragma once
// The logo's lettering: a rounded geometric face drawn as centre lines for a round pen.
// Glyph units: baseline at 0, x-height 6.5, cap height 10, y upwards.

#include <string_view>

#include "canvas.h"

namespace logogen {

struct Glyph {
    std::vector<Stroke> strokes;
    double advance = 0;
};

// The glyphs of "K-Vantir" and "KESTRO" (and a blank); other characters give an empty glyph.
Glyph glyph(char c);

// A line of text laid out in glyph units from x = 0, with `tracking` extra units between letters.
std::vector<Stroke> lay_out(std::string_view text, double tracking, double& width);

}  // namespace logogen
