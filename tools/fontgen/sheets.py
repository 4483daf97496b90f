"""Contact sheets and specimen screens of the fonts, for review.

For each font: fontN.png, the 256 characters in a 16x16 grid in both heights,
scaled up, with their codes (characters the font does not load are hatched).
The control font over a text font: control_vga.png and control_ega.png, drawn the
way the adapter shows it (9-dot cells on the VGA, which repeat column 8 for
C0h-DFh, 8-dot cells on the EGA). The program's own screens in each font come from
the program itself (the main_screenshots build target).
"""

from __future__ import annotations

import pathlib

import glyphsrc
import mockscreen
from png import Canvas

PAGE = (28, 28, 32)
PAPER = (0, 0, 48)
INK = (240, 240, 230)
HATCH = (60, 60, 60)
TEXT = (200, 200, 200)
SCALE = 3
GAP = 8
CODE_STRIP = 14


def _grid(canvas: Canvas, font: glyphsrc.Font, x0: int, y0: int, height: int) -> None:
    cw, ch = 8 * SCALE, height * SCALE
    for col in range(16):
        canvas.label(x0 + col * (cw + GAP) + cw // 2 - 3, y0 - 14, f"{col:X}", TEXT)
    for row in range(16):
        y = y0 + row * (ch + CODE_STRIP + GAP)
        canvas.label(x0 - 30, y + ch // 2 - 5, f"{row:X}0", TEXT)
        for col in range(16):
            code = 16 * row + col
            x = x0 + col * (cw + GAP)
            g = font.glyphs.get(code)
            if g is None:
                canvas.rect(x, y, cw, ch, HATCH)
                for k in range(0, ch, 6):
                    canvas.rect(x, y + k, cw, 2, PAGE)
            else:
                canvas.rect(x, y, cw, ch, PAPER)
                rows = g.rows16 if height == 16 else g.rows14
                for ry, bits in enumerate(rows):
                    for rx in range(8):
                        if bits & (0x80 >> rx):
                            canvas.rect(x + rx * SCALE, y + ry * SCALE, SCALE, SCALE, INK)
                if height == 14 and g.hand14:
                    canvas.rect(x, y + ch, cw, 1, (220, 160, 40))
            canvas.label(x, y + ch + 3, f"{code:3d}", TEXT)


def contact_sheet(font: glyphsrc.Font, path: pathlib.Path) -> None:
    cw = 8 * SCALE + GAP
    grid_w = 16 * cw
    left = 40
    top = 50
    width = left + grid_w + 50 + grid_w + 20
    height16 = 16 * (16 * SCALE + CODE_STRIP + GAP)
    canvas = Canvas(width, top + height16 + 20, PAGE)
    canvas.label(left, 8, f"FONT {font.number}  {' + '.join(font.parts).upper()}", TEXT)
    canvas.label(left, 24, "16 ROWS (VGA)", TEXT)
    x14 = left + grid_w + 50
    canvas.label(x14, 24, "14 ROWS (EGA)  ORANGE = DRAWN BY HAND", TEXT)
    _grid(canvas, font, left, top, 16)
    _grid(canvas, font, x14, top, 14)
    canvas.save(path)


def render_screen(screen: mockscreen.Screen, glyphs: dict[int, glyphsrc.Glyph], height: int,
                  nine: bool, scale: int = 1) -> Canvas:
    cell_w = 9 if nine else 8
    canvas = Canvas(80 * cell_w * scale, 25 * height * scale, (0, 0, 0))
    for r in range(25):
        for c in range(80):
            code, attr = screen.cells[r][c]
            fg = mockscreen.COLOURS[attr & 15]
            bg = mockscreen.COLOURS[(attr >> 4) & 7]
            g = glyphs.get(code)
            rows = (g.rows16 if height == 16 else g.rows14) if g else [0] * height
            x0, y0 = c * cell_w * scale, r * height * scale
            canvas.rect(x0, y0, cell_w * scale, height * scale, bg)
            for ry, bits in enumerate(rows):
                if nine and 0xC0 <= code <= 0xDF:
                    bits = (bits << 1) | (bits & 1)
                else:
                    bits <<= 1 if nine else 0
                top = cell_w - 1
                for rx in range(cell_w):
                    if bits & (1 << (top - rx)):
                        canvas.rect(x0 + rx * scale, y0 + ry * scale, scale, scale, fg)
    return canvas


def write_all(fonts: list[glyphsrc.Font], out: pathlib.Path) -> None:
    out.mkdir(parents=True, exist_ok=True)
    control = next((f for f in fonts if f.kind == "control"), None)
    for font in fonts:
        contact_sheet(font, out / f"font{font.number}.png")
    if control is not None:
        text = next(f for f in fonts if f.kind == "text")
        mixed = dict(text.glyphs)
        mixed.update(control.glyphs)
        render_screen(mockscreen.control_specimen(), mixed, 16, True, 3).save(out / "control_vga.png")
        render_screen(mockscreen.control_specimen(), mixed, 14, False, 3).save(out / "control_ega.png")
