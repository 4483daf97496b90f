#pragma once
// The graphics kit: 16-colour drawing for programs of the text-mode run time.
//
// Screen: the adapter's 16-colour graphics mode, 640x480 (mode 12h) on a VGA, 640x350 (mode 10h)
// on an EGA. On any other adapter every routine does nothing.
//
// Coordinates: one logical screen for both modes, kUnitsWide by kUnitsHigh units, x rightwards from
// the left edge, y upwards from the bottom edge; a unit is square on a 4:3 display. Boxes, texts and
// pictures are placed by their lower-left corner. Colours are the screen's colour numbers 0-15 (only
// the low four bits of an argument count). docs/graphics.md has the rest: fill patterns, line
// styles, text sizes and the placement of texts.
//
// Drawing takes time as it did on the hardware: the kit charges the machine clock for the pixels it
// writes and for every call, even one that has nothing to do (KitOptions), so that timed animations
// keep their pace in a window and in virtual time.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/gfx/face.h"
#include "platform/gfx/raster.h"
#include "platform/pc/machine.h"

namespace gfx {

inline constexpr int kUnitsWide = 1350;
inline constexpr int kUnitsHigh = 1012;
inline constexpr int kCentreX = kUnitsWide / 2, kCentreY = kUnitsHigh / 2;
inline constexpr int kTextAdvance = 19;    // units from one character to the next, at every size
inline constexpr int kTextUnitsPerSize = 6;  // character height per step of size
inline constexpr int kTextGapUnits = 2;      // SAYSTRING's gap counts steps of this many units
inline constexpr int kFrameInset = 6;      // pattern flag kFrameOnly: the frame's distance from the edge
inline constexpr int kFrameWidth = 6;
inline constexpr int kFrameOnly = 64;      // added to a fill pattern: fill only the box's frame
inline constexpr std::size_t kMaxPictureBytes = 1u << 20;  // PICREAD refuses larger files

struct KitOptions {
    double pixels_per_second = 400'000;  // how fast pixels reach the screen
    pc::Micros per_call{25};             // what each routine costs besides its pixels
};

enum class PictureResult { shown, no_screen, not_found, unreadable, damaged };

class Kit {
public:
    explicit Kit(pc::Machine& m, KitOptions options = {});

    // Graphics mode: 0 the adapter's best (12h on a VGA, 10h on an EGA), 1 the 640x350 mode.
    void SETHIRES(std::int16_t mode);
    // Back to 80x25 text.
    void SETTEXT();
    // Reads the PCX picture `file` through DOS and shows it with its lower-left corner at (x, y);
    // palette 0 first sets the colours the picture carries, any other value keeps the screen's.
    // A missing, short or damaged file shows nothing.
    PictureResult PICREAD(std::int16_t x, std::int16_t y, std::int16_t palette, std::string_view file);
    // Every pixel to colour 0.
    void CLRSCREEN();
    // A vector `length` units long at `angle` degrees (counter-clockwise from rightwards); anchor 1
    // starts it at the centre of the screen, 0 where the last vector or line ended. It ends there next.
    void DRAWVEC(std::int16_t length, std::int16_t angle, std::int16_t anchor, std::int16_t width,
                 std::int16_t style, std::int16_t colour);
    // The box w by h units from (x, y), through fill pattern `pattern` (plus kFrameOnly: its frame).
    void BOXFILL(std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h, std::int16_t pattern,
                 std::int16_t colour);
    // `text` in characters of `size`, the first cell's lower-left corner at (x, y). y 0 puts the
    // text on the next line under the last one drawn, `gap` steps of kTextGapUnits further down.
    void SAYSTRING(std::int16_t x, std::int16_t y, std::int16_t size, std::int16_t gap, std::int16_t colour,
                   std::string_view text);
    // The line from (x1, y1) to (x2, y2), `width` pixels thick, in line style `style`.
    void DRAWLINE(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::int16_t width,
                  std::int16_t style, std::int16_t colour);

    // The device pixel column and row that hold logical point (x, y) in the current mode.
    int column(int x) const;
    int row(int y) const;
    // Why the last PICREAD showed nothing; empty after one that showed its picture.
    const std::string& last_error() const { return last_error_; }

private:
    bool drivable() const;
    bool on_screen() const;  // drivable and in one of the kit's modes
    Surface surface();
    PixelRect box_pixels(int x, int y, int w, int h) const;
    void line_units(int x1, int y1, int x2, int y2, int width, int style, int colour);
    void set_colours(const std::vector<struct Rgb>& colours);
    // Charges the clock for `pixels` and a call, and sleeps off whole milliseconds owed.
    void spend(std::size_t pixels);

    pc::Machine& m_;
    KitOptions options_;
    Face face_;
    int pen_x_ = kCentreX, pen_y_ = kCentreY;
    int text_y_ = kUnitsHigh;  // the lower edge of the last text line
    double owed_us_ = 0;
    std::string last_error_;
};

}  // namespace gfx
