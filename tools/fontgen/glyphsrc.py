"""Reads the glyph sources in assets/fonts and assembles the five fonts.

A .glyphs file holds glyphs drawn as rows of '#' (ink) and '.' (paper):

    ; a comment
    @drop 0 9                  default 16->14 rule for the glyphs that follow
    glyph 65 : capital A       16 rows of 8 characters follow
    glyph 65 h14 : capital A   a hand-drawn 14-row version (overrides the rule)
    glyph 65 drop 0 5 : ...    this glyph drops rows 0 and 5 instead
    glyph 169 170 : close box  a two-cell glyph: rows of 16 characters (spaces
                               between the cells are ignored)

The 14-row set is derived from the 16-row set by deleting the two rows that the
rule names, unless the glyph has a hand-drawn 14-row version.

fonts.txt names the parts of each font:

    text 5 : shared.glyphs smallcaps.glyphs lettered.glyphs
    control 8 : control.glyphs
"""

from __future__ import annotations

import dataclasses
import pathlib
import re

ROWS16 = 16
ROWS14 = 14
# A text font's runs: (first, count loaded, slots stored). The last run stores
# 30 glyphs (225-254) but loads 29, and the ninth run is empty.
TEXT_RUNS = [(1 + 32 * i, 32, 32) for i in range(7)] + [(225, 29, 30), (0, 0, 0)]
TEXT_CODES = range(1, 255)


class SourceError(Exception):
    """A glyph source that cannot be used; the message names file and line."""


@dataclasses.dataclass
class Glyph:
    code: int
    rows16: list[int]
    rows14: list[int]
    what: str
    where: str
    hand14: bool = False


@dataclasses.dataclass
class Font:
    number: int
    kind: str                    # "text" or "control"
    glyphs: dict[int, Glyph]
    parts: list[str]

    def runs(self) -> list[tuple[int, int, int]]:
        if self.kind == "text":
            return TEXT_RUNS
        runs: list[list[int]] = []
        for code in sorted(self.glyphs):
            if runs and runs[-1][0] + runs[-1][1] == code:
                runs[-1][1] += 1
            else:
                runs.append([code, 1])
        return [(first, count, count) for first, count in runs]


def _parse_row(text: str, width: int, where: str) -> list[int]:
    if len(text) != width or set(text) - {".", "#"}:
        raise SourceError(f"{where}: expected a row of {width} '.' or '#', got {text!r}")
    cells = []
    for c in range(width // 8):
        bits = text[8 * c:8 * c + 8]
        cells.append(sum(1 << (7 - i) for i, ch in enumerate(bits) if ch == "#"))
    return cells


def _derive14(rows16: list[int], drop: tuple[int, int]) -> list[int]:
    return [r for i, r in enumerate(rows16) if i not in drop]


_HEADER = re.compile(r"^glyph\s+(?P<args>[^:]*?)\s*(?::\s*(?P<what>.*))?$")


def parse_glyphs(text: str, name: str) -> dict[int, Glyph]:
    """Parses one .glyphs file; returns its glyphs by code."""
    lines = text.splitlines()
    glyphs: dict[int, Glyph] = {}
    hand14: dict[int, tuple[list[int], str]] = {}
    drop_default = (0, 15)
    i = 0
    while i < len(lines):
        where = f"{name}:{i + 1}"
        line = lines[i].split(";", 1)[0].strip()
        i += 1
        if not line:
            continue
        if line.startswith("@drop"):
            drop_default = _parse_drop(line.split()[1:], where)
            continue
        m = _HEADER.match(line)
        if not m:
            raise SourceError(f"{where}: expected 'glyph CODE... : description', got {line!r}")
        args = m.group("args").split()
        what = (m.group("what") or "").strip()
        codes: list[int] = []
        height = ROWS16
        drop = drop_default
        k = 0
        while k < len(args):
            a = args[k]
            if a == "h14":
                height = ROWS14
            elif a == "drop":
                drop = _parse_drop(args[k + 1:k + 3], where)
                k += 2
            elif a.isdigit() and 0 <= int(a) <= 255:
                codes.append(int(a))
            else:
                raise SourceError(f"{where}: {a!r} is not a character code (0-255), 'h14' or 'drop'")
            k += 1
        if not codes:
            raise SourceError(f"{where}: a glyph needs at least one character code")
        rows: list[list[int]] = []
        for r in range(height):
            if i >= len(lines):
                raise SourceError(f"{where}: glyph {codes[0]} ends after {r} of its {height} rows")
            row_text = lines[i].split(";", 1)[0].replace(" ", "").strip()
            rows.append(_parse_row(row_text, 8 * len(codes), f"{name}:{i + 1}"))
            i += 1
        for c, code in enumerate(codes):
            cell = [row[c] for row in rows]
            if height == ROWS14:
                if code in hand14:
                    raise SourceError(f"{where}: second 14-row version of character {code}")
                hand14[code] = (cell, where)
                continue
            if code in glyphs:
                raise SourceError(f"{where}: character {code} is already drawn at {glyphs[code].where}")
            glyphs[code] = Glyph(code, cell, _derive14(cell, drop), what, where)
    for code, (cell, where) in hand14.items():
        if code not in glyphs:
            raise SourceError(f"{where}: 14-row version of character {code}, which has no 16-row design")
        glyphs[code].rows14 = cell
        glyphs[code].hand14 = True
    return glyphs


def _parse_drop(args: list[str], where: str) -> tuple[int, int]:
    if len(args) != 2 or not all(a.isdigit() for a in args):
        raise SourceError(f"{where}: 'drop' takes two row numbers")
    a, b = int(args[0]), int(args[1])
    if a == b or not (0 <= a < ROWS16 and 0 <= b < ROWS16):
        raise SourceError(f"{where}: 'drop' needs two different rows from 0 to 15")
    return (a, b)


def load_fonts(assets: pathlib.Path) -> list[Font]:
    """Reads fonts.txt and every part it names; checks each font's coverage."""
    manifest = assets / "fonts.txt"
    parts: dict[str, dict[int, Glyph]] = {}
    fonts: list[Font] = []
    for n, raw in enumerate(manifest.read_text().splitlines(), 1):
        where = f"fonts.txt:{n}"
        line = raw.split(";", 1)[0].strip()
        if not line:
            continue
        head, _, tail = line.partition(":")
        words = head.split()
        if len(words) != 2 or words[0] not in ("text", "control") or not words[1].isdigit():
            raise SourceError(f"{where}: expected 'text N : parts...' or 'control N : parts...'")
        kind, number = words[0], int(words[1])
        if any(f.number == number for f in fonts):
            raise SourceError(f"{where}: font {number} is already defined")
        glyphs: dict[int, Glyph] = {}
        names = tail.split()
        for part in names:
            if part not in parts:
                path = assets / part
                if not path.is_file():
                    raise SourceError(f"{where}: no glyph file {part}")
                parts[part] = parse_glyphs(path.read_text(), part)
            for code, g in parts[part].items():
                if code in glyphs:
                    raise SourceError(f"font {number}: character {code} is drawn in {glyphs[code].where} and {g.where}")
                glyphs[code] = g
        font = Font(number, kind, glyphs, names)
        _check_coverage(font)
        fonts.append(font)
    return fonts


def _check_coverage(font: Font) -> None:
    if font.kind == "text":
        missing = [c for c in TEXT_CODES if c not in font.glyphs]
        extra = [c for c in font.glyphs if c not in TEXT_CODES]
        if missing or extra:
            raise SourceError(f"font {font.number}: a text font draws characters 1-254; "
                              f"missing {missing[:12]}, outside {extra[:12]}")
    elif not font.glyphs:
        raise SourceError(f"font {font.number}: a control font needs at least one glyph")
    for first, count, slots in font.runs():
        if slots > 32:
            raise SourceError(f"font {font.number}: run at {first} holds {slots} glyphs, more than 32")
