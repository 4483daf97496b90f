#pragma once
// Scales a frame onto a rectangle of the window, "sharp bilinear": the frame blown up by the whole
// multiple at or above the target, then reduced to the target with linear filtering. Every frame
// pixel stays a solid block with at most one mixed window row or column at each of its edges; at
// whole multiples that is plain pixel doubling, and at 4:3 from 720x400 text stays crisp without
// uneven rows.

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/host/host.h"

namespace host {

class Scaler {
public:
    void configure(int src_w, int src_h, int dst_w, int dst_h);
    int src_width() const { return src_w_; }
    int src_height() const { return src_h_; }
    int dst_width() const { return int(xs_.size()); }
    int dst_height() const { return int(ys_.size()); }

    // Columns [x0, x1) of destination row `y` of `src` into `out` (x1 - x0 pixels). Rows drawn
    // one after the other reuse the frame rows they share, until forget().
    void row(const Frame& src, int y, std::uint32_t* out, int x0, int x1);
    void row(const Frame& src, int y, std::uint32_t* out) { row(src, y, out, 0, dst_width()); }
    // The frame's pixels have changed: scaled rows kept from before are stale.
    void forget();
    // The destination columns that read frame columns [x0, x1).
    std::pair<int, int> columns_reading(int x0, int x1) const;
    // Whether destination row `y` reads a source row marked in `changed`.
    bool reads_changed(int y, const std::vector<bool>& changed) const;
    // The source rows destination row `y` reads (the same twice when it reads one).
    std::pair<int, int> rows_read(int y) const;

private:
    // Source pixel and the weight (0-256) of the one after it.
    struct Tap {
        int i = 0;
        std::uint32_t w = 0;
    };
    static std::vector<Tap> taps(int src, int dst);
    // Frame row `i` scaled across, from the cache when it was the last or the one before.
    const std::uint32_t* across(const Frame& src, int i, int x0, int x1);

    struct Across {
        int row = -1, x0 = 0, x1 = 0;
        std::vector<std::uint32_t> line;
    };

    int src_w_ = 0, src_h_ = 0;
    std::vector<Tap> xs_, ys_;
    Across cache_[2];
    int next_slot_ = 0;
};

}  // namespace host
