// PCDEMO: shows what the emulated display does before the real programs run on it: all 256
// characters, the 16 x 16 colour attributes and a frame of box characters, written straight into
// text memory. Ends on a key, a mouse click or a close request.

#include <chrono>
#include <cstdint>
#include <string_view>

#include "platform/boot/boot.h"
#include "platform/pc/bda.h"
#include "platform/pc/regs.h"

namespace {

class Screen {
public:
    explicit Screen(pc::Machine& m)
        : m_(m), seg_(m.config().adapter == pc::AdapterKind::mda ? std::uint16_t(0xB000) : std::uint16_t(0xB800)) {}

    void put(int row, int col, std::uint8_t ch, std::uint8_t attr) {
        const auto off = std::uint16_t(((row - 1) * kCols + (col - 1)) * 2);
        m_.mem().write8({seg_, off}, ch);
        m_.mem().write8({seg_, std::uint16_t(off + 1)}, attr);
    }
    void text(int row, int col, std::string_view s, std::uint8_t attr) {
        for (char c : s) put(row, col++, static_cast<std::uint8_t>(c), attr);
    }
    void fill(int row, std::uint8_t attr) {
        for (int c = 1; c <= kCols; ++c) put(row, c, ' ', attr);
    }
    static constexpr int kCols = 80, kRows = 25;

private:
    pc::Machine& m_;
    std::uint16_t seg_;
};

constexpr char kHex[] = "0123456789ABCDEF";

void draw(pc::Machine& m) {
    Screen s(m);
    for (int r = 1; r <= Screen::kRows; ++r) s.fill(r, 0x07);
    s.fill(1, 0x1F);
    s.text(1, 3, "PCDEMO - the emulated display: 256 characters and 256 attributes", 0x1F);
    // Characters: row = high digit, column = low digit.
    s.text(3, 3, "Characters", 0x0F);
    for (int hi = 0; hi < 16; ++hi) {
        s.put(5 + hi, 3, std::uint8_t(kHex[hi]), 0x0E);
        for (int lo = 0; lo < 16; ++lo) {
            if (hi == 0) s.put(4, 6 + lo * 2, std::uint8_t(kHex[lo]), 0x0E);
            s.put(5 + hi, 6 + lo * 2, std::uint8_t(hi * 16 + lo), 0x07);
        }
    }
    // Attributes: row = background (8-F blink), column = foreground.
    s.text(3, 42, "Attributes", 0x0F);
    for (int bg = 0; bg < 16; ++bg) {
        s.put(5 + bg, 42, std::uint8_t(kHex[bg]), 0x0E);
        for (int fg = 0; fg < 16; ++fg) {
            if (bg == 0) s.put(4, 45 + fg * 2, std::uint8_t(kHex[fg]), 0x0E);
            s.put(5 + bg, 45 + fg * 2, 'A', std::uint8_t(bg * 16 + fg));
            s.put(5 + bg, 46 + fg * 2, 0xB1, std::uint8_t(bg * 16 + fg));
        }
    }
    // A double frame with the ninth-column characters C0h-DFh joining up.
    s.put(22, 3, 0xC9, 0x0B);
    for (int c = 4; c < 78; ++c) s.put(22, c, 0xCD, 0x0B);
    s.put(22, 78, 0xBB, 0x0B);
    s.put(23, 3, 0xBA, 0x0B);
    s.text(23, 5, "Press a key, click, or close the window to end.", 0x0A);
    s.put(23, 78, 0xBA, 0x0B);
    s.put(24, 3, 0xC8, 0x0B);
    for (int c = 4; c < 78; ++c) s.put(24, c, 0xCD, 0x0B);
    s.put(24, 78, 0xBC, 0x0B);
}

bool key_waiting(pc::Machine& m) {
    return m.mem().read16(pc::bda::at(pc::bda::kKbdHead)) != m.mem().read16(pc::bda::at(pc::bda::kKbdTail));
}

int pcdemo(pc::Machine& m) {
    draw(m);
    pc::Regs r;
    r.ax.x = 0x0000;  // mouse reset; with a driver, show its pointer
    m.interrupt(0x33, r);
    const bool mouse = r.ax.x == 0xFFFF;
    if (mouse) {
        r.ax.x = 0x0001;
        m.interrupt(0x33, r);
    }
    while (!m.close_requested() && !key_waiting(m)) {
        m.poll(std::chrono::milliseconds(50));
        if (mouse) {
            r.ax.x = 0x0005;  // presses of the left button since the last call
            r.bx.x = 0;
            m.interrupt(0x33, r);
            if (r.bx.x > 0) break;
        }
    }
    // Take the key, as INT 16h would.
    m.mem().write16(pc::bda::at(pc::bda::kKbdHead), m.mem().read16(pc::bda::at(pc::bda::kKbdTail)));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    return boot::run(argc, argv, "PCDEMO", [](pc::Machine& m, std::string_view) { return pcdemo(m); });
}
