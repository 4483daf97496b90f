/*
 * Runs GETOPT as the option procedure of a menu on an emulated screen and checks the records it
 * queues and the marker cells it repaints. Each test describes the screen with build(), opens it,
 * and then calls pass(), which lets ACCEPT run the menu and turns the newly queued records into
 * Entry values. The order matters: pass() needs the window open and the menu as its first field.
 * The queue belongs to the program and keeps growing within a test, so pass() returns just what
 * was added since it began.
 */
#include "framework/core/getopt.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "framework/core/vtm.h"
#include "framework/program_fixture.h"

namespace fw::test {
namespace {

using namespace option_queue;
using rt::MenuField;
using rt::MenuOption;
using rt::ScreenDef;
using rt::TextItem;

// Colours of the test screens: the window, the markers and the menu's four looks.
constexpr std::uint8_t kWindow = 0x30, kMarker = 0x4E;  // markers: yellow on red
// Attribute bytes, background in the high digit and foreground in the low one. GETOPT reads 0x74,
// the hot character of the current option, as foreground 4 on background 7, which is kAt below.
constexpr std::uint8_t kNormal = 0x17, kHotNormal = 0x1E, kCurrent = 0x70, kHotCurrent = 0x74;

// A screen attribute split into its two halves, the form in which the queue stores colours.
struct Colours {
    int fg, bg;
    bool operator==(const Colours&) const = default;
};
// The looks as GETOPT reads them back.
constexpr Colours kAt{4, 7}, kText{0, 7}, kLater{14, 1}, kMark{14, 4};

// One queue record in comparable form. `at` holds the colours of the hot character, `right` and
// `left` those found beside it, and `later` its colours once the menu has moved on. Row, column
// and length describe the recorded area, which can take in marker columns and so be wider than the
// option's own text.
struct Entry {
    int choice;
    char hot;
    int row, column, length;
    Colours at, right, later, left;
    std::string text;
    bool operator==(const Entry&) const = default;
};
// Lets a failed comparison print readable entries. The hot character goes through uint8_t first,
// so that a code above 7Fh prints as a positive number where char is signed.
std::ostream& operator<<(std::ostream& os, const Entry& e) {
    auto c = [&](const Colours& k) { return std::to_string(k.fg) + "/" + std::to_string(k.bg); };
    return os << "{choice " << e.choice << ", hot " << int(std::uint8_t(e.hot)) << ", at " << e.row << ":"
              << e.column << ", length " << e.length << ", at " << c(e.at) << ", right " << c(e.right)
              << ", later " << c(e.later) << ", left " << c(e.left) << ", text \"" << e.text << "\"}";
}

// The first option of every test menu: "One" between two B3h on row 20, hot character its last,
// so that the pass's base colours are the marker's.
const MenuOption kLead{20, 31, "One", 3};
TextItem marker(int row, int col, std::uint8_t c) { return TextItem{row, col, {rt::chr(c)}, kMarker}; }
// The hot character is the third of "One", in column 31 + 3 - 1 = 33. Its left neighbour in column
// 32 is option text (0/7), while its right neighbour in column 34 is the B3h marker (14/4).
const Entry kLeadEntry{1, 'e', 20, 31, 3, kAt, kMark, kLater, kText, "One"};
constexpr Colours kBase = kMark;

// Holds the program and the screen definition for one test. googletest makes a new fixture for
// each TEST_F, so the queue starts afresh per test, but not per case inside a loop.
class GetoptTest : public ::testing::Test {
protected:
    // A full-screen window with the markers and a menu of the lead option and `options`.
    void build(std::vector<TextItem> markers, std::vector<MenuOption> options) {
        def.rows = 25;
        def.cols = 80;
        def.row = 1;
        def.col = 1;
        def.colour = kWindow;
        def.cleared = true;
        // The table test calls build() once per case on the same definition, so the previous
        // case's items have to go first.
        def.items.clear();
        for (auto& m : markers) def.items.push_back(std::move(m));
        def.items.push_back(marker(20, 30, 0xB3));
        def.items.push_back(marker(20, 34, 0xB3));
        MenuField menu;
        menu.options = {kLead};
        // The lead stays in front, so the options passed in are numbered from 2, the choice their
        // expected entries carry.
        menu.options.insert(menu.options.end(), options.begin(), options.end());
        menu.normal = kNormal;
        menu.hot_normal = kHotNormal;
        menu.current = kCurrent;
        menu.hot_current = kHotCurrent;
        menu.option_proc = [this] { GETOPT(*p.vtm); };
        def.items.push_back(std::move(menu));
    }
    // One pass over the menu, begun with option 1 current; the entries it added.
    std::vector<Entry> pass(bool restart = true) {
        OptionPicker& o = p.vtm->options;
        // Records from earlier passes stay queued. With 2 records before the pass and 4 after it,
        // the loop below reads 3 and 4.
        const std::int32_t before = o.OPTION_QUEUE.records();
        if (restart) o.OPTION_RESTART = 1;
        // The tests queue no keys of their own, so 1069 has to come out of the pass itself. It is
        // alerted first so that ACCEPT ends on it, and the empty BIOS buffer checked below shows
        // that no key was left behind.
        p.rt->alert(1069);
        // The markers are plain text items, so the menu is field 1 wherever it stands in the item
        // list.
        p.rt->select(1);
        p.rt->accept();
        EXPECT_EQ(p.rt->keycode(), 1069);
        EXPECT_EQ(o.OPTION_RESTART, 0);
        EXPECT_TRUE(p.bios_keys().empty());
        std::vector<Entry> out;
        for (std::int32_t i = before + 1; i <= o.OPTION_QUEUE.records(); ++i) {
            // Brings record i into the fields that `b` reads, so it must come before the entry is
            // built. The text is clipped at its end only: a leading blank, as in " Open", is part
            // of the result.
            o.OPTION_QUEUE.get(i);
            auto b = [&](Field f) { return int(o.field(f).number()); };
            out.push_back({b(OPT_CHOICE), o.field(OPT_HOT_CHAR).text()[0], b(OPT_ROW), b(OPT_COLUMN),
                           b(OPT_LENGTH), {b(OPT_AT_FG), b(OPT_AT_BG)}, {b(OPT_RIGHT_FG), b(OPT_RIGHT_BG)},
                           {b(OPT_LATER_FG), b(OPT_LATER_BG)}, {b(OPT_LEFT_FG), b(OPT_LEFT_BG)},
                           std::string(rt::clip(o.field(OPT_TEXT).text()))});
        }
        return out;
    }
    std::uint16_t cell(int row, int col) const { return p.rt->cell(row, col); }
    // Builds a text-mode cell word, character in the low byte and attribute in the high byte:
    // cell_of(0xFE, 0x4E) is 0x4EFE.
    static std::uint16_t cell_of(std::uint8_t ch, std::uint8_t attr) { return std::uint16_t(attr << 8 | ch); }

    Program p;
    ScreenDef def;
};

// One case: the markers and the option on row 10, the entry the pass records for it, and the marker
// cells afterwards.
struct Case {
    const char* name;
    std::vector<TextItem> markers;
    MenuOption option;
    Entry expected;
    std::vector<std::pair<int, std::uint16_t>> cells;  // column on the option's row, cell word
};

TEST_F(GetoptTest, OnePassPerItem) {
    // A marker made invisible by giving it its background as foreground: for background 4 the
    // attribute is 4 * 16 + 4 = 0x44. The background is that of the entry's `left` colours, hence
    // 4 beside a marker and 7 beside option text.
    const auto gone = [](std::uint8_t ch, int bg) { return std::uint16_t((bg * 16 + bg) << 8 | ch); };
    // From column 11 the 45 characters reach column 55, so the right marker stands in 56. The
    // entry keeps the full length of 45 but just the first 40 characters of text.
    const std::string long_text = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrs";  // 45
    // In "1Ah text 1Bh" the area takes in both marker columns, 10 to 15, so the length is 6; with
    // F9h it takes in the left one alone, giving 5. When both neighbours of the hot character have
    // the same colours, `right` holds the base colours instead. At column 1 or 80, where a
    // neighbour is lacking, the hot character's own colours stand in for it.
    const std::vector<Case> cases = {
        {"FEh text FEh", {marker(10, 10, 0xFE), marker(10, 15, 0xFE)}, {10, 11, "Open", 1},
         {2, 'O', 10, 11, 4, kAt, kText, kLater, kMark, "Open"},
         {{10, gone(0xFA, 4)}, {15, gone(0xFA, 4)}}},
        {"1Ah text 1Bh", {marker(10, 10, 0x1A), marker(10, 15, 0x1B)}, {10, 11, "Open", 1},
         {2, 'O', 10, 10, 6, kAt, kText, kLater, kMark, " Open"},
         {{10, gone(' ', 4)}, {15, gone(' ', 4)}}},
        {"1Dh text 1Dh", {marker(10, 10, 0x1D), marker(10, 15, 0x1D)}, {10, 11, "Open", 1},
         {2, 'O', 10, 10, 6, kAt, kText, kLater, kMark, " Open"},
         {{10, gone(0x1B, 4)}, {15, gone(0x1A, 4)}}},
        {"F9h text F9h", {marker(10, 10, 0xF9), marker(10, 15, 0xF9)}, {10, 11, "Open", 1},
         {2, 'O', 10, 10, 5, kAt, kText, kLater, kMark, " Open"},
         {{10, gone(' ', 4)}, {15, cell_of(0xF9, kMarker)}}},
        {"1Bh left and 1Ah right are text",
         {marker(10, 9, 0xFE), marker(10, 10, 0x1B), marker(10, 15, 0x1A), marker(10, 16, 0xFE)},
         {10, 11, "Open", 1},
         {2, 'O', 10, 10, 6, kAt, kText, kLater, kMark, "\x1BOpen\x1A"},
         {{9, gone(0xFA, 4)}, {10, cell_of(0x1B, kMarker)}, {15, cell_of(0x1A, kMarker)}, {16, gone(0xFA, 4)}}},
        {"B3h either side", {marker(10, 10, 0xB3), marker(10, 15, 0xB3)}, {10, 11, "Open", 1},
         {2, 'O', 10, 11, 4, kAt, kText, kLater, kMark, "Open"},
         {{10, cell_of(0xB3, kMarker)}, {15, cell_of(0xB3, kMarker)}}},
        {"neighbours of the same colours", {marker(10, 10, 0xFE), marker(10, 15, 0xFE)}, {10, 11, "Open", 3},
         {2, 'e', 10, 11, 4, kAt, kBase, kLater, kText, "Open"},
         {{10, gone(0xFA, 7)}, {15, gone(0xFA, 7)}}},
        {"from column 1, hot character in column 1", {marker(10, 5, 0xFE)}, {10, 1, "Edge", 1},
         {2, 'E', 10, 1, 4, kAt, kText, kLater, kAt, "Edge"},
         {{5, gone(0xFA, 7)}}},
        {"from column 1, hot character in column 3", {marker(10, 5, 0xFE)}, {10, 1, "Edge", 3},
         {2, 'g', 10, 1, 4, kAt, kBase, kLater, kText, "Edge"},
         {{5, gone(0xFA, 7)}}},
        {"to column 80, hot character in column 80", {marker(10, 76, 0xFE)}, {10, 77, "Last", 4},
         {2, 't', 10, 77, 4, kAt, kAt, kLater, kText, "Last"},
         {{76, gone(0xFA, 7)}}},
        {"to column 80, hot character in column 78", {marker(10, 76, 0xFE)}, {10, 77, "Last", 2},
         {2, 'a', 10, 77, 4, kAt, kBase, kLater, kText, "Last"},
         {{76, gone(0xFA, 7)}}},
        {"45 characters", {marker(10, 10, 0xFE), marker(10, 56, 0xFE)}, {10, 11, long_text, 1},
         {2, 'A', 10, 11, 45, kAt, kText, kLater, kMark, long_text.substr(0, 40)},
         {{10, gone(0xFA, 4)}, {56, gone(0xFA, 4)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        build(c.markers, {c.option});
        rt::Window w = p.rt->open_screen(def);
        // The lead comes first although it stands lower on the screen, because the pass starts
        // with option 1 current.
        EXPECT_EQ(pass(), (std::vector<Entry>{kLeadEntry, c.expected}));
        for (const auto& [col, word] : c.cells) EXPECT_EQ(cell(10, col), word) << "column " << col;
        // The lead's B3h markers stay as they are.
        EXPECT_EQ(cell(20, 30), cell_of(0xB3, kMarker));
        EXPECT_EQ(cell(20, 34), cell_of(0xB3, kMarker));
    }
}

// The first pass leaves FAh in 0x44 on both sides. The second adds the right marker's column to
// the area, so the length grows from 4 to 5, and blanks that cell, while the left marker stays
// FAh. `left` is now 4/4.
TEST_F(GetoptTest, ASecondPassReadsTheRepaintedRightMarkerAsABlank) {
    build({marker(10, 10, 0xFE), marker(10, 15, 0xFE)}, {{10, 11, "Open", 1}});
    rt::Window w = p.rt->open_screen(def);
    pass();
    // The left marker now has the colours the first pass gave it.
    EXPECT_EQ(pass(), (std::vector<Entry>{kLeadEntry, {2, 'O', 10, 11, 5, kAt, kText, kLater, {4, 4}, "Open"}}));
    EXPECT_EQ(cell(10, 10), cell_of(0xFA, 0x44));
    EXPECT_EQ(cell(10, 15), cell_of(' ', 0x44));
    // Two records from each pass: the second appends to the queue and replaces nothing.
    EXPECT_EQ(p.vtm->options.OPTION_QUEUE.records(), 4);
}

// From option 1 the pass goes to the last option and then upwards, giving the order 1, 4, 3, 2.
TEST_F(GetoptTest, AMenuOfFourOptionsIsRecordedFromTheLastBackwards) {
    std::vector<TextItem> markers;
    for (int r : {21, 22, 23}) {
        markers.push_back(marker(r, 30, 0xB3));
        markers.push_back(marker(r, 34, 0xB3));
    }
    build(markers, {{21, 31, "Two", 1}, {22, 31, "Thr", 1}, {23, 31, "Fou", 1}});
    rt::Window w = p.rt->open_screen(def);
    auto entry = [](int choice, int row, const char* text) {
        return Entry{choice, text[0], row, 31, 3, kAt, kText, kLater, kMark, text};
    };
    EXPECT_EQ(pass(), (std::vector<Entry>{kLeadEntry, entry(4, 23, "Fou"), entry(3, 22, "Thr"), entry(2, 21, "Two")}));
}

TEST_F(GetoptTest, AMenuOfOneOptionRecordsItOnce) {
    build({}, {});
    rt::Window w = p.rt->open_screen(def);
    // The next call finds the same option current again: its later colours are the current look.
    Entry e = kLeadEntry;
    e.later = kAt;
    EXPECT_EQ(pass(), (std::vector<Entry>{e}));
}

TEST_F(GetoptTest, WithoutRestartTheFirstCallAppendsTheEmptyBufferAndEnds) {
    build({marker(10, 10, 0xFE), marker(10, 15, 0xFE)}, {{10, 11, "Open", 1}});
    rt::Window w = p.rt->open_screen(def);
    // The later colours come from the kept position (none yet: the cell at 1, 1).
    p.rt->put_cell(1, 1, 'x', 0x5C);
    // Attribute 0x5C splits into foreground 12 and background 5. Everything else in the record is
    // still zero or blank, as no option had been read into the buffer.
    EXPECT_EQ(pass(false), (std::vector<Entry>{{0, ' ', 0, 0, 0, {0, 0}, {0, 0}, {12, 5}, {0, 0}, ""}}));
    // With no option read, its markers are not repainted either.
    EXPECT_EQ(cell(10, 10), cell_of(0xFE, kMarker));
}

}  // namespace
}  // namespace fw::test
