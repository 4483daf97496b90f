// The translation table, built once at compile time from the US keyboard's keystrokes, family by
// family, in the key numbering: printable characters are their own codes, Ctrl keys 512 + the
// character, Alt keys 1024 + the character, F1..F12 2048 + n and Ctrl-, Alt-, Shift-Fn 2560 + n,
// 3072 + n, 3584 + n, the named keys 256-290.

#include "platform/rt/keys_table.h"

#include <algorithm>
#include <array>

namespace rt {

namespace {

constexpr std::uint16_t word(std::uint8_t scan, std::uint8_t ascii) { return std::uint16_t(scan << 8 | ascii); }

// Main-block keys with their unshifted and shifted characters.
struct MainKey {
    std::uint8_t scan;
    char plain, shifted;
};
constexpr MainKey kMainKeys[] = {
    {0x02, '1', '!'}, {0x03, '2', '@'}, {0x04, '3', '#'}, {0x05, '4', '$'}, {0x06, '5', '%'},
    {0x07, '6', '^'}, {0x08, '7', '&'}, {0x09, '8', '*'}, {0x0A, '9', '('}, {0x0B, '0', ')'},
    {0x0C, '-', '_'}, {0x0D, '=', '+'}, {0x10, 'q', 'Q'}, {0x11, 'w', 'W'}, {0x12, 'e', 'E'},
    {0x13, 'r', 'R'}, {0x14, 't', 'T'}, {0x15, 'y', 'Y'}, {0x16, 'u', 'U'}, {0x17, 'i', 'I'},
    {0x18, 'o', 'O'}, {0x19, 'p', 'P'}, {0x1A, '[', '{'}, {0x1B, ']', '}'}, {0x1E, 'a', 'A'},
    {0x1F, 's', 'S'}, {0x20, 'd', 'D'}, {0x21, 'f', 'F'}, {0x22, 'g', 'G'}, {0x23, 'h', 'H'},
    {0x24, 'j', 'J'}, {0x25, 'k', 'K'}, {0x26, 'l', 'L'}, {0x27, ';', ':'}, {0x28, '\'', '"'},
    {0x29, '`', '~'}, {0x2B, '\\', '|'}, {0x2C, 'z', 'Z'}, {0x2D, 'x', 'X'}, {0x2E, 'c', 'C'},
    {0x2F, 'v', 'V'}, {0x30, 'b', 'B'}, {0x31, 'n', 'N'}, {0x32, 'm', 'M'}, {0x33, ',', '<'},
    {0x34, '.', '>'}, {0x35, '/', '?'},
};

// Keystrokes with a fixed code: named keys, the keypad, Ctrl and Alt specials, and the keystrokes of
// the extended keyboard that have no code (0: dropped).
constexpr KeyPair kFixed[] = {
    {word(0x39, ' '), 32},
    // Keypad with Num Lock, and the grey keypad slash.
    {word(0x47, '7'), '7'}, {word(0x48, '8'), '8'}, {word(0x49, '9'), '9'}, {word(0x4B, '4'), '4'},
    {word(0x4C, '5'), '5'}, {word(0x4D, '6'), '6'}, {word(0x4F, '1'), '1'}, {word(0x50, '2'), '2'},
    {word(0x51, '3'), '3'}, {word(0x52, '0'), '0'}, {word(0x53, '.'), '.'}, {word(0xE0, '/'), '/'},
    // Named keys.
    {word(0x01, 0x1B), 256}, {word(0x1C, 0x0D), 257}, {word(0xE0, 0x0D), 257}, {word(0x0E, 0x08), 258},
    {word(0x0F, 0x09), 259}, {word(0x37, '*'), 260}, {word(0x4A, '-'), 264}, {word(0x4E, '+'), 267},
    {word(0x0F, 0x00), 276},
    {word(0x47, 0), 261}, {word(0x48, 0), 262}, {word(0x49, 0), 263}, {word(0x4B, 0), 265},
    {word(0x4D, 0), 266}, {word(0x4F, 0), 268}, {word(0x50, 0), 269}, {word(0x51, 0), 270},
    {word(0x52, 0), 271}, {word(0x53, 0), 272},
    {word(0x47, 0xE0), 261}, {word(0x48, 0xE0), 262}, {word(0x49, 0xE0), 263}, {word(0x4B, 0xE0), 265},
    {word(0x4D, 0xE0), 266}, {word(0x4F, 0xE0), 268}, {word(0x50, 0xE0), 269}, {word(0x51, 0xE0), 270},
    {word(0x52, 0xE0), 271}, {word(0x53, 0xE0), 272},
    {word(0x1C, 0x0A), 280}, {word(0xE0, 0x0A), 280}, {word(0x0E, 0x7F), 281}, {word(0x72, 0), 282},
    {word(0x77, 0), 283}, {word(0x84, 0), 284}, {word(0x73, 0), 285}, {word(0x74, 0), 286},
    {word(0x75, 0), 287}, {word(0x76, 0), 288},
    {word(0x77, 0xE0), 283}, {word(0x84, 0xE0), 284}, {word(0x73, 0xE0), 285}, {word(0x74, 0xE0), 286},
    {word(0x75, 0xE0), 287}, {word(0x76, 0xE0), 288},
    // Ctrl specials.
    {word(0x1A, 0x1B), 603}, {word(0x2B, 0x1C), 604}, {word(0x1B, 0x1D), 605}, {word(0x03, 0x00), 562},
    {word(0x07, 0x1E), 566}, {word(0x0C, 0x1F), 557},
    // Alt specials.
    {word(0x82, 0), 1069}, {word(0x83, 0), 1085}, {word(0x81, 0), 1072},
    // No code.
    {word(0x01, 0), 0}, {word(0x0E, 0), 0}, {word(0x1C, 0), 0}, {word(0xA5, 0), 0},
    {word(0x94, 0), 0}, {word(0x1A, 0), 0}, {word(0x1B, 0), 0}, {word(0x27, 0), 0}, {word(0x28, 0), 0},
    {word(0x29, 0), 0}, {word(0x2B, 0), 0}, {word(0x33, 0), 0}, {word(0x34, 0), 0}, {word(0x35, 0), 0},
    {word(0x37, 0), 0}, {word(0x4A, 0), 0}, {word(0x4E, 0), 0}, {word(0xA6, 0), 0}, {word(0xA4, 0), 0},
    {word(0x8D, 0), 0}, {word(0x8D, 0xE0), 0}, {word(0x91, 0), 0}, {word(0x91, 0xE0), 0},
    {word(0x92, 0), 0}, {word(0x92, 0xE0), 0}, {word(0x93, 0), 0}, {word(0x93, 0xE0), 0},
    {word(0x8E, 0), 0}, {word(0x8F, 0), 0}, {word(0x90, 0), 0}, {word(0x95, 0), 0}, {word(0x96, 0), 0},
    {word(0x4C, 0), 0}, {word(0x97, 0), 0}, {word(0x98, 0), 0}, {word(0x99, 0), 0}, {word(0x9B, 0), 0},
    {word(0x9D, 0), 0}, {word(0x9F, 0), 0}, {word(0xA0, 0), 0}, {word(0xA1, 0), 0}, {word(0xA2, 0), 0},
    {word(0xA3, 0), 0},
};

constexpr std::size_t kTableSize = std::size(kMainKeys) * 2 + std::size(kFixed) + 26 + 26 + 9 + 48;

constexpr std::array<KeyPair, kTableSize> build() {
    std::array<KeyPair, kTableSize> t{};
    std::size_t n = 0;
    for (const auto& k : kMainKeys) {
        t[n++] = {word(k.scan, std::uint8_t(k.plain)), std::int16_t(k.plain)};
        t[n++] = {word(k.scan, std::uint8_t(k.shifted)), std::int16_t(k.shifted)};
    }
    for (const auto& p : kFixed) t[n++] = p;
    for (const auto& k : kMainKeys) {
        if (k.shifted < 'A' || k.shifted > 'Z') continue;
        // Ctrl-letter: ASCII 01h-1Ah with the letter's scan; Alt-letter: ASCII 0.
        t[n++] = {word(k.scan, std::uint8_t(k.shifted - 'A' + 1)), std::int16_t(512 + k.shifted)};
        t[n++] = {word(k.scan, 0), std::int16_t(1024 + k.shifted)};
    }
    // Alt-1..Alt-9: scans 78h-80h.
    for (int d = 1; d <= 9; ++d) t[n++] = {word(std::uint8_t(0x77 + d), 0), std::int16_t(1024 + '0' + d)};
    // F1..F10 in the four shift states, then F11 and F12.
    constexpr std::uint8_t base[4] = {0x3B, 0x5E, 0x68, 0x54};  // plain, Ctrl, Alt, Shift
    constexpr std::uint8_t high[4] = {0x85, 0x89, 0x8B, 0x87};
    constexpr int family[4] = {2048, 2560, 3072, 3584};
    for (int s = 0; s < 4; ++s) {
        for (int f = 1; f <= 10; ++f) t[n++] = {word(std::uint8_t(base[s] + f - 1), 0), std::int16_t(family[s] + f)};
        for (int f = 11; f <= 12; ++f) t[n++] = {word(std::uint8_t(high[s] + f - 11), 0), std::int16_t(family[s] + f)};
    }
    if (n != kTableSize) throw "key table size";
    return t;
}

constexpr auto kTable = build();

}  // namespace

std::span<const KeyPair> key_table() { return kTable; }

int key_table_lookup(std::uint16_t keystroke) {
    const auto it = std::find_if(kTable.begin(), kTable.end(), [&](const KeyPair& p) { return p.keystroke == keystroke; });
    return it == kTable.end() ? -1 : it->code;
}

}  // namespace rt
