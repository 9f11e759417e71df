"""Writes what the font-manager tests compare with, read from a font file
with fontTools: the font's units per em, glyph count and metrics, then for
every code point of the listed 256-blocks its glyph (0 when the font lacks
it) and its advance width at 1000 units to the em, taken to the nearest
integer with halves to even.

usage: dump_font_widths.py FONT OUTPUT
"""

import sys
from fractions import Fraction

from fontTools.ttLib import TTFont

# Latin, Latin Extended, spacing modifiers, Greek, Cyrillic, Hebrew, Arabic,
# punctuation and letter-like symbols.
BLOCKS = [0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x20, 0x21]


def main():
    font = TTFont(sys.argv[1])
    upem = font["head"].unitsPerEm
    order = font.getGlyphOrder()
    cmap = font.getBestCmap()
    hmtx = font["hmtx"]
    os2 = font["OS/2"]

    def per_mille(units):
        return round(Fraction(units * 1000, upem))

    with open(sys.argv[2], "w", encoding="ascii") as out:
        out.write(f"unitsPerEm {upem}\n")
        out.write(f"numGlyphs {len(order)}\n")
        out.write(f"winAscent {os2.usWinAscent}\n")
        out.write(f"avgCharWidth {os2.xAvgCharWidth}\n")
        for block in BLOCKS:
            for code in range(block * 256, block * 256 + 256):
                name = cmap.get(code, order[0])
                glyph = font.getGlyphID(name) if code in cmap else 0
                out.write(f"{code:04X} {glyph} {per_mille(hmtx[name][0])}\n")


if __name__ == "__main__":
    main()
