#include "platform/host/scaler.h"

#include <algorithm>
#include <cmath>

namespace host {

namespace {

// a and b mixed, b weighing w of 256 (0 < w < 256); red and blue go in one multiplication.
std::uint32_t mix(std::uint32_t a, std::uint32_t b, std::uint32_t w) {
    const std::uint32_t rb = ((a & 0xFF00FF) * (256 - w) + (b & 0xFF00FF) * w) >> 8;
    const std::uint32_t g = ((a & 0x00FF00) * (256 - w) + (b & 0x00FF00) * w) >> 8;
    return 0xFF000000u | (rb & 0xFF00FF) | (g & 0x00FF00);
}

}  // namespace

// Sharp bilinear: the frame is blown up by the whole multiple at or above the target (as pixel
// blocks), and that is reduced to the target with linear filtering. Each window pixel then mixes two
// frame pixels only where it falls across the edge of two blocks.
std::vector<Scaler::Tap> Scaler::taps(int src, int dst) {
    std::vector<Tap> t(std::size_t(std::max(dst, 0)));
    if (src <= 0 || dst <= 0) return t;
    const int k = std::max(1, (dst + src - 1) / src);
    const double step = double(src) * k / dst;  // blown-up pixels a window pixel spans
    for (int x = 0; x < dst; ++x) {
        // The window pixel's centre among the centres of the blown-up pixels.
        const double u = (x + 0.5) * step - 0.5;
        const int i = int(std::floor(u));
        Tap& tap = t[std::size_t(x)];
        const int a = std::clamp(i < 0 ? 0 : i / k, 0, src - 1), b = (i + 1) / k;
        tap.i = a;
        if (i < 0 || b == a || b >= src) continue;
        tap.w = std::uint32_t(std::lround((u - i) * 256));
        if (tap.w >= 256) {
            tap.i = b;
            tap.w = 0;
        }
    }
    return t;
}

void Scaler::configure(int src_w, int src_h, int dst_w, int dst_h) {
    src_w_ = src_w;
    src_h_ = src_h;
    xs_ = taps(src_w, dst_w);
    ys_ = taps(src_h, dst_h);
    forget();
}

void Scaler::forget() {
    for (auto& c : cache_) c.row = -1;
}

// The line holds columns [x0, x1) of the destination.
const std::uint32_t* Scaler::across(const Frame& src, int i, int x0, int x1) {
    for (auto& c : cache_)
        if (c.row == i && c.x0 == x0 && c.x1 == x1) return c.line.data();
    Across& c = cache_[next_slot_];
    next_slot_ ^= 1;
    c.row = i;
    c.x0 = x0;
    c.x1 = x1;
    c.line.resize(std::size_t(x1 - x0));
    const std::uint32_t* a = src.pixels.data() + std::size_t(i) * std::size_t(src_w_);
    for (int x = x0; x < x1; ++x) {
        const Tap t = xs_[std::size_t(x)];
        c.line[std::size_t(x - x0)] = t.w ? mix(a[t.i], a[t.i + 1], t.w) : a[t.i];
    }
    return c.line.data();
}

void Scaler::row(const Frame& src, int y, std::uint32_t* out, int x0, int x1) {
    const Tap ty = ys_[std::size_t(y)];
    const std::size_t n = std::size_t(x1 - x0);
    const std::uint32_t* a = across(src, ty.i, x0, x1);
    if (ty.w == 0) {
        std::copy(a, a + n, out);
        return;
    }
    const std::uint32_t* b = across(src, ty.i + 1, x0, x1);
    for (std::size_t x = 0; x < n; ++x) out[x] = mix(a[x], b[x], ty.w);
}

std::pair<int, int> Scaler::columns_reading(int x0, int x1) const {
    // Both the first and the last frame column a window column reads grow from left to right.
    auto first = std::partition_point(xs_.begin(), xs_.end(), [&](const Tap& t) { return (t.w ? t.i + 1 : t.i) < x0; });
    auto last = std::partition_point(first, xs_.end(), [&](const Tap& t) { return t.i < x1; });
    return {int(first - xs_.begin()), int(last - xs_.begin())};
}

std::pair<int, int> Scaler::rows_read(int y) const {
    const Tap t = ys_[std::size_t(y)];
    return {t.i, t.w ? t.i + 1 : t.i};
}

bool Scaler::reads_changed(int y, const std::vector<bool>& changed) const {
    const Tap ty = ys_[std::size_t(y)];
    return changed[std::size_t(ty.i)] || (ty.w && changed[std::size_t(ty.i) + 1]);
}

}  // namespace host
