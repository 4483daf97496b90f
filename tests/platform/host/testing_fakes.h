/*
 * Stands in for the two things a host talks to, so that a test can drive it without a real
 * machine. The host asks FakeDisplay for frames and for the time of the next change, and hands its
 * input to RecordingSink. Tests set the display's public fields beforehand and afterwards read the
 * render count and the recorded events.
 */
#pragma once
// A display with a settable text screen and an input sink that records what it gets.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/host.h"

namespace host::testing {

class FakeDisplay final : public Display {
public:
    FakeDisplay() {
        // Blank cells hold a space, not zero, because char_at returns 0 for a position off the
        // screen.
        for (auto& row : cells_) row.fill(' ');
    }
    // Counts the call even when nothing is drawn. It fills the frame only when its size differs
    // from the display's, so a second call with the same frame returns false until a test changes
    // width or height.
    bool render(Frame& out, Micros) override {
        ++renders;
        if (out.width == width && out.height == height) return false;
        out.width = width;
        out.height = height;
        out.cell_width = cell_width;
        out.cell_height = cell_height;
        out.pixels.assign(std::size_t(width) * std::size_t(height), 0xFF000000u);
        out.changed_top = 0;
        out.changed_bottom = height;
        return true;
    }
    std::optional<Micros> next_change(Micros now) const override {
        // A moment already reached is no longer reported: with due at 20 ms, asking at 20 ms gives
        // nothing, so a waiting host is not woken for it again.
        if (due && *due > now) return due;
        return std::nullopt;
    }
    std::uint8_t char_at(int row, int col) const override {
        // Rows and columns count from 1, so row 25, column 80 is the last cell, stored at
        // [24][79].
        if (row < 1 || row > 25 || col < 1 || col > 80) return 0;
        return cells_[std::size_t(row - 1)][std::size_t(col - 1)];
    }
    int text_rows() const override { return 25; }
    int text_cols() const override { return 80; }
    std::string dump_screen() const override { return "screen\n"; }
    std::string dump_palette() const override { return "palette\n"; }
    std::string dump_font() const override { return "font\n"; }

    // Positions count from 1 here too, and the text does not wrap: the caller keeps the row within
    // 1 to 25 and the end of the text within column 80.
    void write(int row, int col, std::string_view codes) {
        for (char c : codes) cells_[std::size_t(row - 1)][std::size_t(col++ - 1)] = static_cast<std::uint8_t>(c);
    }

    int width = 720, height = 400, cell_width = 9, cell_height = 16;
    int renders = 0;
    std::optional<Micros> due;  // when the picture changes by itself

private:
    std::array<std::array<std::uint8_t, 80>, 25> cells_{};
};

class RecordingSink final : public InputSink {
public:
    struct Mouse {
        // A release is recorded as press too, with down false. The position is set only for
        // motion, the button only for press.
        enum Kind { motion, press } kind;
        int x = 0, y = 0;  // motion
        MouseButton button = MouseButton::left;
        bool down = false;
    };
    void key(const KeyEvent& e) override { keys.push_back(e); }
    void mouse_motion(int x, int y) override { mouse.push_back({Mouse::motion, x, y}); }
    void mouse_button(MouseButton b, bool down) override { mouse.push_back({Mouse::press, 0, 0, b, down}); }
    void ctrl_break() override { ++breaks; }
    void close_request() override { ++closes; }

    std::vector<KeyEvent> keys;
    std::vector<Mouse> mouse;
    int breaks = 0, closes = 0;
};

}  // namespace host::testing
