"""The control font's specimen, as character and attribute cells.

The program's own screens in each font come from the program (main_screenshots).
"""

from __future__ import annotations

COLOURS = [(0, 0, 0), (0, 0, 170), (0, 170, 0), (0, 170, 170), (170, 0, 0), (170, 0, 170),
           (170, 85, 0), (170, 170, 170), (85, 85, 85), (85, 85, 255), (85, 255, 85), (85, 255, 255),
           (255, 85, 85), (255, 85, 255), (255, 255, 85), (255, 255, 255)]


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


def control_specimen() -> Screen:
    """Font 8 over a text font: button caps, brackets, arcs and frame pieces."""
    s = Screen(0x70)
    s.text(2, 2, [181, " Button ", 198, "   ", 182, " bracket ", 199, "   ", 183, " arc ", 214])
    s.text(4, 2, [215, 215, 210, "  ", 215, 215, 211, "  ", 215, 208, 215, "  ", 183, 214, "  ", 208])
    s.text(6, 2, [181, 198, "  ", 181, "Ok", 198, "  ", 182, 199], 0x1F)
    s.paint(8, 2, 1, 12, 0x4F, blank=True)
    s.text(8, 2, [181, "  Cancel  ", 198])
    return s
