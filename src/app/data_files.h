#pragma once
// KVANTIR's data files. COLOR ("COLOR.dat", prefix COL) holds one 82-byte record, record 1, which
// remembers the palette chosen last: ten flags ("1" marks the chosen palette), the ten one-byte
// entry fields of the palette lines, the name of the palette applied last and five fields that
// no code uses. XXXFILES is handed to the file manager, which passes over every "XX" label, so it
// is never opened or created. notused is declared and never opened.

#include <cstdint>

#include "platform/rt/files.h"
#include "platform/rt/values.h"

namespace app {

namespace color {
inline constexpr std::uint16_t kRecordSize = 82;
// 27 fields, the group of flags counted as one; FLAG1..FLAG10 lie inside it.
inline constexpr rt::FieldDef kLayout[] = {
    {"COL:FLAGS", rt::Kind::group, 0, 10},
    {"COL:FLAG1", rt::Kind::text, 0, 1},
    {"COL:FLAG2", rt::Kind::text, 1, 1},
    {"COL:FLAG3", rt::Kind::text, 2, 1},
    {"COL:FLAG4", rt::Kind::text, 3, 1},
    {"COL:FLAG5", rt::Kind::text, 4, 1},
    {"COL:FLAG6", rt::Kind::text, 5, 1},
    {"COL:FLAG7", rt::Kind::text, 6, 1},
    {"COL:FLAG8", rt::Kind::text, 7, 1},
    {"COL:FLAG9", rt::Kind::text, 8, 1},
    {"COL:FLAG10", rt::Kind::text, 9, 1},
    {"COL:PICK1", rt::Kind::byte, 10, 1},
    {"COL:PICK2", rt::Kind::byte, 11, 1},
    {"COL:PICK3", rt::Kind::byte, 12, 1},
    {"COL:PICK4", rt::Kind::byte, 13, 1},
    {"COL:PICK5", rt::Kind::byte, 14, 1},
    {"COL:PICK6", rt::Kind::byte, 15, 1},
    {"COL:PICK7", rt::Kind::byte, 16, 1},
    {"COL:PICK8", rt::Kind::byte, 17, 1},
    {"COL:PICK9", rt::Kind::byte, 18, 1},
    {"COL:PICK10", rt::Kind::byte, 19, 1},
    {"COL:PALETTE", rt::Kind::text, 20, 8},
    {"COL:CHAR1", rt::Kind::text, 28, 1},
    {"COL:CHAR2", rt::Kind::text, 29, 1},
    {"COL:NUMBER", rt::Kind::decimal, 30, 2, 3, 0},
    {"COL:TEXT1", rt::Kind::text, 32, 25},
    {"COL:TEXT2", rt::Kind::text, 57, 25},
};
enum Field : std::size_t {
    FLAGS, FLAG1, PICK1 = FLAG1 + 10, PALETTE = PICK1 + 10, CHAR1, CHAR2, NUMBER, TEXT1, TEXT2,
};
}  // namespace color

namespace xxxfiles {
inline constexpr std::uint16_t kRecordSize = 83;
inline constexpr rt::FieldDef kLayout[] = {
    {"XXX:LONG1", rt::Kind::long_, 0, 4},
    {"XXX:LONG2", rt::Kind::long_, 4, 4},
    {"XXX:LONG3", rt::Kind::long_, 8, 4},
    {"XXX:NUMBER", rt::Kind::decimal, 12, 6, 11, 0},
    {"XXX:COUNT1", rt::Kind::decimal, 18, 3, 5, 0},
    {"XXX:CHAR1", rt::Kind::text, 21, 1},
    {"XXX:COUNT2", rt::Kind::decimal, 22, 3, 5, 0},
    {"XXX:COUNT3", rt::Kind::decimal, 25, 3, 5, 0},
    {"XXX:AMOUNT", rt::Kind::decimal, 28, 4, 7, 2},
    {"XXX:CHAR2", rt::Kind::text, 32, 1},
    {"XXX:CODE", rt::Kind::text, 33, 8},
    {"XXX:CHAR3", rt::Kind::text, 41, 1},
    {"XXX:CHAR4", rt::Kind::text, 42, 1},
    {"XXX:TEXT1", rt::Kind::text, 43, 18},
    {"XXX:TEXT2", rt::Kind::text, 61, 18},
    {"XXX:MARK", rt::Kind::text, 79, 1},
    {"XXX:CHAR5", rt::Kind::text, 80, 1},
    {"XXX:CHAR6", rt::Kind::text, 81, 1},
    {"XXX:CHAR7", rt::Kind::text, 82, 1},
};
inline constexpr std::size_t MARK = 15;
}  // namespace xxxfiles

namespace notused {
// A one-byte record; its one-character memo FAKEMEMO would live beside it.
inline constexpr std::uint16_t kRecordSize = 1;
inline constexpr rt::FieldDef kLayout[] = {{"NOT:FAKEMEMO", rt::Kind::text, 0, 1}};
}  // namespace notused

rt::FileDecl COLOR_DECL();
rt::FileDecl XXXFILES_DECL();
rt::FileDecl NOTUSED_DECL();

// COL:RECORD through the COLOR file's record buffer.
class ColorRecord {
public:
    explicit ColorRecord(rt::Record& r) : r_(r) {}
    rt::TextRef FLAGS() { return r_.text(color::FLAGS); }
    rt::TextRef FLAG(int n) { return r_.text(color::FLAG1 + std::size_t(n - 1)); }  // n = 1..10
    rt::TextRef PALETTE() { return r_.text(color::PALETTE); }

private:
    rt::Record& r_;
};

}  // namespace app
