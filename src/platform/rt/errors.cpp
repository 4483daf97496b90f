/*
 * Turns an error number into its message by searching a constant table built at compile time. The
 * search compares codes one by one, so gaps in the numbering need no filler entries and a number
 * without an entry still gets a text made from its digits.
 */
#include "platform/rt/errors.h"

#include <array>
#include <utility>

namespace rt {

namespace {

// The text is a view of a string literal, which lives as long as the program, so the table owns no
// storage.
struct Entry {
    int code;
    std::string_view text;
};

// DOS numbers first, then the run time's own; where the two numberings meet the run time's wins
// (30, 22).
constexpr std::array kTable{
    Entry{1, "INVALID FUNCTION"},
    Entry{2, "FILE NOT FOUND"},
    Entry{3, "PATH NOT FOUND"},
    Entry{4, "TOO MANY OPEN FILES"},
    Entry{5, "ACCESS DENIED"},
    Entry{6, "INVALID FILE HANDLE"},
    Entry{7, "MEMORY BLOCKS DESTROYED"},
    Entry{8, "INSUFFICIENT MEMORY"},
    Entry{9, "INVALID MEMORY BLOCK"},
    Entry{10, "INVALID ENVIRONMENT"},
    Entry{11, "INVALID FORMAT"},
    Entry{12, "INVALID ACCESS CODE"},
    Entry{13, "INVALID DATA"},
    Entry{15, "INVALID DRIVE"},
    Entry{16, "CANNOT REMOVE CURRENT DIRECTORY"},
    Entry{17, "NOT SAME DEVICE"},
    Entry{18, "NO MORE FILES"},
    Entry{19, "DISK IS WRITE PROTECTED"},
    Entry{21, "DRIVE NOT READY"},
    Entry{22, "INCORRECT NUMBER OF PARAMETERS"},
    Entry{25, "SEEK ERROR"},
    Entry{27, "SECTOR NOT FOUND"},
    Entry{28, "PRINTER OUT OF PAPER"},
    Entry{29, "WRITE FAULT"},
    Entry{30, "ENTRY NOT FOUND"},
    Entry{31, "GENERAL FAILURE"},
    Entry{32, "FILE IS IN USE BY ANOTHER PROGRAM"},
    Entry{33, "FILE IS LOCKED"},
    Entry{34, "RECORD NOT AVAILABLE"},
    Entry{35, "RECORD NOT FOUND"},
    Entry{36, "INVALID DATA FILE"},
    Entry{37, "FILE NOT OPEN"},
    Entry{39, "DISK FULL"},
    Entry{40, "DUPLICATE KEY"},
    Entry{46, "KEY FILE MUST BE REBUILT"},
    Entry{47, "INVALID RECORD DECLARATION"},
    Entry{51, "FILE ALREADY OPEN"},
    Entry{56, "KEY AND FILE MISMATCH"},
    Entry{62, "ASK/ACCEPT IN IDLE PROCEDURE"},
    Entry{80, "FILE ALREADY EXISTS"},
    Entry{82, "CANNOT MAKE DIRECTORY ENTRY"},
    Entry{105, "RECORD CHANGED BY ANOTHER PROGRAM"},
};

}  // namespace

// The caller gets its own string, not a view into the table. The first matching entry wins, so a
// second entry with the same code would never be reached.
std::string error_text(int code) {
    // The table has no entry for 0, so without this test success would come out as "ERROR 0".
    if (code == 0) return {};
    for (const auto& e : kTable)
        if (e.code == code) return std::string(e.text);
    // Code 14, for example, falls between the entries 13 and 15 and gives "ERROR 14".
    return "ERROR " + std::to_string(code);
}

}  // namespace rt
