#pragma once
// Screens and windows as data: a ScreenDef is the table of a window's properties and items, which the
// run time draws when the window opens. Rows and columns of items count from the window's top left
// corner (1, 1); SHOW, PAINT and the other screen operations use absolute screen positions.
//
// Drawing order: the window fill (cleared windows only), then the paint areas in table order, then
// the texts and fields in table order.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/rt/values.h"

namespace rt {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenCols = 80;

// One run of a text: characters to write, or cells to pass over.
struct TextRun {
    std::string chars;
    int skip = 0;
};
inline TextRun lit(std::string_view s) { return {std::string(s), 0}; }
inline TextRun chr(std::uint8_t c, int count = 1) { return {std::string(std::size_t(count), char(c)), 0}; }
inline TextRun skip(int n) { return {{}, n}; }

// A rectangle of blanks in a colour, or (attributes_only) a colour laid over the characters.
struct PaintArea {
    int row, col, rows, cols;
    std::uint8_t colour;
    bool attributes_only = false;
};

// A text at (row, col), repeated `repeat` times `step` rows apart. Without a colour each cell keeps
// the attribute it has.
struct TextItem {
    int row, col;
    std::vector<TextRun> runs;
    std::optional<std::uint8_t> colour;
    int repeat = 1;
    int step = 1;
};

// A place that shows whatever the program assigns to it, at once, padded or cut to its width.
struct DisplayField {
    int row, col, width;
    std::optional<std::uint8_t> colour;
    bool right_aligned = false;  // numeric pictures
};

// Field pictures: none (no width, completes at once), one literal character (a marker: shows that
// character, completes at once), or an editable text of a width.
struct Picture {
    enum class Kind : std::uint8_t { none, literal, text };
    Kind kind = Kind::none;
    int width = 0;
    std::uint8_t literal = 0;
    static Picture none() { return {}; }
    static Picture marker(std::uint8_t c) { return {Kind::literal, 1, c}; }
    static Picture text(int w) { return {Kind::text, w, 0}; }
};

struct EntryField {
    int row, col;
    std::optional<std::uint8_t> colour;
    Picture picture;
    VarRef var;  // may be empty
};

// A field in which ACCEPT waits for one key; its prompt is drawn when the screen opens.
struct KeyWaitField {
    int row, col;
    std::optional<std::uint8_t> colour;
    std::string prompt;
};

// One option of a menu: a text at a row and column of the window; `hot` is the place of its hot
// character in the text, from 1.
struct MenuOption {
    int row, col;
    std::string text;
    int hot = 1;
};

// A menu field: one field whose options ACCEPT moves over with the arrow keys, Tab and Shift-Tab.
// Each option is drawn in `normal`, its hot character in `hot_normal`; the current option in
// `current` and `hot_current`. The option procedure, when there is one, runs each time an option
// becomes current while ACCEPT waits, with ROW() and COL() on the option's hot character.
struct MenuField {
    std::vector<MenuOption> options;
    std::uint8_t normal = 0x07, hot_normal = 0x0F;
    std::uint8_t current = 0x70, hot_current = 0x74;
    std::function<void()> option_proc;
};

using ScreenItem = std::variant<PaintArea, TextItem, DisplayField, EntryField, KeyWaitField, MenuField>;

struct ScreenDef {
    int rows = kScreenRows, cols = kScreenCols;
    std::optional<int> row, col;   // not set: placed by the run time (centred)
    std::uint8_t colour = 0x07;    // window colour, used when cleared
    bool cleared = false;
    std::string help;              // help context ("" none)
    std::optional<std::uint8_t> border;  // overscan colour: drawn as nothing
    std::vector<ScreenItem> items;
};

}  // namespace rt
