/*
 * Cuts a picture's palette down to what a sixteen-colour screen can hold and turns single colours
 * into EGA register values. to_screen_colours() counts the use of each entry, picks the entries to
 * keep, builds a table from old index to new number and runs the pixels through it. ega_colour()
 * stands apart and shares no state with it.
 */
#include "platform/gfx/screen_colours.h"

#include <algorithm>
#include <numeric>

namespace gfx {

namespace {
int distance2(Rgb a, Rgb b) {
    const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    return dr * dr + dg * dg + db * db;
}
}  // namespace

ScreenPicture to_screen_colours(const Picture& pic) {
    ScreenPicture out{pic.width, pic.height, pic.pixels, {}};
    if (pic.palette.size() <= 16) {
        out.colours = pic.palette;
        return out;
    }
    std::vector<std::size_t> uses(pic.palette.size(), 0);
    // Pixels index the table unchecked, so each must be below the palette size.
    for (auto v : pic.pixels) ++uses[v];
    std::vector<std::size_t> order(pic.palette.size());
    std::iota(order.begin(), order.end(), 0);
    std::size_t used = std::size_t(std::count_if(uses.begin(), uses.end(), [](std::size_t u) { return u > 0; }));
    if (used > 16) {
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return uses[a] > uses[b]; });
        used = 16;
    } else {
        std::stable_partition(order.begin(), order.end(), [&](std::size_t i) { return uses[i] > 0; });
    }
    order.resize(used);
    std::sort(order.begin(), order.end());  // the picture's own order of entries

    std::vector<std::uint8_t> map(pic.palette.size(), 0);
    for (std::size_t e = 0; e < pic.palette.size(); ++e) {
        std::size_t best = 0;
        for (std::size_t k = 0; k < order.size(); ++k)
            if (distance2(pic.palette[e], pic.palette[order[k]]) < distance2(pic.palette[e], pic.palette[order[best]]))
                best = k;
        map[e] = std::uint8_t(best);
    }
    // Equal colours tie in the search above and go to the lowest slot; this gives each kept entry
    // its own number back.
    for (std::size_t k = 0; k < order.size(); ++k) map[order[k]] = std::uint8_t(k);
    for (auto& v : out.pixels) v = map[v];
    for (auto e : order) out.colours.push_back(pic.palette[e]);
    return out;
}

std::uint8_t ega_colour(Rgb c) {
    // Each primary to the nearest of 0, 55h, AAh, FFh (level 0-3): AAh is its bit among 0-2, 55h
    // its bit among 3-5.
    auto level = [](std::uint8_t v) { return (v + 0x2A) / 0x55; };
    // AAh, 55h, 00h are levels 2, 1, 0 and give 04h | 10h | 0 = 14h.
    auto bits = [](int lv, int aa_bit, int x55_bit) { return ((lv >> 1) << aa_bit) | ((lv & 1) << x55_bit); };
    return std::uint8_t(bits(level(c.r), 2, 5) | bits(level(c.g), 1, 4) | bits(level(c.b), 0, 3));
}

}  // namespace gfx
