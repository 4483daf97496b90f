/*
 * Turns drawing requests in logical units into pixels of the adapter's current graphics mode. A
 * routine checks the screen, maps its coordinates through column and row, writes through a
 * Surface, marks the adapter dirty and pays for the work with spend. The pen position links
 * DRAWVEC and DRAWLINE, and the text position links successive SAYSTRING calls; both are kept up
 * even when nothing can be shown. SETHIRES resets both and reloads the typeface.
 */
#include "platform/gfx/kit.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/gfx/dos_file.h"
#include "platform/gfx/pcx.h"
#include "platform/gfx/screen_colours.h"
#include "platform/pc/video/adapter.h"

namespace gfx {

namespace {

constexpr std::uint8_t kVideoBios = 0x10;
constexpr std::uint8_t kModeVga = 0x12, kModeEga = 0x10, kModeText = 0x03;
constexpr int kPenReach = 1 << 20;  // units; far enough that nothing it draws can show

// Fill patterns by number (the low six bits of BOXFILL's pattern); numbers past the table fill solid.
constexpr Pattern kPatterns[] = {
    kSolid,
    {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55},  // 1 half tone
    {0x88, 0x22, 0x88, 0x22, 0x88, 0x22, 0x88, 0x22},  // 2 quarter tone
    {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00},  // 3 sparse dots
    {0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00},  // 4 horizontal lines
    {0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88},  // 5 vertical lines
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // 6 rising diagonals
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // 7 falling diagonals
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},  // 8 grid
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // 9 diagonal cross
};

// Line styles by number; numbers past the table draw solid.
constexpr std::uint16_t kStyles[] = {0xFFFF, 0xCCCC, 0xFFF0, 0xFF18};

// Masking drops the frame flag and makes negative numbers harmless to the index: 65 selects
// pattern 1, and -1 becomes 63, which is past the table and so solid.
const Pattern& pattern_of(int n) {
    const auto i = std::size_t(n & 63);
    return i < std::size(kPatterns) ? kPatterns[i] : kSolid;
}
std::uint16_t style_of(int n) { return n >= 0 && std::size_t(n) < std::size(kStyles) ? kStyles[n] : kStyles[0]; }
std::uint8_t colour_of(int c) { return std::uint8_t(c & 15); }

// Plain division rounds towards zero, which would pull points just off the left or lower edge onto
// the screen. With x = -1 on a 640-pixel screen, -640 / 1350 gives 0, and the correction makes it
// -1.
int floor_div(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return int(q);
}

void video(pc::Machine& m, pc::Regs& r) { m.interrupt(kVideoBios, r); }

}  // namespace

Kit::Kit(pc::Machine& m, KitOptions options) : m_(m), options_(options) {}

bool Kit::drivable() const {
    const auto k = m_.adapter().kind();
    return k == pc::AdapterKind::vga || k == pc::AdapterKind::ega;
}

bool Kit::on_screen() const {
    const auto& a = m_.adapter();
    return drivable() && a.graphics() && (a.mode() == kModeVga || a.mode() == kModeEga);
}

// A view of the adapter's own pixels: writes take effect without copying back. Each routine asks
// for it afresh, since the size depends on the mode.
Surface Kit::surface() {
    auto& a = m_.adapter();
    return {a.gfx_width(), a.gfx_height(), a.gfx_pixels()};
}

int Kit::column(int x) const { return floor_div(std::int64_t(x) * m_.adapter().gfx_width(), kUnitsWide); }

// Flips the axis, as pixel rows count downwards. With 480 rows, y = 0 gives row 479 and y = 1011
// gives row 0.
int Kit::row(int y) const {
    const int h = m_.adapter().gfx_height();
    return h - 1 - floor_div(std::int64_t(y) * h, kUnitsHigh);
}

// Negative sizes extend the box left or down: x = 100, w = -20 becomes x = 80, w = 20. The result
// excludes x1 and y1, so the last unit covered is mapped and 1 added. Any box at least one unit
// wide and high therefore covers at least one pixel, and neighbouring boxes may share an edge
// pixel.
PixelRect Kit::box_pixels(int x, int y, int w, int h) const {
    if (w < 0) x += w, w = -w;
    if (h < 0) y += h, h = -h;
    if (w == 0 || h == 0) return {};
    return {column(x), row(y + h - 1), column(x + w - 1) + 1, row(y) + 1};
}

// Fractions of a millisecond stay in owed_us_ for later calls. With the default options, clearing
// 640x480 costs 768000 + 25 microseconds: 768 ms are slept and 25 carried over. Forty calls
// without pixels add up to one millisecond.
void Kit::spend(std::size_t pixels) {
    owed_us_ += double(pixels) * 1e6 / options_.pixels_per_second + double(options_.per_call.count());
    if (owed_us_ < 1000) return;
    const auto whole = pc::Micros(std::int64_t(owed_us_ / 1000) * 1000);
    owed_us_ -= double(whole.count());
    m_.sleep(whole);
}

void Kit::SETHIRES(std::int16_t mode) {
    pen_x_ = kCentreX;
    pen_y_ = kCentreY;
    text_y_ = kUnitsHigh;
    if (!drivable()) return spend(0);
    const bool vga = m_.adapter().kind() == pc::AdapterKind::vga;
    pc::Regs r;
    r.ax.x = vga && mode != 1 ? kModeVga : kModeEga;
    video(m_, r);
    // Comes after the mode switch and replaces the sets held before.
    face_.load(m_);
    spend(0);
}

void Kit::SETTEXT() {
    if (!drivable()) return spend(0);
    pc::Regs r;
    r.ax.x = kModeText;
    video(m_, r);
    spend(0);
}

void Kit::CLRSCREEN() {
    if (!on_screen()) return spend(0);
    auto s = surface();
    std::fill(s.pixels.begin(), s.pixels.end(), std::uint8_t(0));
    m_.adapter().mark_dirty();
    spend(s.pixels.size());
}

// Changes at most the first 16 colours; a shorter list leaves the remaining ones as they are.
void Kit::set_colours(const std::vector<Rgb>& colours) {
    const bool vga = m_.adapter().has_dac();
    for (std::size_t i = 0; i < std::min<std::size_t>(colours.size(), 16); ++i) {
        const Rgb c = colours[i];
        pc::Regs r;
        if (vga) {
            // The DAC entry that colour i shows, through its palette register.
            r.ax.x = 0x1007;
            r.bx.set_l(std::uint8_t(i));
            video(m_, r);
            const std::uint8_t entry = r.bx.h();
            r = {};
            r.ax.x = 0x1010;
            r.bx.x = entry;
            // The DAC takes six bits per component, so 255 becomes 63.
            r.dx.set_h(std::uint8_t(c.r >> 2));
            r.cx.set_h(std::uint8_t(c.g >> 2));
            r.cx.set_l(std::uint8_t(c.b >> 2));
        } else {
            r.ax.x = 0x1000;
            r.bx.set_l(std::uint8_t(i));
            r.bx.set_h(ega_colour(c));
        }
        video(m_, r);
    }
}

// The file is read, checked and decoded completely before the palette or a pixel is touched, so
// each failure leaves the picture on the screen as it was. Failures still cost one call, and
// last_error_ starts with the file name.
PictureResult Kit::PICREAD(std::int16_t x, std::int16_t y, std::int16_t palette, std::string_view file) {
    last_error_.clear();
    const std::string name(file);
    if (!on_screen()) {
        last_error_ = name + ": no graphics screen";
        spend(0);
        return PictureResult::no_screen;
    }
    // One byte past the limit tells a file that is too large from one that just fits.
    const DosRead read = read_dos_file(m_, name, kMaxPictureBytes + 1);
    if (read.bytes && read.bytes->size() > kMaxPictureBytes) {
        last_error_ = name + ": file too large for a picture";
        spend(0);
        return PictureResult::unreadable;
    }
    if (!read.bytes) {
        last_error_ = name + (read.not_found() ? ": file not found" : ": cannot read the file");
        spend(0);
        return read.not_found() ? PictureResult::not_found : PictureResult::unreadable;
    }
    Picture pic;
    if (const PcxError e = decode_pcx(*read.bytes, pic); e != PcxError::none) {
        last_error_ = name + ": " + std::string(describe(e));
        spend(0);
        return PictureResult::damaged;
    }
    const ScreenPicture shown = to_screen_colours(pic);
    // The lower-left corner is given, but pixels run from the top: on 480 rows a picture 350 high
    // at y = 0 has bottom 479 and top 130.
    const int left = column(x), bottom = row(y), top = bottom - shown.height + 1;
    auto s = surface();
    // Clips in picture coordinates: with left = -10, drawing starts at picture column 10. A
    // picture wholly off the screen leaves an empty range, draws nothing and is charged no pixels.
    const int px0 = std::max(0, -left), px1 = std::min(shown.width, s.width - left);
    const int py0 = std::max(0, -top), py1 = std::min(shown.height, s.height - top);
    // The picture is up when the time its pixels take has passed.
    spend(px1 > px0 && py1 > py0 ? std::size_t(px1 - px0) * std::size_t(py1 - py0) : 0);
    if (palette == 0) set_colours(shown.colours);
    for (int py = py0; py < py1; ++py)
        for (int px = px0; px < px1; ++px)
            s.put(left + px, top + py, shown.pixels[std::size_t(py) * std::size_t(shown.width) + std::size_t(px)]);
    m_.adapter().mark_dirty();
    return PictureResult::shown;
}

// Does not check the screen itself; callers must have seen on_screen() hold. The end points scale
// with the mode, the width does not.
void Kit::line_units(int x1, int y1, int x2, int y2, int width, int style, int colour) {
    auto s = surface();
    const std::size_t n = draw_line(s, column(x1), row(y1), column(x2), row(y2), width, style_of(style),
                                    colour_of(colour));
    m_.adapter().mark_dirty();
    spend(n);
}

void Kit::DRAWVEC(std::int16_t length, std::int16_t angle, std::int16_t anchor, std::int16_t width,
                  std::int16_t style, std::int16_t colour) {
    if (anchor == 1) {
        pen_x_ = kCentreX;
        pen_y_ = kCentreY;
    }
    // The remainder keeps the sign of the angle, which the sine and cosine handle: -90 points
    // down. Length 100 at 30 degrees moves the pen by (87, 50). Each end is rounded to whole
    // units, so long chains can gather rounding error.
    const double a = double(angle % 360) * std::numbers::pi / 180;
    // Chained vectors can walk the pen off any screen; it is held within kPenReach of it.
    const int ex = std::clamp(pen_x_ + int(std::lround(length * std::cos(a))), -kPenReach, kPenReach);
    const int ey = std::clamp(pen_y_ + int(std::lround(length * std::sin(a))), -kPenReach, kPenReach);
    if (on_screen()) {
        line_units(pen_x_, pen_y_, ex, ey, width, style, colour);
    } else {
        spend(0);
    }
    // The pen moves even without a graphics screen, so a chain continues from the right place once
    // there is one.
    pen_x_ = ex;
    pen_y_ = ey;
}

void Kit::DRAWLINE(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::int16_t width,
                   std::int16_t style, std::int16_t colour) {
    if (on_screen()) {
        line_units(x1, y1, x2, y2, width, style, colour);
    } else {
        spend(0);
    }
    // A following DRAWVEC with an anchor other than 1 starts here.
    pen_x_ = x2;
    pen_y_ = y2;
}

void Kit::BOXFILL(std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h, std::int16_t pattern,
                  std::int16_t colour) {
    if (!on_screen()) return spend(0);
    auto s = surface();
    const Pattern& p = pattern_of(pattern);
    const std::uint8_t c = colour_of(colour);
    std::size_t n = 0;
    if (pattern & kFrameOnly) {
        // Sizes are made positive first, because the insets below are subtracted from them. A box
        // 100 units wide gets an outer frame edge 88 wide and a hole 76 wide.
        int fx = x, fy = y, fw = w, fh = h;
        if (fw < 0) fx += fw, fw = -fw;
        if (fh < 0) fy += fh, fh = -fh;
        const PixelRect out = box_pixels(fx + kFrameInset, fy + kFrameInset, fw - 2 * kFrameInset, fh - 2 * kFrameInset);
        const int in = kFrameInset + kFrameWidth;
        PixelRect hole = box_pixels(fx + in, fy + in, fw - 2 * in, fh - 2 * in);
        // box_pixels would turn a negative size round into a real box: at width 20 the hole would
        // be -4 wide and come back as 4. Such a box has no hole and is filled up to its outer
        // frame edge.
        if (fw - 2 * in <= 0 || fh - 2 * in <= 0) hole = {};
        if (fw - 2 * kFrameInset > 0 && fh - 2 * kFrameInset > 0) {
            if (hole.empty()) {
                n += fill_rect(s, out, p, c);
            } else {
                // Top and bottom strips take the full width, the side strips only the height of
                // the hole, so no pixel is filled or charged twice.
                n += fill_rect(s, {out.x0, out.y0, out.x1, hole.y0}, p, c);
                n += fill_rect(s, {out.x0, hole.y1, out.x1, out.y1}, p, c);
                n += fill_rect(s, {out.x0, hole.y0, hole.x0, hole.y1}, p, c);
                n += fill_rect(s, {hole.x1, hole.y0, out.x1, hole.y1}, p, c);
            }
        }
    } else {
        n += fill_rect(s, box_pixels(x, y, w, h), p, c);
    }
    m_.adapter().mark_dirty();
    spend(n);
}

void Kit::SAYSTRING(std::int16_t x, std::int16_t y, std::int16_t size, std::int16_t gap, std::int16_t colour,
                    std::string_view text) {
    const int height = std::clamp<int>(size, 1, 40) * kTextUnitsPerSize;
    // After SETHIRES, size 4 with gap 2 and y = 0 puts the lower edge at 1012 - 24 - 4 = 984.
    // Since 0 means the next line, a text cannot be placed at y = 0 itself by asking for it.
    const int bottom = y != 0 ? y : text_y_ - height - gap * kTextGapUnits;
    // Set for explicit positions too, and before the screen check, so the next automatic line
    // follows this one in either case.
    text_y_ = bottom;
    if (!on_screen()) return spend(0);
    if (face_.empty()) face_.load(m_);  // a mode set by other means than SETHIRES
    auto s = surface();
    const int top_row = row(bottom + height - 1), h = row(bottom) - top_row + 1;
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int cx = x + int(i) * kTextAdvance;
        // The width is the distance to the next cell's left edge, not a fixed number: 19 units are
        // slightly over 9 of 640 columns, so cells come out 9 or 10 wide and meet without gaps or
        // drift.
        const int left = column(cx), w = column(cx + kTextAdvance) - left;
        n += face_.draw(s, left, top_row, w, h, std::uint8_t(text[i]), colour_of(colour));
    }
    m_.adapter().mark_dirty();
    spend(n);
}

}  // namespace gfx
