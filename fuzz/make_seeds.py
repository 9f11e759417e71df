"""Writes the seed corpora of the fuzz targets whose inputs are files (the
recordings come from MakeRecordingSeeds): small files of every kind each
reader takes, written into fuzz/corpus/<Target>/. Inputs kept there for a
finding are left alone. The fonts are subsets of Liberation Sans under names
of their own, made as the font tests make theirs; they need fontTools
(python3-fonttools).

usage: make_seeds.py [LIBERATION_SANS.ttf]
"""

import os
import shutil
import struct
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(HERE, "corpus")
LIBERATION_SANS = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"


def write(target, name, data):
    folder = os.path.join(CORPUS, target)
    os.makedirs(folder, exist_ok=True)
    if isinstance(data, str):
        data = data.encode("latin-1")
    with open(os.path.join(folder, name), "wb") as out:
        out.write(data)


def lines(*texts):
    return "".join(text + "\r\n" for text in texts)


# ---- BMP files ------------------------------------------------------------------

BI_RGB, BI_BITFIELDS, BI_ALPHABITFIELDS = 0, 3, 6


def pixel_rows(width, height, bits):
    """Rows of a small pattern, each padded to whole 32-bit words."""
    stride = (width * bits + 31) // 32 * 4
    rows = []
    for y in range(height):
        used = (width * bits + 7) // 8
        row = bytes((x * 37 + y * 91 + 5) % 256 for x in range(used))
        rows.append(row + bytes(stride - used))
    return b"".join(rows)


def bmp(width, height, bits, header_size=40, compression=BI_RGB, palette=0, masks=None, top_down=False,
        masks_after_header=False, colors_used=0, pixels_per_metre=(3780, 3780)):
    if header_size == 12:
        header = struct.pack("<IHHHH", 12, width, height, 1, bits)
        entry = 3
    else:
        header = struct.pack("<IiiHHIIiiII", header_size, width, -height if top_down else height, 1, bits,
                             compression, 0, pixels_per_metre[0], pixels_per_metre[1], colors_used, 0)
        if masks and not masks_after_header:
            header += struct.pack("<" + "I" * len(masks), *masks)
        header += bytes(header_size - len(header))
        entry = 4
    extra = struct.pack("<" + "I" * len(masks), *masks) if masks and masks_after_header else b""
    colours = b"".join(bytes(((i * 85) % 256, (i * 170) % 256, (255 - i * 17) % 256))[:3] + bytes(entry - 3)
                       for i in range(palette))
    offset = 14 + len(header) + len(extra) + len(colours)
    pixels = pixel_rows(width, height, bits)
    file_header = b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset)
    return file_header + header + extra + colours + pixels


def black_white_bmp():
    colours = bytes((0, 0, 0, 0, 255, 255, 255, 0))
    header = struct.pack("<IiiHHIIiiII", 40, 9, 3, 1, 1, BI_RGB, 0, 0, 0, 2, 0)
    pixels = pixel_rows(9, 3, 1)
    offset = 14 + 40 + len(colours)
    return b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset) + header + colours + pixels


BITMAPS = {
    "core-1bit.bmp": bmp(5, 3, 1, header_size=12, palette=2),
    "black-white-1bit.bmp": black_white_bmp(),
    "info-4bit-short-palette.bmp": bmp(3, 2, 4, palette=5, colors_used=5),
    "info-8bit-top-down.bmp": bmp(3, 3, 8, palette=16, colors_used=16, top_down=True),
    "info-16bit-555.bmp": bmp(3, 2, 16),
    "info-16bit-565-masks-after.bmp": bmp(2, 2, 16, compression=BI_BITFIELDS, masks=(0xF800, 0x07E0, 0x001F),
                                          masks_after_header=True),
    "info-24bit.bmp": bmp(3, 2, 24, pixels_per_metre=(0, 0)),
    "v4-32bit-masks.bmp": bmp(2, 2, 32, header_size=108, compression=BI_BITFIELDS,
                              masks=(0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000)),
    "v5-32bit-alpha-masks.bmp": bmp(2, 3, 32, header_size=124, compression=BI_ALPHABITFIELDS,
                                    masks=(0x0000FF00, 0x00FF0000, 0xFF000000, 0x000000FF)),
    "info-32bit-plain.bmp": bmp(1, 1, 32),
}


# ---- Image files of the image object ---------------------------------------------

def icon(width, height, bits, palette=0):
    """An icon file of one image: a bitmap of twice the height (colours,
    then the one-bit mask, its left column transparent)."""
    stride = (width * bits + 31) // 32 * 4
    mask_stride = (width + 31) // 32 * 4
    header = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, bits, BI_RGB, 0, 0, 0, palette, 0)
    colours = bytes((i * 53) % 256 for i in range(palette * 4))
    pixels = bytes((i * 29 + 7) % 256 for i in range(stride * height))
    mask = b"".join(bytes((0x80,)) + bytes(mask_stride - 1) for _ in range(height))
    image = header + colours + pixels + mask
    directory = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", width, height, palette, 0, 1, bits,
                                                          len(image), 6 + 16)
    return directory + image


# The first byte is the kind (0 bitmap, 1 icon, 2 JPEG, 3 a file of the
# imaging library's readers), the second the compression mode (0 none,
# 1 zlib, 2 JPEG; for kind 3 also the scratch file's extension in bits 2-4,
# the alpha wish in bit 1 and the page in bit 7). The JPEG seeds
# (colour.jpg.bin, grey.jpg.bin) were written by the engine's own encoder,
# the library-*.bin seeds by giflib, libopenjp2 and by hand, and are kept as
# they are.
IMAGE_FILES = {
    "bitmap-24bit-zlib.bin": bytes((0, 1)) + BITMAPS["info-24bit.bmp"],
    "bitmap-1bit-none.bin": bytes((0, 0)) + BITMAPS["black-white-1bit.bmp"],
    "bitmap-8bit-jpeg.bin": bytes((0, 2)) + BITMAPS["info-8bit-top-down.bmp"],
    "bitmap-32bit-alpha-zlib.bin": bytes((0, 1)) + BITMAPS["v5-32bit-alpha-masks.bmp"],
    "icon-32bit.bin": bytes((1, 1)) + icon(3, 2, 32),
    "icon-4bit-mask.bin": bytes((1, 2)) + icon(5, 3, 4, palette=16),
}


# Raw bytes of a table's picture field: a JPEG file (the committed
# colour.jpg.bin seed without its two choice bytes), the same with its JFIF
# segment turned into an EXIF one behind the header a database program puts
# before a stored picture, a bitmap behind such a header, and a JPEG
# signature cut short at the end.
def table_pictures():
    with open(os.path.join(CORPUS, "ImageFile", "colour.jpg.bin"), "rb") as f:
        jpeg = f.read()[2:]
    app0_end = 4 + (jpeg[4] << 8 | jpeg[5])
    exif = b"\xff\xd8\xff\xe1\x00\x08Exif\x00\x00" + jpeg[app0_end:]
    header = bytes(range(78))
    return {
        "jfif.bin": jpeg,
        "exif-behind-header.bin": header + exif,
        "bitmap-behind-header.bin": header + BITMAPS["info-24bit.bmp"],
        "signature-cut-short.bin": b"\x00\x00\xff\xd8\xff",
    }


# Database files with a table "records": typed columns (dates as texts,
# Julian day numbers and Unix times, Booleans, a picture of the JPEG seed
# and one behind a header), a row of nulls, one without rows, and columns
# of expressions without declared types. Written by Python's sqlite3 into
# a scratch file, read back whole.
def sqlite_records():
    import sqlite3
    import tempfile
    pictures = table_pictures()
    schemas = {
        "typed.db": ("CREATE TABLE records (id INTEGER, name VARCHAR(20), weight REAL, made DATE, "
                     "at DATETIME, stamp TIMESTAMP, ok BOOLEAN, photo BLOB)",
                     [(1, "Slat", 2.5, "2026-12-13", 2461387.5, 1797120000, 1, pictures["jfif.bin"]),
                      (2, "Panel", 10.25, "2026-12-14 08:30:15.25", "2026-12-14T08:30", 0, 0,
                       pictures["exif-behind-header.bin"]),
                      (None, None, None, None, None, None, None, None)]),
        "empty.db": ("CREATE TABLE records (a INTEGER, b TEXT)", []),
        "untyped.db": ("CREATE TABLE records AS SELECT 1 + 1 AS two, 'x' || 'y' AS xy, 2.5 * 2 AS five, "
                       "x'424d' AS bm", None),
    }
    seeds = {}
    for name, (schema, rows) in schemas.items():
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, name)
            db = sqlite3.connect(path)
            db.execute(schema)
            for row in rows or []:
                db.execute("INSERT INTO records VALUES (%s)" % ",".join("?" * len(row)), row)
            db.commit()
            db.close()
            with open(path, "rb") as f:
                seeds[name] = f.read()
    return seeds


# ---- TIFF files ------------------------------------------------------------------

def tiff(pages, big_endian=False, bigtiff=False, loop=False):
    """Pages of 8-bit gray pixels, (width, height) each, uncompressed, one
    strip a page; the last page links back to the first when `loop`."""
    order = ">" if big_endian else "<"
    offset_format = "Q" if bigtiff else "I"
    entry_format = order + ("HHQ" if bigtiff else "HHI")
    link_size = 8 if bigtiff else 4
    data = bytearray(b"MM" if big_endian else b"II")
    data += struct.pack(order + "H", 43 if bigtiff else 42)
    if bigtiff:
        data += struct.pack(order + "HH", 8, 0)
    first_link = len(data)
    data += bytes(link_size)
    links = [first_link]
    ifds = []
    for index, (width, height) in enumerate(pages):
        strip = len(data)
        data += bytes((x * 29 + index * 71) % 256 for x in range(width * height))
        if len(data) % 2:
            data += b"\0"
        ifds.append(len(data))
        struct.pack_into(order + offset_format, data, links[-1], len(data))
        short, long_ = 3, 4
        entries = [(256, short, width), (257, short, height), (258, short, 8), (259, short, 1), (262, short, 1),
                   (273, long_, strip), (277, short, 1), (278, short, height), (279, long_, width * height)]
        data += struct.pack(order + ("Q" if bigtiff else "H"), len(entries))
        for tag, kind, value in entries:
            data += struct.pack(entry_format, tag, kind, 1)
            # A value is left-justified in its field.
            packed = struct.pack(order + ("H" if kind == short else "I"), value)
            data += packed + bytes((8 if bigtiff else 4) - len(packed))
        links.append(len(data))
        data += bytes(link_size)
    if loop:
        struct.pack_into(order + offset_format, data, links[-1], ifds[0])
    return bytes(data)


COMPRESSION = {"auto": 0, "none": 1, "zlib": 2, "lzw": 3, "jpeg": 4, "jpeg2000": 5, "ccitt": 6}


def tiff_input(scheme, bitmap, existing=b""):
    return bytes((COMPRESSION[scheme],)) + struct.pack("<I", len(bitmap)) + bitmap + existing


TIFF_PAGES = {
    "new-file-auto-24bit.bin": tiff_input("auto", BITMAPS["info-24bit.bmp"]),
    "new-file-ccitt-black-white.bin": tiff_input("ccitt", BITMAPS["black-white-1bit.bmp"]),
    "append-lzw-palette.bin": tiff_input("lzw", BITMAPS["info-8bit-top-down.bmp"], tiff([(3, 2)])),
    "append-zlib-two-pages.bin": tiff_input("zlib", BITMAPS["info-4bit-short-palette.bmp"], tiff([(2, 2), (3, 1)])),
    "append-none-big-endian.bin": tiff_input("none", BITMAPS["core-1bit.bmp"], tiff([(4, 2)], big_endian=True)),
    "append-jpeg-bigtiff.bin": tiff_input("jpeg", BITMAPS["info-16bit-555.bmp"], tiff([(2, 3)], bigtiff=True)),
    "append-auto-looping-chain.bin": tiff_input("auto", BITMAPS["v4-32bit-masks.bmp"], tiff([(2, 2), (2, 2)],
                                                                                          loop=True)),
    "jpeg2000-refused.bin": tiff_input("jpeg2000", BITMAPS["info-24bit.bmp"], tiff([(1, 1)])),
}


# ---- Text files ------------------------------------------------------------------

INI_FILES = {
    "sections.ini": lines("; comment", "before=any section", "[First]", "Key=Value", "key=second wins not",
                          " Spaced Key =  spaced value  ", "Quoted=\"a; b\"", "Single='x'", "NoEquals",
                          "[second]", "A=1", "[FIRST]", "Key=ignored", "[Empty]"),
    "line-ends.ini": "[A]\rx=1\ry=2\n[B]\nz=3\r\n=no key\r\n[C",
    "utf8-bom.ini": b"\xef\xbb\xbf[Caf\xc3\xa9]\r\nNa\xc3\xafve=\xe2\x82\xac\r\n",
    "utf16le-bom.ini": b"\xff\xfe" + "[Style]\r\nFontName=Arial \u20ac\r\nX=\U0001F600\r\n".encode("utf-16-le"),
    "utf16be-bom.ini": b"\xfe\xff" + "[Style]\r\nFontSize=12\r\n".encode("utf-16-be"),
    "registry.ini": lines("[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion]",
                          "CommonFilesDir=/opt/dezozoro/companions", "[HKEY_CLASSES_ROOT\\.pdf]", "=pdffile",
                          "[HKEY_CURRENT_USER\\Software\\Dezozoro]", "Language=English", "[Elsewhere\\Key]", "A=B"),
}

# The first byte picks the code page: 874, 1250 .. 1258, then 932, 936,
# 949, 950, 1361.
CODE_PAGES = [874, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258, 932, 936, 949, 950, 1361]
CODE_PAGE_TEXTS = {
    1252: "Absorption \u00e9\u00e8 \u20ac \u2030",
    1250: "\u0141\u00f3d\u017a \u010d\u0159",
    1251: "\u041f\u043e\u0433\u043b\u043e\u0449\u0435\u043d\u0438\u0435",
    1253: "\u0391\u03c0\u03bf\u03c1\u03c1\u03cc\u03c6\u03b7\u03c3\u03b7",
    1255: "\u05d1\u05d3\u05d9\u05e7\u05d4",
    1256: "\u0627\u0645\u062a\u0635\u0627\u0635",
    1258: "h\u1ea5p th\u1ee5",
    932: "\u5438\u97f3\u7387 \uff8a\uff9d",
    936: "\u5438\u58f0\u7cfb\u6570",
    949: "\ud761\uc74c\ub960",
    950: "\u5438\u97f3\u7387",
}


TEXT_FILES = {
    "crlf-blank-last.txt": lines("Band", "125 Hz", "250 Hz", ""),
    "mixed-breaks.txt": "a\nb\rc\n\rd\r\n\r\n\r\n",
    "ansi-1252.txt": "caf\xe9 \x80 \x81\r\nno break at the end",
    "utf8-bom.txt": b"\xef\xbb\xbfNa\xc3\xafve\r\n\xe2\x82\xac\r\n\xc3\x28 bad\r\n",
    "utf16le-bom-odd.txt": b"\xff\xfe" + "line\r\n\U0001F600\r\n".encode("utf-16-le") + b"\xd8",
    "utf16be-bom.txt": b"\xfe\xff" + "first\nsecond\n\n".encode("utf-16-be"),
}


def code_page_seeds():
    seeds = {}
    for index, page in enumerate(CODE_PAGES):
        text = CODE_PAGE_TEXTS.get(page, "Plain text 0.85")
        codec = "johab" if page == 1361 else "cp%d" % page
        seeds["cp%d.bin" % page] = bytes((index,)) + text.encode(codec, errors="replace")
    # Every byte of a single-byte code page, undefined ones among them.
    seeds["cp1252-all-bytes.bin"] = bytes((3,)) + bytes(range(256))
    seeds["cp1255-all-bytes.bin"] = bytes((6,)) + bytes(range(256))
    # A lead byte without its trail byte, and UTF-16 with a lone surrogate.
    seeds["cp932-cut-lead-byte.bin"] = bytes((10,)) + b"ab\x82"
    seeds["utf16-surrogates.bin"] = bytes((3,)) + "a\U0001F600b".encode("utf-16-le") + b"\x00\xd8x\x00"
    seeds["utf8-malformed.bin"] = bytes((0,)) + b"ok \xc3\xa9 \xe2\x82 \xf4\x90\x80\x80 \xc0\xaf \xed\xa0\x80"
    return seeds


HEADER = lines("     12            Old hall         JS") + "\r\n" * 10
REFERENCE = lines("  0.10" * 11 + "  0.20" * 10)
FACINGS_25 = lines("   0.01000   0.00800   0.10000", "   0.00500   0.00400   0.02000",
                   "   0.01200   0.30000   0.01000   0.32000   0.07000", "   2.50000")
LAYERS = lines(" 3.00000000000000E-0002 1.00000000000000E+0004", " 4.00000000000000E-0002-9.00000000000000E+0003")

JOB_FILES = {
    "layout-2.9.abs": lines("Dezozoro", "2.9", " " * 36 + "JS") + "Note one\r\n" + "\r\n" * 9 + LAYERS +
                      lines(" 0 0", "0", "0.080000 0 6.5000000000", "0", "0", " 100.00000",
                            "   0.00600   0.00600   0.09000", "   0.00600   0.00300   0.01350   0.01000", "3",
                            "   0.00900   0.25000   0.00800   0.27500   0.06500", "   1.20000",
                            "  0.00" * 21, "0 0"),
    "layout-2.8.abs": lines("Dezozoro", "2.8") + HEADER + LAYERS +
                      lines(" 4 3", "1", "0.100000 1 12.0000000000", "1", "1", " 250.00000",
                            "   0.01000   0.00800   0.10000", "   0.00500   0.00400   0.02000   0.03000", "9",
                            "   0.01200   0.30000   0.01000   0.32000   0.07000", "   2.50000") +
                      REFERENCE + lines("1 1"),
    "layout-2.7.abs": lines("Dezozoro", "2.7") + HEADER + LAYERS +
                      lines(" 4 3", "1", "0.100000 1 12.0000000000", "0", "0", " 100.00000") + FACINGS_25 +
                      REFERENCE + lines("1 0"),
    "layout-2.6.abs": lines("Dezozoro", "2.6") + HEADER + LAYERS + lines(" 0 0", "1", " 250.00000") + FACINGS_25 +
                      lines("0") + REFERENCE + lines("1 0"),
    "layout-2.5.abs": lines("Dezozoro", "2.5") + HEADER + LAYERS + lines(" 1 0") + FACINGS_25 + lines("7") +
                      REFERENCE + lines("0 1"),
    "layout-2.4-millimetres.abs": lines("Dezozoro", "2.4") + HEADER + lines("40 12000", "60 8000", " 2 1", "15 8 5") +
                                  REFERENCE,
    "layout-2.3-slots.abs": lines("Dezozoro", "2.3") + HEADER + lines("40 12000", "60 8000", " 3 0",
                                                                       "70 10 12 99 30 200") + REFERENCE,
    "layout-3.0-panel.abs": lines("Dezozoro", "3.0") + HEADER + LAYERS + lines(" 4 3", "8.5") + REFERENCE +
                            lines("0 0"),
    "cut-short.abs": lines("Dezozoro", "2.9") + HEADER + LAYERS[:30],
}

PANEL_MATERIALS = {
    "plain.txt": lines("Gypsum plasterboard", "720", "Plywood", "600.5 kg/m3 and a remark", "", "Steel sheet",
                       "+7850"),
    "lf-only.txt": "Chipboard\n650\nGlass\n2500\n",
    "thirteen.txt": lines(*sum((["Board %d" % i, str(500 + i)] for i in range(13)), [])) + "\r\n\r\n",
    "no-density-at-end.txt": lines("MDF board", "750", "Hardboard"),
    "bad-density.txt": lines("MDF board", "750", "Hardboard", "heavy", "Never read", "1"),
    "exponent-density.txt": lines("Lead", "1.134e4", "Blank density", "   "),
}

STYLE_SHEETS = {
    "bases.ini": lines("; body text and headings", "[Heading]", "Parent=Body", "FontSize=16", "FontBold=1",
                       "[Body]", "Model=0", "FontName=\"Times New Roman\"", "Tab1=100", "Required=1", "[Plain]",
                       "FontItalic=1", "[Note]", "BaseStyle=Heading", "FontSize=8", "[Copy]", "Model=Note",
                       "FontUnderline=1"),
    "borders.ini": lines("[Box]", "BorderStyle=RoundRect", "BorderWidth=30", "BrushColor=240,240,240",
                         "BorderColor=Red", "Margins=20", "[Shadow]", "Parent=Box", "BorderStyle=Shadow",
                         "[Beveled]", "BorderStyle=Beveled", "BrushStyle=Clear", "PenStyle=Dash",
                         "[Centered]", "Alignment=Center", "VertAlignment=Center", "TextDirection=RightToLeft",
                         "ChildrenStyle=\"Alignment=Right;FontSize=9\"", "FontCharset=Greek", "FontCase=Upper"),
    "circular.ini": lines("[Z]", "FontBold=1", "[A]", "Parent=B", "[B]", "Model=A"),
    "bad-value.ini": lines("[A]", "FontSize=big", "[B]", "Parent=Missing"),
}

STYLE_DEFINITIONS = {
    "definitions.txt": "\n".join([
        "Heading|FontSize=16;FontBold=1;FontColor=128,0,0",
        "Body|Heading",
        "Body|FontName|Courier New",
        "Quote|Parent=Body;FontItalic=1;LeftIndent=50;Tab1=100;Tab2=200",
        "Quote",
        "FontSize=9;Alignment=Justify;BorderStyle=Rect;BorderMargins=10",
        "0",
    ]),
    "canvas-styles.txt": "\n".join([
        "BrushColor=255,255,200;BorderStyle=Shadow;BorderWidth=15",
        "Model=0;PenStyle=DashDot;PenWidth=3;BorderStyle=Inset",
        "FontCharset=Symbol;FontName=Symbol;FontCase=FirstUpper",
        "TitleStyle=\"FontSize=14;FontBold=1\";ChildrenStyle=\"FontSize=8\"",
        "Margins=50;SpaceBefore=20;SpaceAfter=30;LineSpacing=5;FontDegreeAngle=45",
    ]),
    "errors.txt": "\n".join([
        "Bad:Name|FontSize=10",
        "Loop|Parent=Loop",
        "A|Model=B",
        "A|FontSize|2147483647",
        "FontSize=-5;Alignment=Nowhere",
        "Unknown",
    ]),
}

ENVIRONMENT = {
    "settings.ini": lines(
        "[Environment]", "Border_Bevel_Width=30", "Border_ClearColor=255,255,255", "Border_DarkColor=64,64,64",
        "Border_Radius=80", "Border_Shadow_Width=25", "Display_BackColor=Gray", "Display_LeftMargin=8",
        "OldAngledTextPositioning=1", "OldStyleManagement=0", "Signature_Reason=Reviewed",
        "Table_Body_Header_Style=BorderStyle=Rect;ChildrenStyle=\"Alignment=Center;BrushColor=230,230,255\"",
        "Table_Body_Footer_Style=BorderStyle=TopBottom;FontBold=1",
        "Table_Detail_Style=ChildrenStyle=\"BorderStyle=LeftRight;BorderLeftMargin=20\""),
    "bad-value.ini": lines("[environment]", "Border_Radius=40", "Border_ClearColor=1,2", "Border_Bevel_Width=5"),
    "other-section.ini": lines("[Viewer]", "Display_TopMargin=100", "[Environment]"),
}


# ---- Fonts -----------------------------------------------------------------------

SEED_TEXT = "Aa\u00e9\u00c5%1\u20ac"  # composites among them


def font_seeds(source):
    sys.path.insert(0, os.path.join(HERE, "..", "tests", "platform"))
    import make_test_fonts as fonts
    from fontTools import subset

    unicodes = [ord(c) for c in SEED_TEXT]
    seeds = {}

    def save(font, name):
        path = os.path.join(work, name)
        font.save(path)
        seeds[name] = path

    with tempfile.TemporaryDirectory() as work:
        for hinting in (True, False):
            font = fonts.ascii_subset(source, unicodes)
            if not hinting:
                options = subset.Options()
                options.hinting = False
                options.name_IDs = ["*"]
                subsetter = subset.Subsetter(options)
                subsetter.populate(unicodes=unicodes)
                subsetter.subset(font)
            fonts.rename(font, "Dz Seed Sans")
            save(font, "hinted.ttf" if hinting else "unhinted.ttf")
        fonts.symbol_font(source, work, unicodes)
        fonts.cff_font(source, work, unicodes)
        fonts.collection(source, work, unicodes)
        for made, name in (("DzSymbol.ttf", "symbol.ttf"), ("DzCffSans.otf", "cff.otf"),
                           ("DzCollection.ttc", "collection.ttc")):
            seeds[name] = os.path.join(work, made)
        for target in ("FontFace", "TrueTypeSubset"):
            for name, path in seeds.items():
                with open(path, "rb") as seed:
                    write(target, name, seed.read())

# Rich text: a settings byte (selection, wrapping, width), then RTF or plain text.
RICH_TEXTS = {
    "bold-word.rtf": b"\x10" + b"{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs24 one {\\b two} three}",
    "paragraphs-selected.rtf": b"\x20" + b"{\\rtf1 first\\par\\pard\\qc\\li720\\fi-360\\tx1440 second\\tab x\\par third\\par}",
    "tables-and-colours.rtf": b"\x31" + (b"{\\rtf1\\ansi\\ansicpg1251\\deff1{\\fonttbl{\\f0\\fcharset0 Arial;}{\\f1\\fcharset204{\\*\\panose 0}Cyr;}}"
                                      b"{\\colortbl;\\red255\\green0\\blue0;}\\cf1\\i\\ul\\strike\\protect \\'e4\\'e0 {\\f0\\'e9}}"),
    "unicode-and-skips.rtf": b"\x02" + (b"{\\rtf1\\uc2 \\u8364\\'80\\'80 {\\*\\generator x}{\\info{\\title t}}"
                                      b"{\\field{\\*\\fldinst HYPERLINK}{\\fldrslt link}}\\bin4 {}{} \\u-3913?}"),
    "bullets.rtf": b"\x40" + b"{\\rtf1{\\*\\pn\\pnlvlblt{\\pntxtb\\'b7}}{\\pntext\\'b7\\tab}item one\\par item two\\par}",
    "shift-jis.rtf": b"\x09" + b"{\\rtf1{\\fonttbl{\\f0\\fcharset128 Mincho;}}\\f0 \\'82\\'a0\\'82 end}",
    "plain.txt": b"\x00" + b"plain line\r\nnext line\nlast\r",
    "unclosed.rtf": b"\x01" + b"{\\rtf1{{{\\b deep {\\i deeper",
}


# ---- Metafiles: enhanced and Windows ----------------------------------------------

def emf_record(kind, *fields, tail=b""):
    """A record of 32-bit fields ("i" signed, "I" unsigned, "f" float by type) and raw bytes, padded to 4."""
    body = b"".join(struct.pack("<" + ("f" if isinstance(v, float) else "i" if v < 0 else "I"), v) for v in fields) + tail
    body += b"\0" * (-len(body) % 4)
    return struct.pack("<II", kind, 8 + len(body)) + body


def emf(records, width=1000, height=500):
    """An EMF file of the records: header (frame in 0.01 mm of a 96-dpi reference device), records, end record."""
    description = "Seeds\0Metafile\0\0".encode("utf-16-le")
    header_size = 108 + len(description)
    eof = emf_record(14, 0, 16, 20)
    total = header_size + sum(len(r) for r in records) + len(eof)
    header = struct.pack("<II4i4iIIIIHHIIIiiiiIIIii", 1, header_size, 0, 0, width - 1, height - 1,
                         0, 0, width * 2540 // 96, height * 2540 // 96, 0x464D4520, 0x10000, total,
                         len(records) + 2, 8, 0, len(description) // 2, 108, 0, 960, 960, 254, 254, 0, 0, 0,
                         254000, 254000) + description
    return header + b"".join(records) + eof


def dib_24bit_2x2():
    info = struct.pack("<IiiHHIIiiII", 40, 2, 2, 1, 24, 0, 16, 0, 0, 0, 0)
    return info, bytes((0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0))


def points16(*xy):
    return struct.pack("<%dh" % len(xy), *xy)


def shapes_emf():
    return emf([
        emf_record(17, 8), emf_record(9, 2000, 1000), emf_record(11, 1000, 500), emf_record(10, -10, 5),
        emf_record(38, 1, 1, 3, 0, 0x0000FF),                      # CreatePen dash, width 3
        emf_record(39, 2, 2, 0x00FF00, 4),                          # CreateBrushIndirect hatched cross
        emf_record(37, 1), emf_record(37, 2), emf_record(19, 2), emf_record(20, 7),
        emf_record(43, 10, 10, 500, 300), emf_record(42, 600, 100, 1900, 900),
        emf_record(86, 0, 0, 0, 0, 3, tail=points16(0, 0, 100, 0, 50, 80)),
        emf_record(91, 0, 0, 0, 0, 2, 6, 3, 3, tail=points16(0, 0, 9, 0, 9, 9, 20, 20, 30, 20, 30, 30)),
        emf_record(45, 0, 0, 400, 400, 400, 200, 200, 0), emf_record(47, 0, 0, 400, 400, 400, 200, 200, 0),
        emf_record(44, 100, 100, 900, 700, 50, 60), emf_record(27, 5, 5), emf_record(54, 700, 400),
        emf_record(87, 0, 0, 0, 0, 2, tail=points16(1, 1, 50, 50)), emf_record(37, 0x80000008),
        emf_record(40, 1), emf_record(20, 99), emf_record(41, 0, 0, 0, 0, 0),
    ])


def text_path_clip_emf():
    font = struct.pack("<Iiiiii8B", 1, -40, 0, 900, 0, 700, 1, 1, 0, 0, 0, 0, 0, 0) + "Arial".encode("utf-16-le").ljust(64, b"\0")
    chars = "Hello".encode("utf-16-le") + b"\0\0"
    text = emf_record(84, 0, 0, 0, 0, 1, 0.0, 0.0, 100, 200, 5, 76, 2, 0, 0, 0, 0, 88, tail=chars + struct.pack("<5i", 20, 20, 20, 20, 20))
    region = struct.pack("<IIII4i4i4i", 32, 1, 2, 32, 0, 0, 60, 60, 0, 0, 30, 30, 40, 40, 60, 60)
    return emf([
        emf_record(82, tail=font), emf_record(37, 1), emf_record(22, 24 | 2), emf_record(24, 0xFF0000),
        emf_record(18, 1), text, emf_record(33), emf_record(35, 1.0, 0.2, -0.2, 1.0, 10.0, 5.0),
        emf_record(36, 2.0, 0.0, 0.0, 2.0, 0.0, 0.0, 2), emf_record(59), emf_record(43, 0, 0, 100, 100),
        emf_record(42, 20, 20, 80, 80), emf_record(61), emf_record(60), emf_record(67, 5),
        emf_record(30, 5, 5, 90, 90), emf_record(29, 40, 40, 50, 50),
        emf_record(75, len(region), 2, tail=region), emf_record(43, 0, 0, 200, 200), emf_record(34, -1),
        emf_record(59), emf_record(42, 0, 0, 50, 50), emf_record(60), emf_record(62, 0, 0, 0, 0),
        emf_record(83, 0, 0, 0, 0, 1, 0.0, 0.0, 10, 10, 3, 76, 0, 0, 0, 0, 0, 0, tail=b"\x80AB\0"),
    ])


def bitmaps_emf():
    info, bits = dib_24bit_2x2()
    stretch = emf_record(81, 0, 0, 9, 9, 10, 10, 0, 0, 2, 2, 80, len(info), 80 + len(info), len(bits), 0, 0x00CC0020, 300, 200,
                         tail=info + bits)
    bitblt = emf_record(76, 0, 0, 9, 9, 0, 0, 100, 50, 0x00F00021, 0, 0, 1.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0, 0, 0, 0, 0, 0)
    blend = emf_record(114, 0, 0, 9, 9, 400, 100, 200, 200, 0x01800000, 0, 0, 1.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0, 0,
                       108, len(info), 108 + len(info), len(bits), 2, 2, tail=info + bits)
    pattern = emf_record(94, 1, 0, 32, len(info), 32 + len(info), len(bits), tail=info + bits)
    return emf([stretch, bitblt, blend, pattern, emf_record(37, 1), emf_record(43, 500, 300, 900, 480),
                emf_record(21, 4), emf_record(80, 0, 0, 9, 9, 10, 10, 0, 0, 2, 2, 76, len(info), 76 + len(info),
                                               len(bits), 0, 0, 2, tail=info + bits)])


def wmf_record(function, *words, tail=b""):
    body = struct.pack("<%dh" % len(words), *words) + tail
    body += b"\0" * (len(body) % 2)
    return struct.pack("<IH", 3 + len(body) // 2, function) + body


def wmf(records, box=None, inch=1440):
    out = b""
    if box:
        out += struct.pack("<IH4hHIH", 0x9AC6CDD7, 0, *box, inch, 0, 0)
    body = b"".join(records) + wmf_record(0)
    return out + struct.pack("<HHHIHIH", 1, 9, 0x300, 9 + len(body) // 2, 4, 64, 0) + body


def wmf_seeds():
    info, bits = dib_24bit_2x2()
    font = struct.pack("<5h8B", -30, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0) + b"Times New Roman\0"
    placeable = wmf([
        wmf_record(0x02FC, 0, 0xFF, 0, 0), wmf_record(0x012D, 0), wmf_record(0x02FA, 0, 2, 0, 0, 0),
        wmf_record(0x012D, 1), wmf_record(0x041B, 720, 720, 0, 0), wmf_record(0x0418, 700, 1400, 20, 760),
        wmf_record(0x0324, 3, 0, 0, 100, 0, 50, 90), wmf_record(0x0538, 2, 3, 3, 0, 0, 9, 0, 9, 9, 20, 20, 30, 20, 30, 30),
        wmf_record(0x02FB, tail=font), wmf_record(0x012D, 2), wmf_record(0x0521, 5, tail=b"Hello\0" + struct.pack("<hh", 600, 100)),
        wmf_record(0x01F0, 0), wmf_record(0x06FF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), wmf_record(0x012D, 0),
    ], box=(0, 0, 1440, 720))
    window = wmf([
        wmf_record(0x0103, 8), wmf_record(0x020B, 0, 0), wmf_record(0x020C, 500, 1000),
        wmf_record(0x0A32, 100, 50, 2, 2, 0, 0, 100, 20, tail=b"OK" + struct.pack("<2h", 30, 30)),
        wmf_record(0x0F43, 0x20, 0xCC, 0, 2, 2, 0, 0, 200, 300, 10, 10, tail=info + bits),
        wmf_record(0x0142, 5, 0, tail=info + bits), wmf_record(0x012D, 0), wmf_record(0x061D, 0x21, 0xF0, 100, 100, 500, 500),
        wmf_record(0x0817, 1, 2, 3, 4, 400, 300, 200, 100), wmf_record(0x0127, -1), wmf_record(0x020F, 5, 5),
    ])
    return {"placeable.wmf": placeable, "window-bitmaps.wmf": window}


METAFILES = {
    "shapes.emf": shapes_emf(),
    "text-path-clip.emf": text_path_clip_emf(),
    "bitmaps.emf": bitmaps_emf(),
    **wmf_seeds(),
}


# ---- Table files ----------------------------------------------------------------
# The first byte: bit 0 comma-separated (else tab-separated), bit 1 Unicode
# text (else Ansi); the rest is the file.

TABLE_FILES = {
    "header.tsv": "\x00" + lines("Item\tQty\tCity", "Item 1\t3\tOslo", "Item 2\t4.5\tBergen"),
    "quoted.csv": "\x01" + lines("Region,City,Product", 'North,Oslo,"Apples, red"', 'South,"Ber""gen",Figs,'),
    "quoted-tabs-dates.tsv": '\x00"a\tb"\t1\n12/13/2026\t2\n\t\t\n',
    "empty.csv": "\x01",
    "single-line.csv": "\x01only,one,line",
    "short-records.csv": "\x01" + lines("Item,Qty,Note", "A,1,x", "B,", "C,1200,"),
    "short-records.tsv": "\x00" + lines("No\tQty\tNote", "1\t1\tx", "2", "3\t1200"),
    "utf8-bom.tsv": "\x02\xef\xbb\xbf" + lines("Name\tVal", "x\t1"),
    "bom-under-ansi.tsv": "\x00\xef\xbb\xbf" + lines("Name\tVal", "x\t1"),
}


def main():
    for name, data in BITMAPS.items():
        write("BmpImage", name, data)
        write("ImageEncoders", name, data)
    for name, data in IMAGE_FILES.items():
        write("ImageFile", name, data)
    for name, data in TIFF_PAGES.items():
        write("TiffPages", name, data)
    for name, data in INI_FILES.items():
        write("IniFile", name, data)
    for name, data in TEXT_FILES.items():
        write("TextFile", name, data)
    for name, data in TABLE_FILES.items():
        write("TableFile", name, data)
    for name, data in table_pictures().items():
        write("TablePictureData", name, data)
    for name, data in sqlite_records().items():
        write("SqliteRecords", name, data)
    for name, data in RICH_TEXTS.items():
        write("RichText", name, data)
        write("RtfReader", name, data)
    for name, data in code_page_seeds().items():
        write("CodePageText", name, data)
    for name, data in JOB_FILES.items():
        write("JobFile", name, data)
    for name, data in PANEL_MATERIALS.items():
        write("PanelMaterialFile", name, data)
    for name in ("LWPanelMaterial.txt", "PanelMaterial.txt"):
        shutil.copyfile(os.path.join(HERE, "..", "app", "data", name), os.path.join(CORPUS, "PanelMaterialFile", name))
    for name, data in STYLE_SHEETS.items():
        write("StyleSheet", name, data)
    for name, data in STYLE_DEFINITIONS.items():
        write("StyleDefinition", name, data.encode("utf-8"))
    for name, data in ENVIRONMENT.items():
        write("Environment", name, data)
    for name, data in METAFILES.items():
        write("MetafilePlay", name, data)
    font_seeds(sys.argv[1] if len(sys.argv) > 1 else LIBERATION_SANS)


if __name__ == "__main__":
    main()
