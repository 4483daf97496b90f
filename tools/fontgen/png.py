"""A small RGB canvas and PNG writer for the contact sheets (standard library only)."""

from __future__ import annotations

import pathlib
import struct
import zlib

Colour = tuple[int, int, int]

# A 3x5 face for the sheets' labels only.
_TINY = {
    "0": "###,#.#,#.#,#.#,###", "1": ".#.,##.,.#.,.#.,###", "2": "###,..#,###,#..,###",
    "3": "###,..#,.##,..#,###", "4": "#.#,#.#,###,..#,..#", "5": "###,#..,###,..#,###",
    "6": "###,#..,###,#.#,###", "7": "###,..#,..#,.#.,.#.", "8": "###,#.#,###,#.#,###",
    "9": "###,#.#,###,..#,###", "A": ".#.,#.#,###,#.#,#.#", "B": "##.,#.#,##.,#.#,##.",
    "C": ".##,#..,#..,#..,.##", "D": "##.,#.#,#.#,#.#,##.", "E": "###,#..,##.,#..,###",
    "F": "###,#..,##.,#..,#..", "G": ".##,#..,#.#,#.#,.##", "H": "#.#,#.#,###,#.#,#.#",
    "I": "###,.#.,.#.,.#.,###", "K": "#.#,#.#,##.,#.#,#.#", "L": "#..,#..,#..,#..,###",
    "M": "#.#,###,###,#.#,#.#", "N": "##.,#.#,#.#,#.#,#.#", "O": ".#.,#.#,#.#,#.#,.#.",
    "P": "##.,#.#,##.,#..,#..", "R": "##.,#.#,##.,#.#,#.#", "S": ".##,#..,.#.,..#,##.",
    "T": "###,.#.,.#.,.#.,.#.", "V": "#.#,#.#,#.#,#.#,.#.", "W": "#.#,#.#,###,###,#.#",
    "X": "#.#,#.#,.#.,#.#,#.#", "Y": "#.#,#.#,.#.,.#.,.#.", "-": "...,...,###,...,...",
    " ": "...,...,...,...,...", "/": "..#,..#,.#.,#..,#..", ".": "...,...,...,...,.#.",
    "=": "...,###,...,###,...", "+": "...,.#.,###,.#.,...", ":": "...,.#.,...,.#.,...",
    "(": ".#.,#..,#..,#..,.#.", ")": ".#.,..#,..#,..#,.#.", "J": "..#,..#,..#,#.#,.#.",
    "U": "#.#,#.#,#.#,#.#,###", "Q": ".#.,#.#,#.#,##.,.##", "Z": "###,..#,.#.,#..,###",
}


class Canvas:
    def __init__(self, width: int, height: int, fill: Colour) -> None:
        self.width, self.height = width, height
        self.px = bytearray(bytes(fill) * (width * height))

    def rect(self, x: int, y: int, w: int, h: int, colour: Colour) -> None:
        x0, y0 = max(x, 0), max(y, 0)
        x1, y1 = min(x + w, self.width), min(y + h, self.height)
        if x0 >= x1:
            return
        row = bytes(colour) * (x1 - x0)
        for yy in range(y0, y1):
            at = 3 * (yy * self.width + x0)
            self.px[at:at + len(row)] = row

    def label(self, x: int, y: int, text: str, colour: Colour, scale: int = 2) -> None:
        for ch in text.upper():
            rows = _TINY.get(ch, _TINY[" "]).split(",")
            for ry, bits in enumerate(rows):
                for rx, b in enumerate(bits):
                    if b == "#":
                        self.rect(x + rx * scale, y + ry * scale, scale, scale, colour)
            x += 4 * scale

    def save(self, path: pathlib.Path) -> None:
        raw = bytearray()
        stride = 3 * self.width
        for y in range(self.height):
            raw.append(0)
            raw += self.px[y * stride:(y + 1) * stride]

        def chunk(kind: bytes, data: bytes) -> bytes:
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)
        path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
                         + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def label_width(text: str, scale: int = 2) -> int:
    return 4 * scale * len(text)
