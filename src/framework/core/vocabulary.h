#pragma once
// The framework's vocabulary for its form templates: button labels, menu-bar labels ("~" marks the
// hot letter, chr(179) separates items) and key descriptions. No procedure of this program reads
// them; they are part of the framework's stock, each with its declared length.

#include <array>
#include <string_view>

namespace fw::vocabulary {

// Button labels, each a STRING(15).
inline constexpr std::size_t kButtonLabelLength = 15;
inline constexpr std::array<std::string_view, 39> BUTTON_LABELS{
    "Add",    "Ins",    "Insert", "Edit",   "Mod",  "Modify", "Update",   "Change",      "Chg",      "Enter",
    "Del",    "Kill",   "Delete", "Select", "Done", "Save",   "Accept",   "F2",          "\xFB",     "OK",
    "Cancel", "Quit",   "Abort",  "Exit",   "Return", "Esc",  "Escape",   "F7",          "Help",     "?",
    "About",  "F1",     "Print",  "QBE",    "Wipe QBE", "Use for QBE", "Show QBE", "Next match", "Prev match",
};

// Menu-bar labels with their declared lengths.
struct MenuLabel {
    std::string_view text;
    std::size_t length;
};
inline constexpr std::array<MenuLabel, 11> MENU_LABELS{{
    {"~\x11\xB3slide\xB3~\x10", 11},
    {"~Copy", 15},
    {"~Refresh", 15},
    {"~View", 15},
    {"add ~Batch", 15},
    {"edit ~Header", 15},
    {"~Prev\xB3~Next", 15},
    {"~\x1E\xB3move\xB3~\x1F", 15},
    {"~Tag all\xB3~Untag all\xB3~Flip all", 29},
    {"~Query", 15},
    {"~\x11\xB3sort ~Menu\xB3~\x10", 16},
}};

// Key descriptions: a LONG key code and a STRING(20).
inline constexpr std::size_t kKeyDescriptionLength = 20;
struct KeyDescription {
    int code;
    std::string_view text;
};
inline constexpr std::array<KeyDescription, 6> KEY_DESCRIPTIONS{{
    {6915, "Exit this Procedure"},
    {279, "Exit this Procedure"},
    {279, "Exit this Procedure"},
    {279, "Exit this Procedure"},
    {2049, "Call Help"},
    {2049, "Call Help"},
}};

}  // namespace fw::vocabulary
