"""The screens that show the fonts, as character and attribute cells, for the specimens.

A stand-in drawn from the screen tables so the glyphs can be judged where they are
used (the program itself draws the real screens).
"""

from __future__ import annotations

import copy

COLOURS = [(0, 0, 0), (0, 0, 170), (0, 170, 0), (0, 170, 170), (170, 0, 0), (170, 0, 170),
           (170, 85, 0), (170, 170, 170), (85, 85, 85), (85, 85, 255), (85, 255, 85), (85, 255, 255),
           (255, 85, 85), (255, 85, 255), (255, 255, 85), (255, 255, 255)]

LABELS = {5: "v11 SMALL CAPS", 12: "v12 CLEAR FACE", 13: "v21 SMALL CAPS", 14: "v22 CLEAR FACE"}


class Screen:
    def __init__(self, attr: int = 0x07) -> None:
        self.cells = [[(32, attr) for _ in range(80)] for _ in range(25)]

    def paint(self, row: int, col: int, rows: int, cols: int, attr: int, blank: bool = True) -> None:
        for r in range(row, row + rows):
            for c in range(col, col + cols):
                code = 32 if blank else self.cells[r - 1][c - 1][0]
                self.cells[r - 1][c - 1] = (code, attr)

    def text(self, row: int, col: int, items: list, attr: int | None = None) -> None:
        """items: strings, character codes, (code, n) for n copies, ("skip", n)."""
        c = col
        for it in items:
            if isinstance(it, str):
                codes = [ord(ch) for ch in it]
            elif isinstance(it, int):
                codes = [it]
            elif it[0] == "skip":
                c += it[1]
                continue
            else:
                codes = [it[0]] * it[1]
            for code in codes:
                if 1 <= c <= 80:
                    old = self.cells[row - 1][c - 1][1]
                    self.cells[row - 1][c - 1] = (code, old if attr is None else attr)
                c += 1


def _skip(n: int) -> tuple[str, int]:
    return ("skip", n)


def button(s: Screen, label: str, row: int, col: int, shade: int, bg: int, fg: int) -> None:
    w = len(label) + 2
    s.text(row - 1, col, [(220, w)], 0xF + 16 * shade)
    s.text(row + 1, col, [(223, w)], 0x0 + 16 * shade)
    s.text(row, col, [221], 0xF + 16 * bg)
    s.text(row, col + 1, [label], fg + 16 * bg)
    s.text(row, col + w - 1, [222], 0x0 + 16 * bg)


def main_screen(font: int) -> Screen:
    s = Screen(0x3F)
    for rows, cols, attr in [((2, 2), (3, 50), 0x36), ((3, 23), (3, 3), 0x16), ((3, 23), (4, 30), 0x1F),
                             ((3, 14), (50, 50), 0x7F), ((3, 14), (33, 33), 0x76), ((3, 14), (34, 49), 0x70),
                             ((1, 1), (2, 3), 0x0F), ((25, 25), (80, 80), 0x54), ((25, 25), (2, 52), 0x51),
                             ((1, 1), (38, 79), 0x51), ((3, 20), (52, 79), 0x31), ((3, 3), (51, 78), 0x3F),
                             ((15, 19), (52, 52), 0x3E)]:
        s.paint(rows[0], cols[0], rows[1] - rows[0] + 1, cols[1] - cols[0] + 1, attr)
    # frame and title bar
    s.text(1, 1, [219, _skip(2), (219, 34), _skip(42), 219])
    s.text(1, 2, [169, 170])
    s.text(1, 38, ["K-Vantir for Clarion 2.1 by"])
    s.text(1, 66, [208, 204, 206, 207, 182])
    s.text(1, 72, ["software"])
    for r in range(2, 25):
        s.text(r, 1, [221])
        s.text(r, 80, [222])
    # font-sample box
    s.text(2, 3, [(220, 28), _skip(2), (220, 17)])
    s.text(2, 50, [220])
    for r in range(3, 24):
        s.text(r, 3, [221])
    for r in list(range(3, 9)) + [15, 16, 17, 20, 23]:
        s.text(r, 30, [222])
    s.text(24, 3, [(223, 28)])
    s.text(4, 11, ["Current Font"])
    s.text(7, 4, ["ABCDEFGHIJKLMNOPQRSTUVWXYZ"])
    s.text(8, 4, ["abcdefghijklmnopqrstuvwxyz"])
    s.text(9, 4, ["1234567890"])
    s.text(9, 15, [209, 210, 211, 212, 213, 214, 215, 216, 198, 199, 200, 187, 183, _skip(2), 222])
    s.text(10, 4, [14, 16, 17, 24, 25, 26, 27, 29, 30, 31, _skip(1), 234, 235, 236, 239, 240, 244, 245, 247,
                   248, 249, 252, 189, 190, 6, _skip(1), 222])
    row11 = []
    for code in [203, 15, 19, 202, 197, 22, 28, 127, 253]:
        row11 += [code, _skip(1)]
    s.text(11, 4, row11[:-1] + [_skip(9), 222])
    s.text(12, 4, list(range(128, 144)) + [_skip(1), 144, _skip(1), 146, _skip(6), 222])
    s.text(13, 4, list(range(147, 155)) + list(range(156, 166)) + [168, 173, _skip(6), 222])
    s.text(14, 4, [1, 2] + list(range(224, 234)) + [169, 170, _skip(12), 222])
    s.text(16, 5, ["Backgrounds"])
    for r in (18, 19):
        s.text(r, 5, [(3, 4), _skip(1), (5, 4), _skip(1), (176, 4), _skip(1), (180, 4), _skip(1), (181, 4),
                      _skip(1), 222])
    for r in (21, 22):
        s.text(r, 5, [(184, 4), _skip(1), (185, 4), _skip(1), (217, 4), _skip(1), (195, 4), _skip(1), (177, 4),
                      _skip(1), 222])
    # palette box
    names = ["Kestro", "Marina", "Designer", "Western", "Dos", "Pastels", "Neon", "Steel", "Violet", "NewMex"]
    hot = {"Dos": 1, "NewMex": 5}
    for k, name in enumerate(names, 1):
        r = k + 2
        s.text(r, 40, [name], 0x70)
        h = hot.get(name, 0)
        s.text(r, 40 + h, [name[h]], 0x7F)
        s.text(r, 36, [213, 214, 32] if k == 1 else [215, 216, 32], 0x70)
        s.text(r, 35, [238], 0x77)
    s.text(3, 34, [237], 0x77)
    for r in range(3, 15):
        s.text(r, 33, [221])
        s.text(r, 50, [222])
    for i, c in enumerate(range(34, 50, 2)):
        s.text(13, c, [(219, 2)], 0x50 + 15 - i)
        s.text(14, c, [(219, 2)], 0x50 + 7 - i)
    s.text(15, 33, [223])
    s.text(15, 34, [(223, 17)])
    # price box
    s.text(16, 33, [(220, 18)], 0x3E)
    for r in (17, 18, 20):
        s.text(r, 33, [221, _skip(16), 222], 0x4E)
    s.text(19, 33, [221, _skip(4), 16, _skip(11), 222], 0x4E)
    s.text(21, 33, [(223, 18)], 0x3E)
    for r in (17, 20):
        s.text(r, 34, [" " * 6], 0x4E)
        s.text(r, 40, ["  "], 0xCE)
        s.text(r, 42, ["  "], 0x4E)
        s.text(r, 44, [" "], 0xCE)
        s.text(r, 45, [" " * 5], 0x4E)
    s.text(18, 34, [" " * 5], 0x4E)
    s.text(18, 39, ["$"], 0xCE)
    s.text(18, 40, [221, 221, _skip(1), 221], 0xCE)
    s.text(18, 42, [" "], 0xCE)
    s.text(18, 44, ["95"], 0xCE)
    s.text(18, 46, [" " * 4], 0x4E)
    s.text(19, 34, ["ONLY"], 0x4E)
    s.text(19, 39, [" "], 0x4E)
    s.text(19, 40, [221, (223, 2), 221, (223, 2)], 0xCE)
    s.text(19, 46, ["+s/h"], 0x4E)
    # advertising text
    ad = ["ATTENTION CLARION 2.1 USERS", "", "Now you can provide your", "customers these oustanding",
          "color palettes and font", "choices at an amazing low", "price.", "But best of all you can add",
          "these features to your 2.1", "apps. with very little", "effort.", "Includes:"]
    for i, line in enumerate(ad):
        s.text(3 + i, 52, [line])
    for i, line in enumerate(["EXE for distribution.", "Sample program.", "Instruction Manual.",
                              "30 days FREE support.", "A $5.00 certificate towards", "any other Kestro product."]):
        s.text(15 + i, 53, [line])
        if i < 5:
            s.text(15 + i, 52, [15])
    # key legend
    s.text(25, 1, [219])
    s.text(25, 2, [236, _skip(12), 222, _skip(1), 244, _skip(19), 247, _skip(8), 245])
    s.text(25, 3, ["=Change Font"])
    s.text(25, 18, ["=Print order Form"])
    s.text(25, 35, [222, _skip(8), 222, _skip(7), 222])
    s.text(25, 38, ["=About"])
    s.text(25, 47, ["=Done"])
    s.text(25, 53, [219])
    s.text(25, 54, [(219, 26)])
    s.text(25, 80, [253])
    # display fields, fields and the push buttons that the form draws on every pass
    s.text(5, 10, [LABELS[font].ljust(14)], 0x1E)
    s.text(16, 26, ["22"], 0x11)
    s.text(24, 2, ["."], 0x33)
    for label, col in [("Change Font", 33), ("Print Order Form", 47), ("About", 66), ("Done", 74)]:
        button(s, label, 23, col, 3, 7, 0)
    return s


def about_window(under: Screen) -> Screen:
    s = copy.deepcopy(under)

    def w(r: int, c: int) -> tuple[int, int]:
        return 7 + r, 14 + c

    for (r, c, rows, cols, attr) in [(1, 1, 10, 48, 0x3F), (2, 4, 1, 27, 0x36), (3, 4, 5, 1, 0x26),
                                     (3, 5, 5, 26, 0x2F), (1, 41, 1, 7, 0x51)]:
        s.paint(*w(r, c), rows, cols, attr)
    s.paint(*w(2, 49), 9, 1, 0x08, blank=False)
    s.paint(*w(3, 32), 3, 15, 0x31)
    s.paint(*w(11, 2), 1, 48, 0x08, blank=False)
    s.paint(*w(9, 6), 1, 39, 0x31)
    s.paint(*w(10, 2), 1, 9, 0x51)
    s.paint(*w(10, 48), 1, 1, 0x51)
    s.text(*w(1, 1), [(219, 40)])
    s.text(*w(1, 48), [219])
    for r in range(2, 10):
        s.text(*w(r, 1), [221])
        s.text(*w(r, 48), [222])
    s.text(*w(10, 46), [219])
    s.text(*w(2, 4), [(220, 27)])
    for r in range(3, 8):
        s.text(*w(r, 4), [221])
        s.text(*w(r, 30), [222])
    s.text(*w(8, 4), [(223, 27)])
    s.text(*w(10, 1), [219, _skip(45), 219])
    s.text(*w(10, 11), [(219, 35)])
    s.text(*w(1, 42), ["About"])
    s.text(*w(3, 36), ["K-Vantir"])
    s.text(*w(4, 32), ["Copyright  1993"])
    s.text(*w(5, 32), ["Kestro Software"])
    s.text(*w(9, 6), ["Font and Color Palettes for Clarion 2.1"])
    s.text(11, 55, [0xC8, 0xBB])
    s.text(17, 16, [0xEB, "=Done"])
    s.text(17, 62, [0xFD])
    button(s, "Done", 14, 51, 3, 7, 0)
    # the marquee's first frame
    texts = ["Custom Software", "Computer Consulting", "(555) 555-0123"]
    width = max(len(t) for t in texts)
    row, col = 11, 22
    s.paint(row - 1, col - 3, 5, width + 6, 0x02)
    for r in range(row, row + 3):
        s.paint(r, col - 1, 1, 1, 0x22)
        s.paint(r, col + width, 1, 1, 0x22)
        s.paint(r, col, 1, width, 0x2F)
        s.text(r, col - 3, [219, 219, 221])
        s.text(r, col + width, [222, 219, 219])
        s.text(r, col, [texts[r - row].center(width)])
    s.text(row - 1, col - 3, [(219, width + 6)])
    s.text(row + 3, col - 3, [(219, width + 6)])
    return s


def control_specimen() -> Screen:
    """Font 8 over a text font: button caps, brackets, arcs and frame pieces."""
    s = Screen(0x70)
    s.text(2, 2, [181, " Button ", 198, "   ", 182, " bracket ", 199, "   ", 183, " arc ", 214])
    s.text(4, 2, [215, 215, 210, "  ", 215, 215, 211, "  ", 215, 208, 215, "  ", 183, 214, "  ", 208])
    s.text(6, 2, [181, 198, "  ", 181, "Ok", 198, "  ", 182, 199], 0x1F)
    s.paint(8, 2, 1, 12, 0x4F, blank=True)
    s.text(8, 2, [181, "  Cancel  ", 198])
    return s
