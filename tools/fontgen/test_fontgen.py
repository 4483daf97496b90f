"""Tests of the glyph-source reader: the 16->14 rule, runs, and clear errors."""

import pathlib
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

import fontgen  # noqa: E402
import glyphsrc  # noqa: E402

ROWS = [f"{'#' * (i % 8 + 1):.<8}" for i in range(16)]   # row i has i%8+1 pixels


def glyph_text(header: str, rows: list[str]) -> str:
    return header + "\n" + "\n".join(rows) + "\n"


class DeriveAndOverride(unittest.TestCase):
    def test_rule_deletes_the_named_rows(self):
        cases = [("@drop 0 1\n", "glyph 65 : a", [r for i, r in enumerate(ROWS) if i not in (0, 1)]),
                 ("", "glyph 65 drop 4 13 : a", [r for i, r in enumerate(ROWS) if i not in (4, 13)]),
                 ("@drop 0 1\n", "glyph 65 drop 14 15 : a", ROWS[:14])]
        for prefix, header, want in cases:
            with self.subTest(header=header):
                g = glyphsrc.parse_glyphs(prefix + glyph_text(header, ROWS), "t")[65]
                self.assertEqual(g.rows14, [glyphsrc._parse_row(r, 8, "t")[0] for r in want])
                self.assertFalse(g.hand14)

    def test_hand_drawn_14_rows_replace_the_rule(self):
        text = glyph_text("glyph 65 : a", ROWS) + glyph_text("glyph 65 h14 : a", ["#......."] * 14)
        g = glyphsrc.parse_glyphs(text, "t")[65]
        self.assertEqual(g.rows14, [0x80] * 14)
        self.assertTrue(g.hand14)

    def test_wide_glyph_splits_into_cells(self):
        rows = ["########........ ; left cell full"] * 16
        glyphs = glyphsrc.parse_glyphs(glyph_text("glyph 200 187 : pair", rows), "t")
        self.assertEqual(glyphs[200].rows16, [0xFF] * 16)
        self.assertEqual(glyphs[187].rows16, [0x00] * 16)


class Errors(unittest.TestCase):
    def test_bad_sources_name_file_and_line(self):
        cases = [
            ("bad row", glyph_text("glyph 65 : a", ROWS[:3] + ["##x....."] + ROWS[4:]), "t:5"),
            ("short row", glyph_text("glyph 65 : a", ROWS[:15] + ["###"]), "t:17"),
            ("too few rows", glyph_text("glyph 65 : a", ROWS[:10]), "ends after 10"),
            ("twice", glyph_text("glyph 65 : a", ROWS) * 2, "already drawn at t:1"),
            ("no code", glyph_text("glyph : a", ROWS), "at least one"),
            ("bad code", glyph_text("glyph 300 : a", ROWS), "'300'"),
            ("bad drop", glyph_text("glyph 65 drop 3 3 : a", ROWS), "two different rows"),
            ("orphan 14", glyph_text("glyph 66 h14 : b", ROWS[:14]), "no 16-row design"),
            ("junk", "hello\n", "expected 'glyph"),
        ]
        for name, text, needle in cases:
            with self.subTest(name):
                with self.assertRaises(glyphsrc.SourceError) as e:
                    glyphsrc.parse_glyphs(text, "t")
                self.assertIn(needle, str(e.exception))

    def test_fonts_must_cover_their_characters(self):
        with tempfile.TemporaryDirectory() as d:
            root = pathlib.Path(d)
            (root / "a.glyphs").write_text(glyph_text("glyph 65 : a", ROWS))
            (root / "fonts.txt").write_text("text 5 : a.glyphs\n")
            with self.assertRaisesRegex(glyphsrc.SourceError, r"font 5: .*missing \[1, 2"):
                glyphsrc.load_fonts(root)
            (root / "fonts.txt").write_text("text 5 : a.glyphs a.glyphs\n")
            with self.assertRaisesRegex(glyphsrc.SourceError, "drawn in"):
                glyphsrc.load_fonts(root)
            (root / "fonts.txt").write_text("text 5 : b.glyphs\n")
            with self.assertRaisesRegex(glyphsrc.SourceError, "no glyph file b.glyphs"):
                glyphsrc.load_fonts(root)
            # A second definition of a font would otherwise replace the first without a word.
            (root / "fonts.txt").write_text("control 8 : a.glyphs\ncontrol 8 : a.glyphs\n")
            with self.assertRaisesRegex(glyphsrc.SourceError, "fonts.txt:2: font 8 is already defined"):
                glyphsrc.load_fonts(root)


class Layout(unittest.TestCase):
    def test_control_runs_follow_contiguous_codes(self):
        text = "".join(glyph_text(f"glyph {c} : x", ROWS) for c in (181, 182, 183, 198, 199, 208, 210))
        font = glyphsrc.Font(8, "control", glyphsrc.parse_glyphs(text, "t"), ["t"])
        self.assertEqual(font.runs(), [(181, 3, 3), (198, 2, 2), (208, 1, 1), (210, 1, 1)])

    def test_font_block_is_table_then_tall_then_short(self):
        text = "".join(glyph_text(f"glyph {c} : x", ROWS) for c in (10, 11, 20))
        font = glyphsrc.Font(8, "control", glyphsrc.parse_glyphs(text, "t"), ["t"])
        data, info = fontgen.font_block(font)
        self.assertEqual(list(data[:4]), [10, 2, 20, 1])
        self.assertEqual(info, [(10, 2, 2, 4, 4 + 48), (20, 1, 1, 4 + 32, 4 + 48 + 28)])
        self.assertEqual(len(data), 4 + 3 * 16 + 3 * 14)

    def test_real_sources_load(self):
        assets = pathlib.Path(__file__).resolve().parents[2] / "assets" / "fonts"
        fonts = glyphsrc.load_fonts(assets)
        self.assertEqual(sorted(f.number for f in fonts), [5, 8, 12, 13, 14])
        self.assertIn("FONT_SET", fontgen.emit_cpp(fonts))


if __name__ == "__main__":
    unittest.main()
