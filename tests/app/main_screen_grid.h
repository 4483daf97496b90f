#pragma once
// The main screen as it must look, painted cell by cell from the screen's description: window
// colour, paint areas, texts by the columns they cover, the display fields and markers, and the four
// push buttons on rows 22-24 (top edge, caps and face, bottom edge). Written apart from the
// program's own screen table, so that each checks the other.

#include <array>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>

namespace app::test {

class Grid {
public:
    explicit Grid(std::uint8_t attr) {
        for (auto& row : cells_) row.fill(std::uint16_t(attr << 8 | ' '));
    }
    std::uint16_t at(int r, int c) const { return cells_[std::size_t(r - 1)][std::size_t(c - 1)]; }
    std::uint8_t attr(int r, int c) const { return std::uint8_t(at(r, c) >> 8); }

    // Blanks in a colour over rows r1..r2, columns c1..c2.
    void area(int r1, int r2, int c1, int c2, std::uint8_t attr) {
        for (int r = r1; r <= r2; ++r)
            for (int c = c1; c <= c2; ++c) set(r, c, ' ', attr);
    }
    // One character; without a colour the cell keeps its attribute.
    void put(int r, int c, int ch, std::optional<std::uint8_t> a = std::nullopt) {
        set(r, c, std::uint8_t(ch), a ? *a : attr(r, c));
    }
    // The same character over columns c1..c2.
    void run(int r, int c1, int c2, int ch, std::optional<std::uint8_t> a = std::nullopt) {
        for (int c = c1; c <= c2; ++c) put(r, c, ch, a);
    }
    void text(int r, int c, const std::string& s, std::optional<std::uint8_t> a = std::nullopt) {
        for (const char ch : s) put(r, c++, std::uint8_t(ch), a);
    }
    // Every attribute through a colour translation map (foreground with blink, then background).
    template <class Map>
    void map_colours(const Map& map) {
        for (auto& row : cells_)
            for (auto& cell : row) {
                const int a = cell >> 8, fg = map((a & 0x0F) | ((a & 0x80) ? 0x10 : 0)), bg = map((a >> 4) & 7);
                cell = std::uint16_t(((fg & 0x0F) | ((fg & 0x10) ? 0x80 : 0) | (bg & 7) << 4) << 8 | (cell & 0xFF));
            }
    }

private:
    void set(int r, int c, std::uint8_t ch, std::uint8_t a) {
        cells_[std::size_t(r - 1)][std::size_t(c - 1)] = std::uint16_t(a << 8 | ch);
    }
    std::array<std::array<std::uint16_t, 80>, 25> cells_{};
};

// What changes from state to state: the marked palette line, the font label and the hidden font code.
struct MainState {
    int marked = 1;
    std::string label = "v21 SMALL CAPS";
    std::string code = "22";
};

inline Grid main_screen_grid(const MainState& s = {}) {
    Grid g(0x3F);
    // Paint areas, later over earlier.
    g.area(2, 2, 3, 50, 0x36);
    g.area(3, 23, 3, 3, 0x16);
    g.area(3, 23, 4, 30, 0x1F);
    g.area(3, 14, 50, 50, 0x7F);
    g.area(3, 14, 33, 33, 0x76);
    g.area(3, 14, 34, 49, 0x70);
    g.area(1, 1, 2, 3, 0x0F);
    g.area(25, 25, 80, 80, 0x54);
    g.area(25, 25, 2, 52, 0x51);
    g.area(1, 1, 38, 79, 0x51);
    g.area(3, 20, 52, 79, 0x31);
    g.area(3, 3, 51, 78, 0x3F);
    g.area(15, 19, 52, 52, 0x3E);

    // Frame: full blocks on row 1 in columns 1, 4-37 and 80, half blocks down both sides.
    g.put(1, 1, 219);
    g.run(1, 4, 37, 219);
    g.put(1, 80, 219);
    g.put(1, 2, 169);
    g.put(1, 3, 170);
    g.text(1, 38, "K-Vantir for Clarion 2.1 by");
    g.put(1, 66, 208), g.put(1, 67, 204), g.put(1, 68, 206), g.put(1, 69, 207), g.put(1, 70, 182);
    g.text(1, 72, "software");
    for (int r = 2; r <= 24; ++r) g.put(r, 1, 221), g.put(r, 80, 222);

    // Font-sample box.
    g.run(2, 3, 30, 220);
    g.run(2, 33, 50, 220);
    for (int r = 3; r <= 23; ++r) g.put(r, 3, 221);
    for (int r = 3; r <= 23; ++r) g.put(r, 30, 222);
    g.run(24, 3, 30, 223);
    g.text(4, 11, "Current Font");
    g.text(7, 4, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    g.text(8, 4, "abcdefghijklmnopqrstuvwxyz");
    g.text(9, 4, "1234567890");
    {
        const int row9[] = {209, 210, 211, 212, 213, 214, 215, 216, 198, 199, 200, 187, 183};  // columns 15-27
        for (int i = 0; i < 13; ++i) g.put(9, 15 + i, row9[i]);
        const int row10a[] = {14, 16, 17, 24, 25, 26, 27, 29, 30, 31};  // 4-13
        for (int i = 0; i < 10; ++i) g.put(10, 4 + i, row10a[i]);
        const int row10b[] = {234, 235, 236, 239, 240, 244, 245, 247, 248, 249, 252, 189, 190, 6};  // 15-28
        for (int i = 0; i < 14; ++i) g.put(10, 15 + i, row10b[i]);
        const int row11[] = {203, 15, 19, 202, 197, 22, 28, 127, 253};  // every other column, 4-20
        for (int i = 0; i < 9; ++i) g.put(11, 4 + 2 * i, row11[i]);
        for (int i = 0; i < 16; ++i) g.put(12, 4 + i, 128 + i);  // 4-19
        g.put(12, 21, 144);
        g.put(12, 23, 146);
        for (int i = 0; i < 8; ++i) g.put(13, 4 + i, 147 + i);    // 4-11
        for (int i = 0; i < 10; ++i) g.put(13, 12 + i, 156 + i);  // 12-21
        g.put(13, 22, 168);
        g.put(13, 23, 173);
        g.put(14, 4, 1);
        g.put(14, 5, 2);
        for (int i = 0; i < 10; ++i) g.put(14, 6 + i, 224 + i);  // 6-15
        g.put(14, 16, 169);
        g.put(14, 17, 170);
    }
    g.text(16, 5, "Backgrounds");
    for (int r : {18, 19}) {
        const int tiles[] = {3, 5, 176, 180, 181};
        for (int t = 0; t < 5; ++t) g.run(r, 5 + 5 * t, 8 + 5 * t, tiles[t]);
    }
    for (int r : {21, 22}) {
        const int tiles[] = {184, 185, 217, 195, 177};
        for (int t = 0; t < 5; ++t) g.run(r, 5 + 5 * t, 8 + 5 * t, tiles[t]);
    }

    // Palette box: names with the hot letter in white on light grey, the rest black on light grey.
    const char* names[] = {"Kestro", "Marina", "Designer", "Western", "Dos", "Pastels", "Neon", "Steel", "Violet", "NewMex"};
    for (int k = 1; k <= 10; ++k) {
        const int r = k + 2;
        g.text(r, 40, names[k - 1], 0x70);
        const int hot = k == 5 ? 41 : k == 10 ? 45 : 40;
        g.put(r, hot, names[k - 1][hot - 40], 0x7F);
    }
    for (int r = 3; r <= 14; ++r) g.put(r, 33, 221), g.put(r, 50, 222);
    for (int i = 0; i < 8; ++i) {
        g.run(13, 34 + 2 * i, 35 + 2 * i, 219, std::uint8_t(0x50 + 15 - i));
        g.run(14, 34 + 2 * i, 35 + 2 * i, 219, std::uint8_t(0x50 + 7 - i));
    }
    g.run(15, 33, 50, 223);

    // Price box.
    g.run(16, 33, 50, 220, 0x3E);
    for (int r = 17; r <= 20; ++r) g.put(r, 33, 221, 0x4E), g.put(r, 50, 222, 0x4E);
    g.put(19, 38, 16, 0x4E);
    g.run(21, 33, 50, 223, 0x3E);
    for (int r : {17, 20}) {
        g.run(r, 34, 39, ' ', 0x4E);
        g.run(r, 40, 41, ' ', 0xCE);
        g.run(r, 42, 43, ' ', 0x4E);
        g.put(r, 44, ' ', 0xCE);
        g.run(r, 45, 49, ' ', 0x4E);
    }
    g.run(18, 34, 38, ' ', 0x4E);
    g.put(18, 39, '$', 0xCE);
    g.put(18, 40, 221, 0xCE), g.put(18, 41, 221, 0xCE), g.put(18, 42, ' ', 0xCE), g.put(18, 43, 221, 0xCE);
    g.text(18, 44, "95", 0xCE);
    g.run(18, 46, 49, ' ', 0x4E);
    g.text(19, 34, "ONLY", 0x4E);
    g.put(19, 39, ' ', 0x4E);
    const int price[] = {221, 223, 223, 221, 223, 223};  // 40-45
    for (int i = 0; i < 6; ++i) g.put(19, 40 + i, price[i], 0xCE);
    g.text(19, 46, "+s/h", 0x4E);

    // Advertising text.
    g.text(3, 52, "ATTENTION CLARION 2.1 USERS");
    const char* ad[] = {"Now you can provide your", "customers these oustanding", "color palettes and font",
                        "choices at an amazing low", "price.", "But best of all you can add",
                        "these features to your 2.1", "apps. with very little", "effort.", "Includes:"};
    for (int i = 0; i < 10; ++i) g.text(5 + i, 52, ad[i]);
    const char* includes[] = {"EXE for distribution.", "Sample program.", "Instruction Manual.",
                              "30 days FREE support.", "A $5.00 certificate towards", "any other Kestro product."};
    for (int i = 0; i < 6; ++i) g.text(15 + i, 53, includes[i]);
    for (int r = 15; r <= 19; ++r) g.put(r, 52, 15);

    // Key legend.
    g.put(25, 1, 219);
    g.put(25, 2, 236);
    g.text(25, 3, "=Change Font");
    g.put(25, 15, 222);
    g.put(25, 17, 244);
    g.text(25, 18, "=Print order Form");
    g.put(25, 35, 222);
    g.put(25, 37, 247);
    g.text(25, 38, "=About");
    g.put(25, 44, 222);
    g.put(25, 46, 245);
    g.text(25, 47, "=Done");
    g.put(25, 52, 222);
    g.run(25, 53, 79, 219);
    g.put(25, 80, 253);

    // Display fields: radio marks, the font label, the hidden font code.
    for (int k = 1; k <= 10; ++k) {
        const bool on = k == s.marked;
        g.put(k + 2, 36, on ? 213 : 215);
        g.put(k + 2, 37, on ? 214 : 216);
        g.put(k + 2, 38, ' ');
    }
    g.text(5, 10, (s.label + std::string(14, ' ')).substr(0, 14), 0x1E);
    g.text(16, 26, s.code, 0x11);

    // Markers of the palette list and the pick fields; the confirm field's prompt.
    g.put(3, 34, 237, 0x77);
    for (int k = 1; k <= 10; ++k) g.put(k + 2, 35, 238, 0x77);
    g.put(24, 2, '.', 0x33);

    // Push buttons on row 23, raised, on cyan: light grey faces with black labels.
    struct Button {
        const char* label;
        int col;
    };
    const Button buttons[] = {{"Change Font", 33}, {"Print Order Form", 47}, {"About", 66}, {"Done", 74}};
    for (const Button& b : buttons) {
        const int w = int(std::string(b.label).size()) + 2, last = b.col + w - 1;
        g.run(22, b.col, last, 220, 0x3F);
        g.put(23, b.col, 221, 0x7F);
        g.run(23, b.col + 1, last - 1, ' ', 0x70);
        g.text(23, b.col + 1, b.label, 0x70);
        g.put(23, last, 222, 0x70);
        g.run(24, b.col, last, 223, 0x30);
    }
    return g;
}

// The screen without the four buttons, as the screen table alone draws it: rows 22-24 of columns
// 33-79 as the window and the frame leave them.
inline Grid main_screen_table_grid() {
    Grid g = main_screen_grid();
    g.area(22, 24, 33, 79, 0x3F);
    for (int k = 1; k <= 10; ++k) g.run(k + 2, 36, 38, ' ');  // the radio marks are not drawn yet
    g.run(5, 10, 23, ' ', 0x1F);
    g.run(16, 26, 27, ' ', 0x1F);
    return g;
}

// Differences between a screen and the grid, one line per cell, at most `limit` lines.
template <class CellOf>
std::string grid_differences(const Grid& want, const CellOf& cell_of, int limit = 20) {
    std::ostringstream out;
    int n = 0;
    for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c) {
            const std::uint16_t got = cell_of(r, c);
            if (got == want.at(r, c)) continue;
            if (n++ < limit)
                out << "row " << r << " col " << c << ": got " << (got & 0xFF) << "/" << std::hex << (got >> 8)
                    << ", want " << std::dec << (want.at(r, c) & 0xFF) << "/" << std::hex << (want.at(r, c) >> 8)
                    << std::dec << "\n";
        }
    if (n > limit) out << "... " << n - limit << " more\n";
    return out.str();
}

}  // namespace app::test
