"""Makes the fonts the font-layer tests need and the system does not install:
a TrueType font that forbids embedding, an OpenType font with PostScript
(CFF) outlines, a font with only a symbol character map, and a collection of
two faces. All are small ASCII subsets of Liberation Sans under names of
their own, so that fontconfig finds them by family. The fuzz targets' seed
fonts are the same made of fewer characters (fuzz/make_seeds.py).

usage: make_test_fonts.py SOURCE.ttf OUTPUT_FOLDER
"""

import os
import sys

from fontTools import subset
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.t2CharStringPen import T2CharStringPen
from fontTools.ttLib import TTCollection, TTFont
from fontTools.ttLib.tables._c_m_a_p import CmapSubtable

ASCII = list(range(0x20, 0x7F))


def ascii_subset(source, unicodes=ASCII):
    font = TTFont(source)
    options = subset.Options()
    options.name_IDs = ["*"]
    options.notdef_outline = True
    options.drop_tables += ["FFTM"]
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=unicodes)
    subsetter.subset(font)
    return font


def rename(font, family, style="Regular"):
    postscript = family.replace(" ", "") + "-" + style.replace(" ", "")
    names = {1: family, 2: style, 3: postscript + ";test", 4: family + " " + style, 6: postscript}
    table = font["name"]
    table.names = [n for n in table.names if n.nameID not in (16, 17, 21, 22)]
    for name_id, text in names.items():
        table.setName(text, name_id, 3, 1, 0x409)
        table.setName(text, name_id, 1, 0, 0)


def no_embedding_font(source, folder, unicodes=ASCII):
    font = ascii_subset(source, unicodes)
    rename(font, "Dz NoEmbed Sans")
    font["OS/2"].fsType = 0x0002  # restricted licence: no embedding
    font.save(os.path.join(folder, "DzNoEmbedSans.ttf"))


def cff_font(source, folder, unicodes=ASCII):
    """The ASCII glyphs of the source drawn again as CFF outlines."""
    font = ascii_subset(source, unicodes)
    glyph_set = font.getGlyphSet()
    order = font.getGlyphOrder()
    char_strings = {}
    for name in order:
        pen = T2CharStringPen(glyph_set[name].width, glyph_set)
        glyph_set[name].draw(pen)
        char_strings[name] = pen.getCharString()
    os2 = font["OS/2"]
    hhea = font["hhea"]
    builder = FontBuilder(font["head"].unitsPerEm, isTTF=False)
    builder.setupGlyphOrder(order)
    builder.setupCharacterMap(font.getBestCmap())
    builder.setupCFF("DzCffSans-Regular", {"FullName": "Dz Cff Sans Regular"}, char_strings, {})
    builder.setupHorizontalMetrics({name: font["hmtx"][name] for name in order})
    builder.setupHorizontalHeader(ascent=hhea.ascent, descent=hhea.descent)
    builder.setupNameTable({"familyName": "Dz Cff Sans", "styleName": "Regular"})
    builder.setupOS2(
        fsType=0x0004,  # preview and print embedding
        usWinAscent=os2.usWinAscent, usWinDescent=os2.usWinDescent,
        sTypoAscender=os2.sTypoAscender, sTypoDescender=os2.sTypoDescender, sTypoLineGap=os2.sTypoLineGap,
        xAvgCharWidth=os2.xAvgCharWidth, usWeightClass=400, panose=os2.panose,
        usFirstCharIndex=0x20, usLastCharIndex=0x7E)
    builder.setupPost()
    builder.save(os.path.join(folder, "DzCffSans.otf"))


def symbol_font(source, folder, unicodes=ASCII):
    """Only a (3,0) character map, whose codes are U+F020 .. U+F07E."""
    font = ascii_subset(source, unicodes)
    rename(font, "Dz Symbol")
    cmap = font.getBestCmap()
    table = CmapSubtable.newSubtable(4)
    table.platformID, table.platEncID, table.language = 3, 0, 0
    table.cmap = {0xF000 | code: glyph for code, glyph in cmap.items()}
    font["cmap"].tables = [table]
    os2 = font["OS/2"]
    os2.usFirstCharIndex, os2.usLastCharIndex = 0xF020, 0xF07E
    os2.ulCodePageRange1 = 1 << 31
    font.save(os.path.join(folder, "DzSymbol.ttf"))


def collection(source, folder, unicodes=ASCII):
    first = ascii_subset(source, unicodes)
    rename(first, "Dz Collection One")
    second = ascii_subset(source, unicodes)
    rename(second, "Dz Collection Two")
    second["OS/2"].usWinAscent += 100  # so that the two faces measure apart
    pair = TTCollection()
    pair.fonts = [first, second]
    pair.save(os.path.join(folder, "DzCollection.ttc"))


def main():
    source, folder = sys.argv[1], sys.argv[2]
    os.makedirs(folder, exist_ok=True)
    no_embedding_font(source, folder)
    cff_font(source, folder)
    symbol_font(source, folder)
    collection(source, folder)


if __name__ == "__main__":
    main()
