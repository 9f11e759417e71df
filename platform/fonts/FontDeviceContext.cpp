#include "platform/fonts/FontDeviceContext.h"

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include "platform/text/CodePageText.h"
#include "platform/system/Locale.h"
#include "platform/text/Utf16.h"

namespace platform {
namespace {

// The charset a face answers with for the one asked: the symbol charset for
// a symbol face; the one asked when the face covers it (or does not say
// what it covers); else the first the face covers.
TFontCharset FaceCharset(const FaceInfo& face, TFontCharset asked) {
  if (face.SymbolEncoded) return SYMBOL_CHARSET;
  if (asked == DEFAULT_CHARSET) asked = CodePageCharset(CurrentLocale().AnsiCodePage).value_or(ANSI_CHARSET);
  if (!face.HasCodePageRange || CodePageRangeCovers(face.CodePageRange1, face.CodePageRange2, asked)) {
    return asked;
  }
  for (const TFontCharset charset : CharsetPreference) {
    if (CodePageRangeCovers(face.CodePageRange1, face.CodePageRange2, charset)) return charset;
  }
  return ANSI_CHARSET;
}

// The largest em, in pixels, whose metrics stay ints: a metric is at most
// 65535 font units, and the text metrics add up to a few of them.
double LargestEmPixels(const FaceInfo& face) {
  constexpr double LargestFontUnits = 65535;
  constexpr double MetricsAdded = 4;
  return std::numeric_limits<int>::max() * static_cast<double>(face.UnitsPerEm) / (LargestFontUnits * MetricsAdded);
}

}  // namespace

FontDeviceContext::FontDeviceContext(int pixelsPerInch)
    : pixelsPerInch_(pixelsPerInch > 0 ? pixelsPerInch : DefaultPixelsPerInch) {
  SelectFont(TFont());
}

void FontDeviceContext::SelectFont(const TFont& font) {
  TFont selected;
  selected.SetPixelsPerInch(pixelsPerInch_);
  selected.Assign(font);
  const TFontStyles style = selected.Style();
  ResolvedFace resolved =
      ResolveFace(selected.Name(), style.Contains(TFontStyle::fsBold), style.Contains(TFontStyle::fsItalic));
  const FaceInfo& info = resolved.Face->Info();
  const double emPixels = EmPixelsForHeight(info, selected.Height(), pixelsPerInch_);
  if (emPixels > LargestEmPixels(info)) {
    throw FontError(selected.Name() + " at " + std::to_string(selected.Size()) + " points is too large to measure");
  }
  emPixels_ = emPixels;
  charset_ = FaceCharset(info, selected.Charset());
  codePage_ = CharsetCodePage(charset_, CurrentLocale().AnsiCodePage);
  try {
    ansiCharacters_ = &CodePageCharacters(codePage_);
  } catch (const std::invalid_argument&) {
    // A charset whose code page the system cannot read: the Western one.
    ansiCharacters_ = &CodePageCharacters(1252);
  }
  resolved_ = std::move(resolved);
  font_ = selected;
}

FontSelection FontDeviceContext::Selection() const {
  const TFontStyles style = font_.Style();
  FontSelection selection;
  selection.EmPixels = emPixels_;
  selection.Bold = style.Contains(TFontStyle::fsBold);
  selection.Italic = style.Contains(TFontStyle::fsItalic);
  selection.Underline = style.Contains(TFontStyle::fsUnderline);
  selection.StrikeOut = style.Contains(TFontStyle::fsStrikeOut);
  selection.SimulatedBold = resolved_.SimulatedBold;
  selection.Charset = charset_;
  return selection;
}

char32_t FontDeviceContext::AnsiCharacter(unsigned char byte) const {
  // A symbol face's codes are the bytes themselves.
  if (Face().Info().SymbolEncoded) return byte;
  return (*ansiCharacters_)[byte];
}

char32_t FontDeviceContext::Character(std::uint32_t code, TextCoding coding) const {
  return coding == TextCoding::Ansi ? AnsiCharacter(static_cast<unsigned char>(code)) : static_cast<char32_t>(code);
}

int FontDeviceContext::DisplayAdvance(unsigned glyph) const {
  const int advance = ScaleToPixels(Face().Info(), emPixels_, Face().AdvanceInFontUnits(glyph));
  // A thickened face grows by a pixel.
  return resolved_.SimulatedBold ? advance + 1 : advance;
}

void FontDeviceContext::SetCharacterFields(TTextMetric& tm, TextCoding coding) const {
  const FaceInfo& info = Face().Info();
  if (coding == TextCoding::Unicode) {
    tm.tmFirstChar = info.FirstChar;
    tm.tmLastChar = info.LastChar;
    tm.tmDefaultChar = info.DefaultChar;
    tm.tmBreakChar = info.BreakChar;
    return;
  }
  // A byte's character, and the code the face's range and special
  // characters count in (U+F0xx in a symbol face).
  const auto character = [this](unsigned byte) { return AnsiCharacter(static_cast<unsigned char>(byte)); };
  const auto code = [&](unsigned byte) { return info.SymbolEncoded ? (0xF000 | character(byte)) : character(byte); };
  // The first and last bytes whose characters lie in the face's range and
  // have a glyph, each looked for from its own end: a font lacks few of a
  // code page's characters, so a handful of glyph lookups finds both.
  const auto shown = [&](unsigned byte) {
    return code(byte) >= info.FirstChar && code(byte) <= info.LastChar && Face().GlyphIndex(character(byte)) != 0;
  };
  unsigned first = 0;
  while (first < 256 && !shown(first)) ++first;
  unsigned last = 255;
  // Stops at the first shown byte at the latest.
  if (first < 256) {
    while (!shown(last)) --last;
  }
  tm.tmFirstChar = first < 256 ? static_cast<std::uint16_t>(first) : 0;
  tm.tmLastChar = first < 256 ? static_cast<std::uint16_t>(last) : 0;
  // The first bytes that stand for the face's default and break characters.
  const auto firstByteOf = [&](char32_t wanted, std::uint16_t none) {
    for (unsigned byte = 0; byte < 256; ++byte) {
      if (code(byte) == wanted) return static_cast<std::uint16_t>(byte);
    }
    return none;
  };
  tm.tmDefaultChar = firstByteOf(info.DefaultChar, 0);
  tm.tmBreakChar = firstByteOf(info.BreakChar, 0x20);
}

int FontDeviceContext::CellHeight() const { return MakeTextMetric(Face().Info(), Selection()).tmHeight; }

TTextMetric FontDeviceContext::TextMetrics(TextCoding coding) const {
  TTextMetric tm = MakeTextMetric(Face().Info(), Selection());
  SetCharacterFields(tm, coding);
  return tm;
}

TOutlineTextMetric FontDeviceContext::OutlineTextMetrics(TextCoding coding) const {
  return MakeOutlineTextMetric(Face().Info(), Selection(), TextMetrics(coding));
}

void FontDeviceContext::CheckRange(std::uint32_t first, std::uint32_t last, TextCoding coding) const {
  const std::uint32_t limit = coding == TextCoding::Ansi ? 0xFF : 0x10FFFF;
  if (last < first || last > limit) {
    throw std::invalid_argument("character range " + std::to_string(first) + ".." + std::to_string(last));
  }
}

std::vector<int> FontDeviceContext::CharWidths(std::uint32_t first, std::uint32_t last, TextCoding coding) const {
  CheckRange(first, last, coding);
  std::vector<int> widths;
  widths.reserve(last - first + 1);
  for (std::uint32_t code = first; code <= last; ++code) widths.push_back(CharWidth(code, coding));
  return widths;
}

std::vector<int> FontDeviceContext::CharDesignWidths(std::uint32_t first, std::uint32_t last,
                                                     TextCoding coding) const {
  CheckRange(first, last, coding);
  std::vector<int> widths;
  widths.reserve(last - first + 1);
  for (std::uint32_t code = first; code <= last; ++code) widths.push_back(CharDesignWidth(code, coding));
  return widths;
}

int FontDeviceContext::CharWidth(std::uint32_t code, TextCoding coding) const {
  CheckRange(code, code, coding);
  return DisplayAdvance(Face().GlyphIndex(Character(code, coding)));
}

int FontDeviceContext::CharDesignWidth(std::uint32_t code, TextCoding coding) const {
  CheckRange(code, code, coding);
  return Face().AdvanceInFontUnits(Face().GlyphIndex(Character(code, coding)));
}

std::vector<std::uint16_t> FontDeviceContext::GlyphIndices(std::string_view text) const {
  std::vector<std::uint16_t> glyphs;
  glyphs.reserve(text.size());
  for (const char byte : text) {
    const unsigned glyph = Face().GlyphIndex(AnsiCharacter(static_cast<unsigned char>(byte)));
    glyphs.push_back(glyph == 0 ? MissingGlyph : static_cast<std::uint16_t>(glyph));
  }
  return glyphs;
}

std::vector<std::uint16_t> FontDeviceContext::GlyphIndices(std::u16string_view text) const {
  std::vector<std::uint16_t> glyphs;
  glyphs.reserve(text.size());
  for (const char16_t unit : text) {
    const unsigned glyph = Face().GlyphIndex(unit);
    glyphs.push_back(glyph == 0 ? MissingGlyph : static_cast<std::uint16_t>(glyph));
  }
  return glyphs;
}

TSize FontDeviceContext::Extent(std::int64_t width) const {
  // Each advance and the spacing are ints, but a long text at a large size
  // or spacing adds up to more than an int holds.
  if (width < std::numeric_limits<int>::min() || width > std::numeric_limits<int>::max()) {
    throw std::overflow_error("text extent of " + std::to_string(width) + " pixels");
  }
  return {static_cast<int>(width), CellHeight()};
}

TSize FontDeviceContext::TextExtent(std::string_view text) const {
  std::int64_t width = 0;
  for (const char byte : text) {
    width += std::int64_t{DisplayAdvance(Face().GlyphIndex(AnsiCharacter(static_cast<unsigned char>(byte))))} +
             characterExtra_;
  }
  return Extent(width);
}

TSize FontDeviceContext::TextExtent(std::u16string_view text) const {
  std::int64_t width = 0;
  for (std::size_t at = 0; at < text.size();) {
    const Utf16Character character = Utf16CharacterAt(text, at);
    width += std::int64_t{DisplayAdvance(Face().GlyphIndex(character.Code))} + characterExtra_;
    at += character.Units;
  }
  return Extent(width);
}

std::optional<std::size_t> FontDeviceContext::FontDataSize(std::uint32_t tag, std::size_t offset) const {
  return Face().FontDataSize(tag, offset);
}

std::optional<std::size_t> FontDeviceContext::ReadFontData(std::uint32_t tag, std::size_t offset,
                                                           std::span<std::byte> buffer) const {
  return Face().ReadFontData(tag, offset, buffer);
}

CharacterPlacement FontDeviceContext::PlaceCharacters(std::string_view text, ReadingOrder order) const {
  std::u32string characters;
  characters.reserve(text.size());
  for (const char byte : text) characters += AnsiCharacter(static_cast<unsigned char>(byte));
  return platform::PlaceCharacters(characters, order);
}

CharacterPlacement FontDeviceContext::PlaceCharacters(std::u16string_view text, ReadingOrder order) const {
  return platform::PlaceCharacters(text, order);
}

}  // namespace platform
