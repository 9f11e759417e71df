#include "docengine/pdf/PdfFontObjects.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <utility>
#include <variant>

#include "docengine/core/fonts/FontManager.h"
#include "docengine/core/fonts/FontManagerAnsi.h"
#include "docengine/core/fonts/FontManagerUnicode.h"
#include "docengine/core/document/Quib.h"
#include "docengine/core/streams/QuibMemoryStream.h"
#include "docengine/pdf/PdfCMaps.h"
#include "docengine/pdf/PdfCanvas.h"
#include "docengine/pdf/PdfFontEncodings.h"
#include "docengine/pdf/PdfNames.h"
#include "docengine/pdf/PdfNumbers.h"
#include "docengine/pdf/TrueTypeFontFile.h"
#include "platform/text/ByteOrder.h"

namespace quib {
namespace {

// Descriptor flags.
constexpr int FlagSerif = 2;
constexpr int FlagSymbolic = 4;
constexpr int FlagScript = 8;
constexpr int FlagNonsymbolic = 32;
constexpr int FlagItalic = 64;
// Bits of the pitch-and-family byte the serif and script flags follow.
constexpr std::uint8_t FamilyRomanBit = 0x10;
constexpr std::uint8_t FamilyScriptBit = 0x40;

// A width line is written once it is longer than this.
constexpr std::size_t WidthLineLength = 80;

bool HasUsedCharacter(const TFontManager& aManager) {
  for (int i = 0; i < aManager.CodeRowCount(); ++i) {
    if (aManager.CodeRows(i).SelectedCharCount() > 0) return true;
  }
  return false;
}

std::string Integer(std::int64_t aValue) { return std::string(TPdfNumber(aValue).View()); }

// Pixels of the measuring bitmap at size 1000, in glyph units.
std::int64_t GlyphUnits(const TFontManager& aManager, double aPixels) {
  return static_cast<std::int64_t>(std::nearbyint(aManager.PixelToPoint(aPixels)));
}

// The bounding box of all the font's glyphs in glyph units (left, bottom,
// right, top), from its header; from the measured metrics when the font
// gives no readable header.
std::array<std::int64_t, 4> FontBoundingBox(const TFontManager& aManager) {
  constexpr std::size_t HeadSize = 54;
  constexpr std::size_t UnitsPerEmAt = 18;
  constexpr std::size_t BoxAt = 36;
  std::array<std::byte, HeadSize> head{};
  const std::optional<std::size_t> read = aManager.ReadFontData(TTrueTypeFontFile::NameToTag("head"), 0, head);
  const std::uint16_t unitsPerEm = read.value_or(0) >= HeadSize ? platform::LoadBigEndian16(head, UnitsPerEmAt) : 0;
  if (unitsPerEm == 0) {
    const platform::TFontBox& box = aManager.OutlineTextMetrics().otmrcFontBox;
    return {GlyphUnits(aManager, box.left), GlyphUnits(aManager, box.bottom), GlyphUnits(aManager, box.right),
            GlyphUnits(aManager, box.top)};
  }
  std::array<std::int64_t, 4> box{};
  for (std::size_t i = 0; i < box.size(); ++i) {
    const auto fontUnits = static_cast<std::int16_t>(platform::LoadBigEndian16(head, BoxAt + 2 * i));
    box[i] = static_cast<std::int64_t>(std::nearbyint(fontUnits * 1000.0 / unitsPerEm));
  }
  return box;
}

// The vertical stem width readers use when they stand in for a font: the
// usual estimate from the weight class, 43 for regular and 125 for bold.
int EstimatedStemV(int aWeight) {
  const double weight = std::clamp(aWeight, 100, 900);
  const double share = (weight - 50) / 900;
  return static_cast<int>(std::nearbyint(10 + 220 * share * share));
}

int DescriptorFlags(const TFontManager& aManager) {
  const platform::TTextMetric& metrics = aManager.TextMetrics();
  int flags = aManager.Symbolic() ? FlagSymbolic : FlagNonsymbolic;
  if ((metrics.tmPitchAndFamily & FamilyRomanBit) != 0) flags += FlagSerif;
  if ((metrics.tmPitchAndFamily & FamilyScriptBit) != 0) flags += FlagScript;
  if (metrics.tmItalic != 0) flags += FlagItalic;
  return flags;
}

// The name after /FontName/ and /BaseFont/.
std::string FontName(const TFontManager& aManager) { return EscapePdfName(aManager.PostScriptFontName()); }

std::int32_t WriteFontDescriptor(TPdfCanvas& aCanvas, const TFontManager& aManager, std::int32_t aFontFileObjNo,
                                 std::int32_t aCidSetObjNo = 0) {
  const platform::TTextMetric& metrics = aManager.TextMetrics();
  const platform::TOutlineTextMetric& outline = aManager.OutlineTextMetrics();
  const std::string ascent = Integer(GlyphUnits(aManager, metrics.tmAscent));
  const std::array<std::int64_t, 4> box = FontBoundingBox(aManager);
  const std::int32_t objNo = aCanvas.BeginObject();
  aCanvas.EmitLine("/Type/FontDescriptor");
  aCanvas.EmitLine("/FontName/" + FontName(aManager));
  aCanvas.EmitLine("/Ascent " + ascent);
  aCanvas.EmitLine("/Descent " + Integer(GlyphUnits(aManager, -metrics.tmDescent)));
  aCanvas.EmitLine("/ItalicAngle " + Integer(static_cast<std::int64_t>(std::nearbyint(outline.otmItalicAngle / 10.0))));
  aCanvas.EmitLine("/CapHeight " + ascent);
  aCanvas.EmitLine("/StemV " + Integer(EstimatedStemV(metrics.tmWeight)));
  aCanvas.EmitLine("/Flags " + Integer(DescriptorFlags(aManager)));
  aCanvas.EmitLine("/FontBBox[" + Integer(box[0]) + " " + Integer(box[1]) + " " + Integer(box[2]) + " " +
                   Integer(box[3]) + "]");
  if (aFontFileObjNo != 0) aCanvas.EmitLine("/FontFile2 " + ObjRef(aFontFileObjNo));
  if (aCidSetObjNo != 0) aCanvas.EmitLine("/CIDSet " + ObjRef(aCidSetObjNo));
  aCanvas.EndDictObject();
  return objNo;
}

// The CID set stream of a subset, compressed as its font program is.
std::int32_t WriteCidSet(TPdfCanvas& aCanvas, std::uint32_t aGlyphCount) {
  TQuibMemoryStream bits;
  bits.WriteRawByteString(CidSetBytes(aGlyphCount));
  const std::int32_t objNo = aCanvas.BeginObject();
  aCanvas.WriteStreamObject(bits, objNo, aCanvas.CompressesStream(TPdfStreamKind::FontProgram));
  return objNo;
}

// The widths of the codes from the first to the last used one, 0 for
// those not used, as an array object of lines of about 80 characters.
std::int32_t WriteWidthsArray(TPdfCanvas& aCanvas, const TFontCodeRow& aRow) {
  const std::int32_t objNo = aCanvas.BeginObjectWithLine({});
  std::string text = "[";
  for (int index = aRow.FirstSelectedCharIndex(); index <= aRow.LastSelectedCharIndex(); ++index) {
    if (text.size() > WidthLineLength) {
      aCanvas.EmitLine(text);
      text.clear();
    }
    const auto i = static_cast<std::uint8_t>(index);
    AppendPdfInteger(text, aRow.CharSelected(i) ? aRow.CharGlWidth(i) : 0);
    text += ' ';
  }
  aCanvas.EmitLine(text + "]");
  aCanvas.EndObject({});
  return objNo;
}

std::int32_t WriteCidSystemInfo(TPdfCanvas& aCanvas) {
  const std::int32_t objNo = aCanvas.BeginObject();
  aCanvas.EmitLine("/Registry" + aCanvas.PdfLiteralString("Adobe", objNo));
  aCanvas.EmitLine("/Ordering" + aCanvas.PdfLiteralString("Identity", objNo));
  aCanvas.EmitLine("/Supplement 0");
  aCanvas.EndDictObject();
  return objNo;
}

// A run of glyphs of the width text: a list of consecutive glyphs with
// their widths, or a range of consecutive glyphs of one width.
struct TWidthRun {
  std::uint16_t FirstGlyph = 0;
  std::uint16_t LastGlyph = 0;
  std::vector<int> Widths;
  bool Range = false;
};

void AppendRun(std::string& aText, const TWidthRun& aRun) {
  if (!aText.empty() && !aText.ends_with(']')) aText += ' ';
  AppendPdfInteger(aText, aRun.FirstGlyph);
  if (aRun.Range) {
    aText += ' ';
    AppendPdfInteger(aText, aRun.LastGlyph);
    aText += ' ';
    AppendPdfInteger(aText, aRun.Widths.front());
    return;
  }
  aText += '[';
  for (std::size_t i = 0; i < aRun.Widths.size(); ++i) {
    if (i > 0) aText += ' ';
    AppendPdfInteger(aText, aRun.Widths[i]);
  }
  aText += ']';
}

// The ToUnicode CMap stream; its object number. Compressed as the CMaps of
// Unicode fonts are.
std::int32_t WriteToUnicodeObject(TPdfCanvas& aCanvas, const TFontManager& aManager, TToUnicodeCodes aCodes) {
  TQuibMemoryStream toUnicode;
  WriteToUnicodeCMap(aManager, aCodes, toUnicode);
  const std::int32_t objNo = aCanvas.BeginObject();
  aCanvas.WriteStreamObject(toUnicode, objNo, aCanvas.CompressesStream(TPdfStreamKind::UnicodeCMap));
  return objNo;
}

}  // namespace

void WriteFontObjects(TPdfCanvas& aCanvas) {
  const TFontManagerList& managers = aCanvas.FontManagers();
  for (int i = 0; i < managers.Count(); ++i) {
    std::visit([&aCanvas](auto* manager) { WritePdf(aCanvas, *manager); }, managers.Items(i)->Kind());
  }
}

void WritePdf(TPdfCanvas& aCanvas, TFontManager_Ansi& aManager) {
  aManager.ComputeSelections();
  const TFontCodeRow& row = aManager.CodeRow();
  if (row.SelectedCharCount() == 0) return;
  const bool embedded = aCanvas.Quib().EmbedFonts();
  const std::int32_t fontFileObjNo = embedded ? EmbedFont(aCanvas, aManager).ObjNo : 0;
  const std::int32_t widthsObjNo = WriteWidthsArray(aCanvas, row);
  const std::int32_t descriptorObjNo = WriteFontDescriptor(aCanvas, aManager, fontFileObjNo);
  // The glyph names of the code page: a reader finds each code's glyph
  // through its name's character, in its own font or in the embedded
  // subset, whose character map is keyed by the same characters.
  const std::span<const std::string_view> differences = FontEncodingDifferences(aManager.Charset());
  const std::int32_t encodingObjNo = differences.empty() ? 0 : WriteFontEncoding(aCanvas, differences);
  // Text extraction reads the characters of WinAnsiEncoding's names right
  // from a font the reader supplies. Every other font maps each code to
  // its character, so that extraction never rests on the names, some of
  // which stand for two characters ("Delta" the Greek letter and the
  // increment sign, "mu" the letter and the micro sign). A symbol font's
  // codes stand for no characters.
  const bool namesSuffice = !embedded && differences.empty();
  const std::int32_t toUnicodeObjNo = aManager.Symbolic() || namesSuffice
                                          ? 0
                                          : WriteToUnicodeObject(aCanvas, aManager, TToUnicodeCodes::OneByte);

  aManager.SetPdfObjNo(aCanvas.BeginObject());
  aCanvas.EmitLine("/Type/Font");
  aCanvas.EmitLine("/Subtype/TrueType");
  aCanvas.EmitLine("/Name" + aManager.PdfFontName());
  aCanvas.EmitLine("/BaseFont/" + FontName(aManager));
  aCanvas.EmitLine(encodingObjNo != 0 ? "/Encoding " + ObjRef(encodingObjNo) : "/Encoding/WinAnsiEncoding");
  aCanvas.EmitLine("/FirstChar " + Integer(row.FirstSelectedCharNo()));
  aCanvas.EmitLine("/LastChar " + Integer(row.LastSelectedCharNo()));
  aCanvas.EmitLine("/Widths " + ObjRef(widthsObjNo));
  aCanvas.EmitLine("/FontDescriptor " + ObjRef(descriptorObjNo));
  if (toUnicodeObjNo != 0) aCanvas.EmitLine("/ToUnicode " + ObjRef(toUnicodeObjNo));
  aCanvas.EndDictObject();
}

void WritePdf(TPdfCanvas& aCanvas, TFontManager_Unicode& aManager) {
  aManager.ComputeSelections();
  if (!HasUsedCharacter(aManager)) return;
  aManager.GiveUsedCharactersCodes();
  const std::string name = FontName(aManager);
  const std::int32_t systemInfoObjNo = WriteCidSystemInfo(aCanvas);
  // Unicode text always embeds its font: the CIDs are the subset's glyphs.
  const TEmbeddedFont fontFile = EmbedFont(aCanvas, aManager);
  // PDF/A names the glyphs a subset holds, and the map from CIDs to them,
  // which is the identity.
  const bool pdfA = aCanvas.Quib().PDF_A();
  const std::int32_t cidSetObjNo = pdfA ? WriteCidSet(aCanvas, fontFile.GlyphCount) : 0;

  const bool compressCMaps = aCanvas.CompressesStream(TPdfStreamKind::UnicodeCMap);
  TQuibMemoryStream cmap;
  WriteCMap(aManager, name, cmap);
  const std::int32_t cmapObjNo = aCanvas.BeginObject();
  aCanvas.EmitLine("/Type/CMap");
  aCanvas.EmitLine("/CMapName/" + name);
  aCanvas.EmitLine("/CIDSystemInfo " + ObjRef(systemInfoObjNo));
  aCanvas.WriteStreamObject(cmap, cmapObjNo, compressCMaps);

  // What text extraction reads: the codes are the characters themselves.
  const std::int32_t toUnicodeObjNo = WriteToUnicodeObject(aCanvas, aManager, TToUnicodeCodes::TwoByte);

  const std::int32_t descriptorObjNo = WriteFontDescriptor(aCanvas, aManager, fontFile.ObjNo, cidSetObjNo);

  const std::int32_t descendantObjNo = aCanvas.BeginObject();
  aCanvas.EmitLine("/Type/Font");
  aCanvas.EmitLine("/Subtype/CIDFontType2");
  aCanvas.EmitLine("/BaseFont/" + name);
  aCanvas.EmitLine("/CIDSystemInfo " + ObjRef(systemInfoObjNo));
  aCanvas.EmitLine("/FontDescriptor " + ObjRef(descriptorObjNo));
  if (pdfA) aCanvas.EmitLine("/CIDToGIDMap/Identity");
  for (const std::string& entry : CidWidthEntries(aManager)) aCanvas.EmitLine(entry);
  aCanvas.EndDictObject();

  aManager.SetPdfObjNo(aCanvas.BeginObject());
  aCanvas.EmitLine("/Type/Font");
  aCanvas.EmitLine("/Subtype/Type0");
  aCanvas.EmitLine("/Name" + aManager.PdfFontName());
  aCanvas.EmitLine("/BaseFont/" + EscapePdfName(aManager.PostScriptFontName() + "-Identity-H"));
  aCanvas.EmitLine("/Encoding " + ObjRef(cmapObjNo));
  aCanvas.EmitLine("/DescendantFonts[" + ObjRef(descendantObjNo) + "]");
  aCanvas.EmitLine("/ToUnicode " + ObjRef(toUnicodeObjNo));
  aCanvas.EndDictObject();
}

TEmbeddedFont EmbedFont(TPdfCanvas& aCanvas, TFontManager& aManager) {
  TQuibMemoryStream subset;
  TTrueTypeFontFile file(aManager);
  file.MakeSubset(subset, true);
  const std::int32_t objNo = aCanvas.BeginObject();
  aCanvas.EmitLine("/Length1 " + Integer(static_cast<std::int64_t>(subset.Size())));
  aCanvas.WriteStreamObject(subset, objNo, aCanvas.CompressesStream(TPdfStreamKind::FontProgram));
  return {objNo, file.NumberOfGlyphsOut()};
}

std::string CidSetBytes(std::uint32_t aGlyphCount) {
  std::string bits((aGlyphCount + 7) / 8, '\xFF');
  if (const std::uint32_t rest = aGlyphCount % 8; rest != 0) {
    bits.back() = static_cast<char>((0xFFu << (8 - rest)) & 0xFFu);
  }
  return bits;
}

std::int32_t WriteFontEncoding(TPdfCanvas& aCanvas, std::span<const std::string_view> aLines) {
  const std::int32_t objNo = aCanvas.BeginObject();
  aCanvas.EmitLine("/Type/Encoding");
  aCanvas.EmitLine("/BaseEncoding/WinAnsiEncoding");
  aCanvas.EmitLine("/Differences [");
  for (const std::string_view line : aLines) aCanvas.EmitLine(line);
  aCanvas.EmitLine("]");
  aCanvas.EndDictObject();
  return objNo;
}

std::vector<std::string> CidWidthEntries(const TFontManager& aManager) {
  // The (subset glyph, width) pairs of the used characters in code order,
  // and how often each width occurs.
  std::vector<std::pair<std::uint16_t, int>> pairs;
  std::vector<std::pair<int, int>> counts;  // width, occurrences, in order of first use
  // A reader draws glyph 0 for a code the CMap lacks, such as a character
  // typed into a form field that the font does not have: in a font readers
  // type with, it advances as the font program says.
  if (aManager.MustSelectAll()) pairs.emplace_back(0, aManager.NotdefWidth());
  for (int i = 0; i < aManager.CodeRowCount(); ++i) {
    const TFontCodeRow& row = aManager.CodeRows(i);
    if (row.SelectedCharCount() == 0) continue;
    for (int index = row.FirstSelectedCharIndex(); index <= row.LastSelectedCharIndex(); ++index) {
      const auto at = static_cast<std::uint8_t>(index);
      if (!row.CharSelected(at)) continue;
      const int width = row.CharGlWidth(at);
      const std::uint16_t glyph = row.GlyphIndexInSubset(at);
      // Glyph 0 has one width, whichever codes show it.
      if (glyph != 0 || std::ranges::find(pairs, glyph, &std::pair<std::uint16_t, int>::first) == pairs.end()) {
        pairs.emplace_back(glyph, width);
      }
      const auto counted = std::ranges::find(counts, width, &std::pair<int, int>::first);
      if (counted == counts.end()) {
        counts.emplace_back(width, 1);
      } else {
        ++counted->second;
      }
    }
  }
  int defaultWidth = 500;
  int best = 0;
  for (const auto& [width, count] : counts) {
    if (count > best) {
      best = count;
      defaultWidth = width;
    }
  }
  std::erase_if(pairs, [&](const auto& pair) { return pair.second == defaultWidth; });

  // Runs of glyphs that follow one another: a list while the widths vary,
  // a range while they stay equal. A gap between glyphs (a glyph of the
  // default width, or one a composite glyph brought in) always ends a run,
  // since a range would give its width to the glyphs in the gap.
  std::string text;
  std::optional<TWidthRun> run;
  for (const auto& [glyph, width] : pairs) {
    if (run.has_value()) {
      bool joins = false;
      if (glyph == run->LastGlyph + 1) {
        if (run->Widths.size() == 1) {
          run->Range = width == run->Widths.front();
          joins = true;
        } else {
          joins = !run->Range || width == run->Widths.front();
        }
      }
      if (joins) {
        run->LastGlyph = glyph;
        run->Widths.push_back(width);
        continue;
      }
      AppendRun(text, *run);
    }
    run = TWidthRun{glyph, glyph, {width}, false};
  }
  if (run.has_value()) AppendRun(text, *run);

  std::vector<std::string> entries{"/DW " + Integer(defaultWidth)};
  if (!text.empty()) entries.push_back("/W[" + text + "]");
  return entries;
}

}  // namespace quib
