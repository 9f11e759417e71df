#pragma once
// The PDF objects of the fonts a document drew with, written when it ends:
// for one-byte (Ansi) text a TrueType font with its widths, descriptor and
// encoding; for Unicode text a Type0 font whose codes are the UTF-16 code
// units, over a CIDFontType2 font whose CIDs are the glyphs of its embedded
// subset, with the encoding and ToUnicode CMaps, default and individual
// widths. A manager none of whose characters was drawn writes nothing and
// keeps object number 0.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quib {

class TFontManager;
class TFontManager_Ansi;
class TFontManager_Unicode;
class TPdfCanvas;

// Every manager of the canvas, in list order.
void WriteFontObjects(TPdfCanvas& aCanvas);

// The font's objects; the manager's PdfObjNo becomes its font dictionary's.
void WritePdf(TPdfCanvas& aCanvas, TFontManager_Ansi& aManager);
void WritePdf(TPdfCanvas& aCanvas, TFontManager_Unicode& aManager);

// The subset of the used characters (with its own cmap) as a font-program
// stream: its object number and the number of glyphs the subset holds
// (glyphs 0 to GlyphCount - 1).
struct TEmbeddedFont {
  std::int32_t ObjNo = 0;
  std::uint32_t GlyphCount = 0;
};
TEmbeddedFont EmbedFont(TPdfCanvas& aCanvas, TFontManager& aManager);

// The CID set of a subset of aGlyphCount glyphs: one bit per CID from the
// most significant bit of the first byte on, set for CIDs 0 to
// aGlyphCount - 1, which are the subset's glyphs.
std::string CidSetBytes(std::uint32_t aGlyphCount);

// An encoding dictionary: WinAnsiEncoding with the differences of aLines;
// its object number.
std::int32_t WriteFontEncoding(TPdfCanvas& aCanvas, std::span<const std::string_view> aLines);

// The "/DW" and "/W" entries of a CIDFontType2 font: the most frequent
// width of the used characters as the default (500 without any), the
// others by subset glyph, as lists of consecutive glyphs or ranges of
// consecutive glyphs of one width. A font readers type with (MustSelectAll)
// also gives glyph 0 the width of the font program's .notdef.
std::vector<std::string> CidWidthEntries(const TFontManager& aManager);

}  // namespace quib
