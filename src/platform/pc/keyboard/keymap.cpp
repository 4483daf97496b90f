// The key table: one row per key, its keystroke in the four shift states. 0 marks "no keystroke".
// Letters follow Caps Lock, keypad keys Num Lock (either one reverses Shift); Alt is tested
// before Ctrl and Ctrl before Shift, as the BIOS does.

#include "platform/pc/keyboard/keymap.h"

#include <array>

namespace pc {

namespace {

using host::Scan;

// Selects which lock, if any, reverses Shift in keystroke_for. A plain key ignores both: with Caps
// Lock on, the 1 key still gives 0x0231.
enum class Kind : std::uint8_t { plain, letter, keypad };

// The four words are stored as they go into the buffer, E0h and F0h marks included; for_standard
// and for_extended resolve the marks later. Zero can serve as the empty mark because no key here
// makes the word 0000h; that one is stored by Keyboard::ctrl_break without the table.
struct Row {
    Scan scan;
    Kind kind;
    std::uint16_t normal, shift, ctrl, alt;
};

// clang-format off
constexpr std::array kRows{
    Row{Scan::esc,        Kind::plain,  0x011B, 0x011B, 0x011B, 0x01F0},
    Row{Scan::d1,         Kind::plain,  0x0231, 0x0221, 0,      0x7800},
    Row{Scan::d2,         Kind::plain,  0x0332, 0x0340, 0x0300, 0x7900},
    Row{Scan::d3,         Kind::plain,  0x0433, 0x0423, 0,      0x7A00},
    Row{Scan::d4,         Kind::plain,  0x0534, 0x0524, 0,      0x7B00},
    Row{Scan::d5,         Kind::plain,  0x0635, 0x0625, 0,      0x7C00},
    Row{Scan::d6,         Kind::plain,  0x0736, 0x075E, 0x071E, 0x7D00},
    Row{Scan::d7,         Kind::plain,  0x0837, 0x0826, 0,      0x7E00},
    Row{Scan::d8,         Kind::plain,  0x0938, 0x092A, 0,      0x7F00},
    Row{Scan::d9,         Kind::plain,  0x0A39, 0x0A28, 0,      0x8000},
    Row{Scan::d0,         Kind::plain,  0x0B30, 0x0B29, 0,      0x8100},
    Row{Scan::minus,      Kind::plain,  0x0C2D, 0x0C5F, 0x0C1F, 0x8200},
    Row{Scan::equals,     Kind::plain,  0x0D3D, 0x0D2B, 0,      0x8300},
    Row{Scan::backspace,  Kind::plain,  0x0E08, 0x0E08, 0x0E7F, 0x0EF0},
    Row{Scan::tab,        Kind::plain,  0x0F09, 0x0F00, 0x9400, 0xA500},
    Row{Scan::q,          Kind::letter, 0x1071, 0x1051, 0x1011, 0x1000},
    Row{Scan::w,          Kind::letter, 0x1177, 0x1157, 0x1117, 0x1100},
    Row{Scan::e,          Kind::letter, 0x1265, 0x1245, 0x1205, 0x1200},
    Row{Scan::r,          Kind::letter, 0x1372, 0x1352, 0x1312, 0x1300},
    Row{Scan::t,          Kind::letter, 0x1474, 0x1454, 0x1414, 0x1400},
    Row{Scan::y,          Kind::letter, 0x1579, 0x1559, 0x1519, 0x1500},
    Row{Scan::u,          Kind::letter, 0x1675, 0x1655, 0x1615, 0x1600},
    Row{Scan::i,          Kind::letter, 0x1769, 0x1749, 0x1709, 0x1700},
    Row{Scan::o,          Kind::letter, 0x186F, 0x184F, 0x180F, 0x1800},
    Row{Scan::p,          Kind::letter, 0x1970, 0x1950, 0x1910, 0x1900},
    Row{Scan::lbracket,   Kind::plain,  0x1A5B, 0x1A7B, 0x1A1B, 0x1AF0},
    Row{Scan::rbracket,   Kind::plain,  0x1B5D, 0x1B7D, 0x1B1D, 0x1BF0},
    Row{Scan::enter,      Kind::plain,  0x1C0D, 0x1C0D, 0x1C0A, 0x1CF0},
    Row{Scan::a,          Kind::letter, 0x1E61, 0x1E41, 0x1E01, 0x1E00},
    Row{Scan::s,          Kind::letter, 0x1F73, 0x1F53, 0x1F13, 0x1F00},
    Row{Scan::d,          Kind::letter, 0x2064, 0x2044, 0x2004, 0x2000},
    Row{Scan::f,          Kind::letter, 0x2166, 0x2146, 0x2106, 0x2100},
    Row{Scan::g,          Kind::letter, 0x2267, 0x2247, 0x2207, 0x2200},
    Row{Scan::h,          Kind::letter, 0x2368, 0x2348, 0x2308, 0x2300},
    Row{Scan::j,          Kind::letter, 0x246A, 0x244A, 0x240A, 0x2400},
    Row{Scan::k,          Kind::letter, 0x256B, 0x254B, 0x250B, 0x2500},
    Row{Scan::l,          Kind::letter, 0x266C, 0x264C, 0x260C, 0x2600},
    Row{Scan::semicolon,  Kind::plain,  0x273B, 0x273A, 0,      0x27F0},
    Row{Scan::apostrophe, Kind::plain,  0x2827, 0x2822, 0,      0x28F0},
    Row{Scan::grave,      Kind::plain,  0x2960, 0x297E, 0,      0x29F0},
    Row{Scan::backslash,  Kind::plain,  0x2B5C, 0x2B7C, 0x2B1C, 0x2BF0},
    Row{Scan::z,          Kind::letter, 0x2C7A, 0x2C5A, 0x2C1A, 0x2C00},
    Row{Scan::x,          Kind::letter, 0x2D78, 0x2D58, 0x2D18, 0x2D00},
    Row{Scan::c,          Kind::letter, 0x2E63, 0x2E43, 0x2E03, 0x2E00},
    Row{Scan::v,          Kind::letter, 0x2F76, 0x2F56, 0x2F16, 0x2F00},
    Row{Scan::b,          Kind::letter, 0x3062, 0x3042, 0x3002, 0x3000},
    Row{Scan::n,          Kind::letter, 0x316E, 0x314E, 0x310E, 0x3100},
    Row{Scan::m,          Kind::letter, 0x326D, 0x324D, 0x320D, 0x3200},
    Row{Scan::comma,      Kind::plain,  0x332C, 0x333C, 0,      0x33F0},
    Row{Scan::period,     Kind::plain,  0x342E, 0x343E, 0,      0x34F0},
    Row{Scan::slash,      Kind::plain,  0x352F, 0x353F, 0,      0x35F0},
    Row{Scan::kp_multiply,Kind::plain,  0x372A, 0x372A, 0x9600, 0x37F0},
    Row{Scan::space,      Kind::plain,  0x3920, 0x3920, 0x3920, 0x3920},
    Row{Scan::f1,         Kind::plain,  0x3B00, 0x5400, 0x5E00, 0x6800},
    Row{Scan::f2,         Kind::plain,  0x3C00, 0x5500, 0x5F00, 0x6900},
    Row{Scan::f3,         Kind::plain,  0x3D00, 0x5600, 0x6000, 0x6A00},
    Row{Scan::f4,         Kind::plain,  0x3E00, 0x5700, 0x6100, 0x6B00},
    Row{Scan::f5,         Kind::plain,  0x3F00, 0x5800, 0x6200, 0x6C00},
    Row{Scan::f6,         Kind::plain,  0x4000, 0x5900, 0x6300, 0x6D00},
    Row{Scan::f7,         Kind::plain,  0x4100, 0x5A00, 0x6400, 0x6E00},
    Row{Scan::f8,         Kind::plain,  0x4200, 0x5B00, 0x6500, 0x6F00},
    Row{Scan::f9,         Kind::plain,  0x4300, 0x5C00, 0x6600, 0x7000},
    Row{Scan::f10,        Kind::plain,  0x4400, 0x5D00, 0x6700, 0x7100},
    Row{Scan::f11,        Kind::plain,  0x8500, 0x8700, 0x8900, 0x8B00},
    Row{Scan::f12,        Kind::plain,  0x8600, 0x8800, 0x8A00, 0x8C00},
    // Keypad: "shift" is the numeric state (Num Lock xor Shift). Alt with a digit is handled apart.
    Row{Scan::kp7,        Kind::keypad, 0x4700, 0x4737, 0x7700, 0},
    Row{Scan::kp8,        Kind::keypad, 0x4800, 0x4838, 0x8D00, 0},
    Row{Scan::kp9,        Kind::keypad, 0x4900, 0x4939, 0x8400, 0},
    Row{Scan::kp_minus,   Kind::plain,  0x4A2D, 0x4A2D, 0x8E00, 0x4AF0},
    Row{Scan::kp4,        Kind::keypad, 0x4B00, 0x4B34, 0x7300, 0},
    Row{Scan::kp5,        Kind::keypad, 0x4CF0, 0x4C35, 0x8F00, 0},
    Row{Scan::kp6,        Kind::keypad, 0x4D00, 0x4D36, 0x7400, 0},
    Row{Scan::kp_plus,    Kind::plain,  0x4E2B, 0x4E2B, 0x9000, 0x4EF0},
    Row{Scan::kp1,        Kind::keypad, 0x4F00, 0x4F31, 0x7500, 0},
    Row{Scan::kp2,        Kind::keypad, 0x5000, 0x5032, 0x9100, 0},
    Row{Scan::kp3,        Kind::keypad, 0x5100, 0x5133, 0x7600, 0},
    Row{Scan::kp0,        Kind::keypad, 0x5200, 0x5230, 0x9200, 0},
    Row{Scan::kp_period,  Kind::keypad, 0x5300, 0x532E, 0x9300, 0},
    // The grey keys: Shift changes nothing, Num Lock does not apply.
    Row{Scan::kp_enter,   Kind::plain,  0xE00D, 0xE00D, 0xE00A, 0xA600},
    Row{Scan::kp_divide,  Kind::plain,  0xE02F, 0xE02F, 0x9500, 0xA400},
    Row{Scan::home,       Kind::plain,  0x47E0, 0x47E0, 0x77E0, 0x9700},
    Row{Scan::up,         Kind::plain,  0x48E0, 0x48E0, 0x8DE0, 0x9800},
    Row{Scan::page_up,    Kind::plain,  0x49E0, 0x49E0, 0x84E0, 0x9900},
    Row{Scan::left,       Kind::plain,  0x4BE0, 0x4BE0, 0x73E0, 0x9B00},
    Row{Scan::right,      Kind::plain,  0x4DE0, 0x4DE0, 0x74E0, 0x9D00},
    Row{Scan::end,        Kind::plain,  0x4FE0, 0x4FE0, 0x75E0, 0x9F00},
    Row{Scan::down,       Kind::plain,  0x50E0, 0x50E0, 0x91E0, 0xA000},
    Row{Scan::page_down,  Kind::plain,  0x51E0, 0x51E0, 0x76E0, 0xA100},
    Row{Scan::insert,     Kind::plain,  0x52E0, 0x52E0, 0x92E0, 0xA200},
    Row{Scan::del,        Kind::plain,  0x53E0, 0x53E0, 0x93E0, 0xA300},
    // Print Screen makes a keystroke only with Ctrl; alone it asks for a screen print, which is not fitted.
    Row{Scan::print_screen, Kind::plain, 0,     0,      0x7200, 0},
};
// clang-format on

const Row* find(Scan scan) {
    // The first match wins, so a second row for the same key would never be reached. The pointer
    // refers to the constant table and stays valid for the life of the program.
    for (const Row& r : kRows)
        if (r.scan == scan) return &r;
    return nullptr;
}

}  // namespace

// Picks one column of the key's row. Keyboard::host_key calls it after the shift flags are
// updated, and after it has taken Alt with a keypad digit for itself, so the zero Alt entries of
// those digits are not what handles them.
std::optional<std::uint16_t> keystroke_for(Scan scan, const KeyState& s) {
    const Row* row = find(scan);
    if (!row) return std::nullopt;
    std::uint16_t k = 0;
    // The locks play no part with Alt or Ctrl: Ctrl-A is 0x1E01 whether Caps Lock is on or off.
    // With Ctrl and Alt both down the Alt column is used, so Ctrl-Alt-A gives 0x1E00.
    if (s.alt) {
        k = row->alt;
    } else if (s.ctrl) {
        k = row->ctrl;
    } else {
        bool shifted = s.shift;
        // On bools, != is exclusive or. The A key with Caps Lock on gives 0x1E41, and with Shift
        // held as well it goes back to 0x1E61.
        if (row->kind == Kind::letter) shifted = shifted != s.caps_lock;
        // Keypad 7 with Num Lock on gives 0x4737; adding Shift makes it Home again, 0x4700.
        if (row->kind == Kind::keypad) shifted = shifted != s.num_lock;
        k = shifted ? row->shift : row->normal;
    }
    // A key without a row and a combination without a keystroke look the same to the caller, which
    // drops both without touching the buffer or beeping.
    if (k == 0) return std::nullopt;
    return k;
}

// Digit 0 is a real result, distinct from nullopt, so callers must test whether a value is present
// and not whether it is nonzero. Num Lock is not consulted: with Alt held these keys count as
// digits in either state. A switch is used since the digits do not follow the order of the keys;
// in the table, scan bytes 47h to 49h are 7 to 9, while 4Fh to 51h are 1 to 3.
std::optional<int> keypad_digit(Scan scan) {
    switch (scan) {
        case Scan::kp0: return 0;
        case Scan::kp1: return 1;
        case Scan::kp2: return 2;
        case Scan::kp3: return 3;
        case Scan::kp4: return 4;
        case Scan::kp5: return 5;
        case Scan::kp6: return 6;
        case Scan::kp7: return 7;
        case Scan::kp8: return 8;
        case Scan::kp9: return 9;
        default: return std::nullopt;
    }
}

namespace keystroke {

namespace {
// The limit is inclusive: Ctrl-PgUp, 0x8400, is still reported by the standard functions, while
// F11, 0x8500, is the first one past it.
constexpr std::uint8_t kLastStandardScan = 0x84;  // Ctrl-PgUp: the highest scan the first BIOS knew
// These match the scan bytes of the main Enter and slash rows in kRows, so that a standard reader
// cannot tell the grey keys from them.
constexpr std::uint8_t kMainEnterScan = 0x1C;
constexpr std::uint8_t kMainSlashScan = 0x35;
}  // namespace

// The order of the tests matters, since the marks overlap with ordinary values. nullopt means the
// standard functions do not report this keystroke at all; the stored word itself is not changed
// here.
std::optional<std::uint16_t> for_standard(std::uint16_t k) {
    std::uint8_t a = ascii(k), s = scan(k);
    // Has to come before the limit test, because E0h is above 84h and these keys would be dropped.
    // 0xE00D becomes 0x1C0D, Ctrl with grey Enter 0xE00A becomes 0x1C0A, and 0xE02F becomes
    // 0x352F.
    if (s == kGrey) return make(a == '/' ? kMainSlashScan : kMainEnterScan, a);  // grey Enter and /
    // Drops F11 and F12, the Alt forms of the grey cursor keys such as 0x9700, and newer Ctrl
    // forms such as Ctrl with grey Up, 0x8DE0.
    if (s > kLastStandardScan) return std::nullopt;
    // Alt-Esc, 0x01F0, and keypad 5 without Num Lock, 0x4CF0, are skipped. A scan byte of 0 means
    // a character typed on the Alt keypad, so there F0h is the character 240 itself and must be
    // let through.
    if (s != 0 && a == kExtendedOnly) return std::nullopt;
    // Makes a grey cursor key look like its keypad twin: grey Home 0x47E0 becomes 0x4700. With
    // scan byte 0, E0h is the character 224 and is kept.
    if (s != 0 && a == kGrey) a = 0;
    return make(s, a);
}

// Every stored keystroke has a result here, so nothing is skipped. The E0h marks are left in
// place, which lets a program tell grey Home, 0x47E0, from keypad Home, 0x4700.
std::uint16_t for_extended(std::uint16_t k) {
    // Only the F0h mark is hidden: Alt-Esc, 0x01F0, is returned as 0x0100. The scan test keeps the
    // typed character 240, 0x00F0, whole.
    if (scan(k) != 0 && ascii(k) == kExtendedOnly) return make(scan(k), 0);
    return k;
}

}  // namespace keystroke

}  // namespace pc
