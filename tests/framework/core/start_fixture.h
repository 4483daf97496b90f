#pragma once
// What start-up, a run and a program end do to the machine, seen from the outside: every colour
// register request (INT 10h 1010h), every character-generator load named by the font it came
// from, the ROM-font loads and every mouse-driver request, in one ordered log; and a host that
// answers the run time's stop box with the keys it is given.

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/video/font_set.h"
#include "platform/host/host.h"
#include "platform/pc/machine.h"
#include "platform/pc/video/adapter.h"
#include "platform/rt/runtime.h"

namespace fw::test {

struct DacRequest {
    int reg, red, green, blue;
    friend bool operator==(const DacRequest&, const DacRequest&) = default;
};
inline std::ostream& operator<<(std::ostream& os, const DacRequest& d) {
    return os << "reg " << d.reg << " = " << d.red << "/" << d.green << "/" << d.blue;
}

class BiosWatch {
public:
    explicit BiosWatch(pc::Machine& m) : m_(m) {
        prev10_ = m_.set_handler(0x10, [this](pc::Regs& r) {
            video(r);
            if (prev10_) prev10_(r);
        });
        prev33_ = m_.set_handler(0x33, [this](pc::Regs& r) {
            mouse.push_back(r.ax.x);
            log.push_back("mouse " + std::to_string(r.ax.x));
            if (prev33_) prev33_(r);
        });
    }
    ~BiosWatch() {
        m_.set_handler(0x10, prev10_);
        m_.set_handler(0x33, prev33_);
    }
    BiosWatch(const BiosWatch&) = delete;
    BiosWatch& operator=(const BiosWatch&) = delete;

    // Fonts in load order. A font loads its runs in ascending order, so a run that starts no
    // higher than the one before begins the next font; the font is the one that every run of the
    // group matches (some runs are the same in several fonts).
    std::vector<int> fonts() const {
        std::vector<int> out;
        unsigned group = 0;
        int last_first = 256;
        auto close = [&] {
            if (group == 0) return;
            int f = 0;
            for (std::size_t i = 0; i < fw::FONT_SET.size(); ++i)
                if (group & (1u << i)) {
                    f = fw::FONT_SET[i].number;
                    break;
                }
            out.push_back(f);
        };
        for (const auto& [first, matches] : font_runs) {
            if (first <= last_first) {
                close();
                group = ~0u;
            }
            group &= matches;
            last_first = first;
        }
        close();
        return out;
    }
    void clear() {
        dac.clear();
        font_runs.clear();
        mouse.clear();
        log.clear();
        rom_font_loads = 0;
        pointer_glyph_loads = 0;
    }

    std::vector<DacRequest> dac;
    // Each glyph load: its first character and the fonts (bits by FONT_SET index) it matches.
    std::vector<std::pair<int, unsigned>> font_runs;
    std::vector<std::uint16_t> mouse;
    std::vector<std::string> log;
    int rom_font_loads = 0;
    int pointer_glyph_loads = 0;
    static constexpr int kPointerGlyph = 145;
    // Called at the first colour-register request for colour 0 (the start of a palette).
    std::function<void()> on_palette;

private:
    void video(const pc::Regs& r) {
        if (r.ax.x == 0x1010) {
            dac.push_back({r.bx.x, r.dx.h(), r.cx.h(), r.cx.l()});
            if (r.bx.x == 0 && on_palette) on_palette();
        } else if (r.ax.x == 0x1100 && r.cx.x == 1 && r.dx.x == kPointerGlyph) {
            ++pointer_glyph_loads;  // the mouse text cursor
        } else if (r.ax.x == 0x1100) {
            font_runs.push_back({r.dx.x, fonts_of(r)});
            log.push_back("glyphs " + std::to_string(r.dx.x));
        } else if (r.ax.x == 0x1101 || r.ax.x == 0x1104) {
            ++rom_font_loads;
            log.push_back("rom font");
        }
    }
    // The fonts whose glyphs from the request's first character are what the request loads.
    unsigned fonts_of(const pc::Regs& r) const {
        const int height = r.bx.h();
        std::vector<std::uint8_t> loaded(static_cast<std::size_t>(height) * r.cx.x);
        m_.mem().read_block(pc::FarPtr{r.es, r.bp}, loaded);
        unsigned matches = 0;
        for (std::size_t f = 0; f < fw::FONT_SET.size(); ++f) {
            bool same = true;
            for (int i = 0; i < r.cx.x && same; ++i) {
                const auto g = fw::font_glyph(fw::FONT_SET[f], r.dx.x + i, height);
                same = g && std::equal(g->begin(), g->end(), loaded.begin() + std::ptrdiff_t(i * height));
            }
            if (same) matches |= 1u << f;
        }
        return matches;
    }

    pc::Machine& m_;
    pc::Machine::Handler prev10_, prev33_;
};

// Presses keys while the program waits: each answer waits for a text on the screen.
class AnswerHost final : public host::Host {
public:
    struct Answer {
        std::string text;  // shown anywhere on the screen
        host::Scan key;
        bool ctrl_break = false;
    };
    void watch(pc::Machine* m) { m_ = m; }
    void answer(std::string text, host::Scan key) { answers_.push_back({std::move(text), key, false}); }
    void ctrl_break_at(std::string text) { answers_.push_back({std::move(text), host::Scan::esc, true}); }
    std::vector<std::string> seen;  // the texts answered, in order
    bool saw_graphics = false;      // a graphics mode showed at a poll

    void poll(host::Micros, host::Micros) override {
        if (++polls_ > 200000 && m_) m_->request_close();  // a wait that nobody answers ends
        if (m_ && m_->adapter().graphics()) saw_graphics = true;
        if (!m_ || answers_.empty() || !sink_) return;
        if (!screen_has(answers_.front().text)) return;
        const Answer a = answers_.front();
        answers_.pop_front();
        seen.push_back(a.text);
        if (a.ctrl_break) {
            sink_->ctrl_break();
        } else {
            sink_->key({a.key, true, {}});
            sink_->key({a.key, false, {}});
        }
    }

private:
    bool screen_has(const std::string& text) const {
        if (m_->adapter().graphics()) return false;
        const std::uint16_t seg = m_->adapter().text_segment();
        std::string all;
        for (int i = 0; i < 80 * 25; ++i) all.push_back(char(m_->mem().read8(pc::FarPtr{seg, std::uint16_t(i * 2)})));
        return all.find(text) != std::string::npos;
    }
    pc::Machine* m_ = nullptr;
    std::deque<Answer> answers_;
    long polls_ = 0;
};

// The cell at (row, col) from 1: character and attribute.
inline std::uint16_t cell(pc::Machine& m, int row, int col) {
    const std::uint16_t seg = m.adapter().text_segment();
    return m.mem().read16(pc::FarPtr{seg, std::uint16_t(((row - 1) * 80 + (col - 1)) * 2)});
}

// Every cell of the screen holds `word` (character | attribute << 8).
inline bool screen_is(pc::Machine& m, std::uint16_t word) {
    for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c)
            if (cell(m, r, c) != word) return false;
    return true;
}

}  // namespace fw::test
