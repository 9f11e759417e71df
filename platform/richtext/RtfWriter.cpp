// The RTF writer.

#include "platform/richtext/RtfWriter.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {
namespace {

// Index of aValue in aList, added when missing.
template <class T>
std::size_t IndexIn(std::vector<T>& aList, const T& aValue) {
  const auto found = std::find(aList.begin(), aList.end(), aValue);
  if (found != aList.end()) return static_cast<std::size_t>(found - aList.begin());
  aList.push_back(aValue);
  return aList.size() - 1;
}

struct Font {
  std::u16string Name;
  std::uint8_t Charset;
  bool operator==(const Font&) const = default;
};

// Text as RTF: 7-bit characters as they are (the RTF ones escaped), the
// others as \u with "?" standing in for readers without it; aInName drops what would end a font name.
void AppendText(std::string& aOut, std::u16string_view aText, bool InName) {
  for (const char16_t c : aText) {
    if (c == u'\\' || c == u'{' || c == u'}') {
      aOut += '\\';
      aOut += static_cast<char>(c);
    } else if (c == u'\t' && !InName) {
      aOut += "\\tab ";
    } else if (c == u';' && InName) {
      continue;
    } else if (c >= 0x20 && c < 0x7F) {
      aOut += static_cast<char>(c);
    } else if (c == 0 || (InName && c < 0x20)) {
      continue;
    } else {
      aOut += "\\u" + std::to_string(static_cast<std::int16_t>(c)) + '?';
    }
  }
}

// The fonts of the list labels, by name.
std::size_t LabelFontIndex(std::vector<Font>& aFonts, std::u16string_view aName) {
  const auto found = std::find_if(aFonts.begin(), aFonts.end(), [&](const Font& font) { return font.Name == aName; });
  if (found != aFonts.end()) return static_cast<std::size_t>(found - aFonts.begin());
  aFonts.push_back({std::u16string(aName), 0});
  return aFonts.size() - 1;
}

// A list paragraph's label as the text a reader shows for it, read back as
// the paragraph's label.
void AppendListLabel(std::string& aOut, const RichParaFormat& aFormat, std::vector<Font>& aFonts) {
  if (aFormat.ListLabel.empty()) return;
  aOut += "{\\listtext";
  if (!aFormat.ListLabelFont.empty()) aOut += "\\f" + std::to_string(LabelFontIndex(aFonts, aFormat.ListLabelFont));
  aOut += ' ';
  AppendText(aOut, aFormat.ListLabel, false);
  aOut += "\\tab}";
}

void AppendParaFormat(std::string& aOut, const RichParaFormat& aFormat, std::vector<Font>& aFonts) {
  aOut += "\\pard";
  if (aFormat.Bulleted) aOut += "{\\*\\pn\\pnlvlblt\\pnindent0{\\pntxtb\\'B7}}";
  // A control word always ends the paragraph's formatting, so that the
  // blank after it is taken as its end and not as text.
  switch (aFormat.Alignment) {
    case RichAlignment::Left: aOut += "\\ql"; break;
    case RichAlignment::Right: aOut += "\\qr"; break;
    case RichAlignment::Center: aOut += "\\qc"; break;
    case RichAlignment::Justify: aOut += "\\qj"; break;
  }
  if (aFormat.LeftIndent != 0) aOut += "\\li" + std::to_string(aFormat.LeftIndent);
  if (aFormat.RightIndent != 0) aOut += "\\ri" + std::to_string(aFormat.RightIndent);
  if (aFormat.FirstIndent != 0) aOut += "\\fi" + std::to_string(aFormat.FirstIndent);
  for (const std::int32_t tab : aFormat.Tabs) aOut += "\\tx" + std::to_string(tab);
  aOut += ' ';
  AppendListLabel(aOut, aFormat, aFonts);
}

}  // namespace

std::string WriteRtf(const RichText& aText) {
  // The tables first: every font and colour a character uses.
  std::vector<Font> fonts{{aText.DefaultCharFormat().FontName, aText.DefaultCharFormat().Charset}};
  std::vector<std::uint32_t> colors;
  struct Piece {
    std::int32_t Start, End;
    std::size_t FontIndex, ColorIndex;
  };
  std::vector<Piece> pieces;
  for (std::int32_t pos = 0; pos < aText.Length();) {
    const RichCharFormat& format = aText.CharFormatAt(pos);
    const std::int32_t end = aText.RunEnd(pos);
    pieces.push_back({pos, end, IndexIn(fonts, Font{format.FontName, format.Charset}), IndexIn(colors, format.Color)});
    pos = end;
  }
  for (std::int32_t paragraph = 0; paragraph < aText.ParagraphCount(); ++paragraph) {
    const std::u16string& labelFont = aText.ParaFormat(paragraph).ListLabelFont;
    if (!labelFont.empty()) LabelFontIndex(fonts, labelFont);
  }

  std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl";
  for (std::size_t i = 0; i < fonts.size(); ++i) {
    out += "{\\f" + std::to_string(i) + "\\fcharset" + std::to_string(fonts[i].Charset) + ' ';
    AppendText(out, fonts[i].Name, true);
    out += ";}";
  }
  out += "}{\\colortbl;";
  for (const std::uint32_t color : colors) {
    out += "\\red" + std::to_string(color & 0xFF) + "\\green" + std::to_string((color >> 8) & 0xFF) + "\\blue" +
           std::to_string((color >> 16) & 0xFF) + ';';
  }
  out += "}\n";

  const std::u16string& text = aText.Text();
  std::int32_t paragraph = 0;
  AppendParaFormat(out, aText.ParaFormat(0), fonts);
  for (const Piece& piece : pieces) {
    const RichCharFormat& format = aText.CharFormatAt(piece.Start);
    out += "\\plain\\f" + std::to_string(piece.FontIndex) + "\\fs" + std::to_string(format.SizeHalfPoints) + "\\cf" +
           std::to_string(piece.ColorIndex + 1);
    if (format.Bold) out += "\\b";
    if (format.Italic) out += "\\i";
    if (format.Underline) out += "\\ul";
    if (format.StrikeOut) out += "\\strike";
    if (format.Protected) out += "\\protect";
    out += ' ';
    std::int32_t from = piece.Start;
    for (std::int32_t i = piece.Start; i < piece.End; ++i) {
      if (text[static_cast<std::size_t>(i)] != RichParagraphEnd) continue;
      AppendText(out, std::u16string_view(text).substr(static_cast<std::size_t>(from), static_cast<std::size_t>(i - from)), false);
      out += "\\par\n";
      AppendParaFormat(out, aText.ParaFormat(++paragraph), fonts);
      from = i + 1;
    }
    AppendText(out, std::u16string_view(text).substr(static_cast<std::size_t>(from), static_cast<std::size_t>(piece.End - from)), false);
  }
  // The last paragraph's end, which a reader takes as the document's end.
  out += "\\par\n}";
  return out;
}

}  // namespace platform
