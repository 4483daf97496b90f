#pragma once
// The three-dimensional look that the screen-effects widgets share.
//
// Every clickable element is a raised button: face rows between a left cap (character 221) and a
// right cap (222), with a row of EDGE_TOP characters above it and a row of EDGE_BOTTOM below it,
// each across the element's full width. Positions are absolute screen rows and columns. A widget of
// elements side by side repeats the caps per element; one of elements stacked in a column gives
// each element its own edge rows.
//
// Characters are written with no colour set, so that they keep their cells' attributes; each region
// then gets its colour by SETHUE, PAINT, SETHUE() (colour off). Every cell of an element is painted,
// so no colour in force before survives, and none is in force afterwards. A region without cells is
// not painted at all: the run time's PAINT of 0 rows or columns would colour up to the screen's edge.
//
// The mouse is polled, not waited for: each drawing hit-tests the latched left press, and the element
// hit shows its pressed look for as long as the left button is held (a repaint per query of the
// driver, which lets the host in, so the release arrives). The widget then delivers its key and
// empties the latch, so that the press fires nothing drawn after it.

#include <string_view>

namespace fw {

class Vtm;

// An element: `height` face rows from `row`, `width` columns from `col`, caps included. Its edge rows
// are row - 1 and row + height.
struct Element {
    int row, col, height, width;
};

// A region's colour: foreground on background.
struct Hue {
    int fg, bg;
};

// The caller's three colours: the surface the widget stands on (the outer half of each edge cell),
// the element's own background, and its label or glyph colour.
struct WidgetColours {
    int shade, background, foreground;
};

// The colours of an element's five regions.
struct Look {
    Hue top_edge, bottom_edge, left_cap, right_cap, face;
};

// Lit from the top left: white top and left, black bottom and right.
Look raised_look(const WidgetColours& c);
// Sunken: the edge and cap colours swapped, the face colour 3.
Look pressed_look(const WidgetColours& c);

// The element's characters: its edge rows, then each face row as a cap, blanks and a cap.
void draw_element(Vtm& vtm, const Element& e);
// PAINT of a region in a hue, then colour off; nothing for a region without cells.
void paint_region(Vtm& vtm, int row, int col, int rows, int cols, Hue hue);
// The element's five regions in their colours: edges, face, left cap, right cap.
void paint_look(Vtm& vtm, const Element& e, const Look& look);

// The latched left press lies on the element's face rows (caps included, edge rows not).
bool latched_on(Vtm& vtm, const Element& e);
// Paints `look` over the element for as long as the left button is held (not at all when it is up).
void hold_look(Vtm& vtm, const Element& e, const Look& look);

}  // namespace fw
