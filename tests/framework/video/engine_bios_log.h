#pragma once
// Test helpers for the font engine: a record of the video BIOS requests a machine receives (with
// the bitmaps of glyph loads), optionally answering the adapter-detection requests as another BIOS
// would, and a count of the mouse driver's text-cursor requests.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/pc/machine.h"

namespace fw::test {

struct VideoRequest {
    std::uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
    std::vector<std::uint8_t> bitmap;  // AX = 1100h: CX glyphs of BH bytes from ES:BP
};

// How the hooked BIOS answers detection: `display_code` answers 1A00h with AL = 1Ah and that code;
// `ega_answers` false leaves the EGA information request (AH = 12h, BL = 10h) unanswered.
struct Detection {
    std::optional<std::uint8_t> display_code;
    bool ega_answers = true;
};

class VideoLog {
public:
    explicit VideoLog(pc::Machine& m, Detection d = {}) : m_(m) {
        prev_ = m_.set_handler(0x10, [this, d](pc::Regs& r) {
            VideoRequest q{r.ax.x, r.bx.x, r.cx.x, r.dx.x, {}};
            if (r.ax.x == 0x1100) {
                q.bitmap.resize(std::size_t(r.cx.x) * r.bx.h());
                m_.mem().read_block(pc::FarPtr{r.es, r.bp}, q.bitmap);
            }
            requests.push_back(std::move(q));
            if (r.ax.x == 0x1A00 && d.display_code) {
                r.ax.set_l(0x1A);
                r.bx.x = *d.display_code;
                return;
            }
            if (r.ax.h() == 0x12 && r.bx.l() == 0x10 && !d.ega_answers) return;
            if (prev_) prev_(r);
        });
    }
    ~VideoLog() { m_.set_handler(0x10, prev_); }
    VideoLog(const VideoLog&) = delete;
    VideoLog& operator=(const VideoLog&) = delete;

    // The character-generator requests (AH = 11h), in order.
    std::vector<VideoRequest> font_requests() const {
        std::vector<VideoRequest> out;
        for (const auto& q : requests)
            if ((q.ax >> 8) == 0x11) out.push_back(q);
        return out;
    }

    std::vector<VideoRequest> requests;

private:
    pc::Machine& m_;
    pc::Machine::Handler prev_;
};

// Counts INT 33h function 0Ah, the text cursor that VTMCURSOR sets once a driver answered.
class CursorLog {
public:
    explicit CursorLog(pc::Machine& m) : m_(m) {
        prev_ = m_.set_handler(0x33, [this](pc::Regs& r) {
            if (r.ax.x == 0x000A) ++calls;
            if (prev_) prev_(r);
        });
    }
    ~CursorLog() { m_.set_handler(0x33, prev_); }
    CursorLog(const CursorLog&) = delete;
    CursorLog& operator=(const CursorLog&) = delete;

    int calls = 0;

private:
    pc::Machine& m_;
    pc::Machine::Handler prev_;
};

}  // namespace fw::test
