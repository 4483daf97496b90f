#pragma once
// A machine on the virtual clock with one run time, and helpers to put keystrokes into the BIOS
// buffer and read the screen back.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/pc/bda.h"
#include "platform/pc/machine.h"
#include "platform/rt/runtime.h"

namespace rt::test {

inline pc::Config virtual_config() {
    pc::Config c;
    c.clock = pc::ClockMode::virtual_;
    c.mouse = false;
    return c;
}

// A window definition without items; the tests add theirs.
inline ScreenDef window_def(int rows, int cols, std::optional<int> row, std::optional<int> col,
                            std::uint8_t colour = 0x07, bool cleared = false) {
    ScreenDef d;
    d.rows = rows;
    d.cols = cols;
    d.row = row;
    d.col = col;
    d.colour = colour;
    d.cleared = cleared;
    return d;
}

class RtTest : public ::testing::Test {
public:
    RtTest() : m(virtual_config()), rt(std::make_unique<Runtime>(m, ProgramContext{})) {}

    // Appends a keystroke word (scan << 8 | ascii) at the buffer's tail, as the BIOS would.
    void push(std::uint16_t keystroke) {
        auto& mem = m.mem();
        const std::uint16_t tail = mem.read16(pc::bda::at(pc::bda::kKbdTail));
        mem.write16(pc::bda::at(tail), keystroke);
        std::uint16_t next = std::uint16_t(tail + 2);
        if (next >= pc::bda::kKbdBufferEnd) next = pc::bda::kKbdBuffer;
        mem.write16(pc::bda::at(pc::bda::kKbdTail), next);
    }
    void push_char(char c) { push(std::uint8_t(c)); }
    void set_shift(std::uint8_t flags) { m.mem().write8(pc::bda::at(pc::bda::kShiftFlags), flags); }
    bool buffer_empty() const {
        return m.mem().read16(pc::bda::at(pc::bda::kKbdHead)) == m.mem().read16(pc::bda::at(pc::bda::kKbdTail));
    }

    std::uint8_t ch(int row, int col) const { return std::uint8_t(rt->cell(row, col)); }
    std::uint8_t attr(int row, int col) const { return std::uint8_t(rt->cell(row, col) >> 8); }
    std::string text(int row, int col, int n) const {
        std::string s;
        for (int i = 0; i < n; ++i) s.push_back(char(ch(row, col + i)));
        return s;
    }
    // Fills the whole screen with one character and attribute.
    void fill(std::uint8_t c, std::uint8_t a) {
        for (int r = 1; r <= kScreenRows; ++r)
            for (int col = 1; col <= kScreenCols; ++col) rt->put_cell(r, col, c, a);
    }
    std::vector<std::uint16_t> snapshot() const {
        std::vector<std::uint16_t> s;
        for (int r = 1; r <= kScreenRows; ++r)
            for (int col = 1; col <= kScreenCols; ++col) s.push_back(rt->cell(r, col));
        return s;
    }

    pc::Machine m;
    std::unique_ptr<Runtime> rt;
};

}  // namespace rt::test
