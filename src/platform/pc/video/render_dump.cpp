// Text dumps of what the adapter shows, for tests and demonstrations (formats in docs/video.md).

#include <cstdio>

#include "platform/host/cp437.h"
#include "platform/pc/video/render.h"

namespace pc {

namespace {
// Masking to the low byte keeps the output at exactly two digits, so 1234h gives "34" and buf has
// room for them and the terminator.
void append_hex(std::string& s, unsigned v) {
    char buf[4];
    std::snprintf(buf, sizeof buf, "%02X", v & 0xFF);
    s += buf;
}
}  // namespace

// Text modes give two blocks of rows parted by an empty line, first characters and then
// attributes, both read through displayed_cell. A cell word of 1F41h shows as "A" in the first and
// "1F" at the same row and column in the second.
std::string Renderer::dump_screen() const {
    std::string s;
    // Graphics modes return here with one line, before any cell is read.
    if (a_.graphics()) {
        s += "graphics mode ";
        append_hex(s, a_.mode());
        s += "h " + std::to_string(a_.gfx_width()) + "x" + std::to_string(a_.gfx_height()) + "\n";
        return s;
    }
    const int rows = text_rows(), cols = text_cols();
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) host::append_cp437_as_utf8(s, std::uint8_t(displayed_cell(r * cols + c)));
        s += '\n';
    }
    s += '\n';
    for (int r = 0; r < rows; ++r) {
        // The digit pairs run together without blanks, so column c starts at digit 2 * c of its
        // line.
        for (int c = 0; c < cols; ++c) append_hex(s, unsigned(displayed_cell(r * cols + c) >> 8));
        s += '\n';
    }
    return s;
}

std::string Renderer::dump_palette() const {
    std::string s = "palette";
    if (a_.has_char_generator()) {
        for (int i = 0; i < 16; ++i) {
            s += ' ';
            append_hex(s, a_.palette_register(i));
        }
    } else {
        s += " fixed";
    }
    // The leading newline ends the palette line, whichever branch above wrote it.
    s += a_.blink_enabled() ? "\nblink on\n" : "\nblink off\n";
    if (a_.has_dac()) {
        for (int i = 0; i < 256; ++i) {
            const auto d = a_.dac(i);
            s += "dac ";
            append_hex(s, unsigned(i));
            for (auto v : d) {
                s += ' ';
                append_hex(s, v);
            }
            s += '\n';
        }
    }
    return s;
}

std::string Renderer::dump_font() const {
    std::string s;
    const int h = a_.char_height();
    for (int code = 0; code < 256; ++code) {
        s += "glyph ";
        append_hex(s, unsigned(code));
        s += '\n';
        const auto g = a_.glyph(0, code);
        for (int y = 0; y < h; ++y) {
            // Bit 7 is the leftmost pixel, so a row byte of C0h prints as "##......".
            for (int x = 0; x < 8; ++x) s += (g[std::size_t(y)] & (0x80 >> x)) ? '#' : '.';
            s += '\n';
        }
    }
    return s;
}

}  // namespace pc
