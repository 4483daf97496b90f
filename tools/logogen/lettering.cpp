/*
 * Turns text into pen strokes that the caller scales and paints. Each character's shape is looked
 * up at its own origin, then shifted to a running x and added to one flat list. The total width
 * comes back by reference, and draw_logo() needs it to centre the text.
 */
#include "lettering.h"

namespace logogen {

namespace {
constexpr double kX = 6.5;   // x-height
constexpr double kCap = 10;  // cap height

Stroke line(double x0, double y0, double x1, double y1) { return {{x0, y0}, {x1, y1}}; }
// The end of a should meet the start of b, or a straight segment bridges them: in 't' both are at
// (1.9, 1.7).
Stroke join(Stroke a, const Stroke& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
}  // namespace

Glyph glyph(char c) {
    switch (c) {
        case 'K':
            return {{line(0.8, 0, 0.8, kCap), line(5.6, kCap, 1.0, 4.2), line(2.7, 5.8, 5.9, 0)}, 6.6};
        case '-':
            return {{line(0.7, 4.3, 3.5, 4.3)}, 4.2};
        case 'V':
            return {{{{0.3, kCap}, {3.4, 0}, {6.5, kCap}}}, 6.8};
        case 'a':
            return {{arc({3.1, kX / 2}, 2.9, kX / 2, 0, 360), line(6.0, 0, 6.0, kX)}, 6.9};
        case 'n':
            return {{line(0.8, 0, 0.8, kX), join(arc({3.3, 3.9}, 2.5, 2.6, 180, 0), line(5.8, 3.9, 5.8, 0))}, 6.7};
        case 't':
            return {{join(line(1.9, 8.6, 1.9, 1.7), arc({3.5, 1.7}, 1.6, 1.7, 180, 270)), line(0.3, kX, 3.9, kX)},
                    4.6};
        case 'i':
            // The dot is a stroke of one point, so code walking strokes must accept one without
            // segments.
            return {{line(0.8, 0, 0.8, kX), {{0.8, 8.9}}}, 1.8};
        case 'r':
            return {{line(0.8, 0, 0.8, kX), arc({3.4, 3.9}, 2.6, 2.6, 180, 65)}, 4.7};
        case 'E':
            return {{{{5.2, kCap}, {0.8, kCap}, {0.8, 0}, {5.2, 0}}, line(0.8, 5.1, 4.6, 5.1)}, 6.0};
        case 'S':
            return {{join(arc({3.0, 7.5}, 2.4, 2.5, 25, 270), arc({3.0, 2.5}, 2.6, 2.5, 90, -155))}, 6.2};
        case 'T':
            return {{line(0.2, kCap, 6.0, kCap), line(3.1, kCap, 3.1, 0)}, 6.2};
        case 'R':
            return {{{{0.8, 0}, {0.8, kCap}, {3.1, kCap}},
                     join(arc({3.1, 7.5}, 2.5, 2.5, 90, -90), line(0.8, 5.0, 0.8, 5.0)),
                     line(3.0, 5.0, 5.7, 0)},
                    6.5};
        case 'O':
            return {{arc({4.1, 5.0}, 3.9, 5.0, 0, 360)}, 8.4};
        case ' ':
            return {{}, 3.0};
        default:
            return {{}, 0};
    }
}

std::vector<Stroke> lay_out(std::string_view text, double tracking, double& width) {
    std::vector<Stroke> out;
    double x = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const Glyph g = glyph(text[i]);
        // Copied by value because g is const and the points are shifted before the move.
        for (auto s : g.strokes) {
            for (auto& p : s) p.x += x;
            out.push_back(std::move(s));
        }
        // No tracking follows the last letter, which would push centred text left: KESTRO at 2.4
        // is 39.9 + 5 * 2.4 = 51.9 wide.
        x += g.advance + (i + 1 < text.size() ? tracking : 0);
    }
    width = x;
    return out;
}

}  // namespace logogen
