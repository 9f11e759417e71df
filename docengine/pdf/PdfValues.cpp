// TPdfCanvas: values as PDF syntax (lengths, coordinates, colours, strings,
// dates).

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>

#include "docengine/core/values/DateTimeText.h"
#include "docengine/core/document/Quib.h"
#include "docengine/pdf/PdfCanvas.h"
#include "docengine/pdf/PdfNumbers.h"
#include "docengine/pdf/PdfTextStrings.h"

namespace quib {
namespace {

// The letter after the backslash of each byte a literal string escapes:
// backspace, tab, line feed, form feed and carriage return as letters,
// the parentheses and the backslash as themselves; 0 for the others.
constexpr std::array<char, 256> LiteralEscapes = [] {
  std::array<char, 256> escapes{};
  escapes['\b'] = 'b';
  escapes['\t'] = 't';
  escapes['\n'] = 'n';
  escapes['\f'] = 'f';
  // A bare carriage return inside a literal string is read back as a line feed, which would change
  // UTF-16 codes and encrypted bytes, so it needs its escape.
  escapes['\r'] = 'r';
  escapes['('] = '(';
  escapes[')'] = ')';
  escapes['\\'] = '\\';
  return escapes;
}();

}  // namespace

std::string TPdfCanvas::PdfLength(std::int32_t x) const { return PdfExtent(x); }

std::string TPdfCanvas::PdfExtent(std::int64_t x) const {
  return PdfNumber(Quib().UnitToPoint(static_cast<long double>(x)));
}

// PDF counts y upward from the bottom of the page and the document counts downward from the top:
// with a page height of 1000 units, a y of 200 becomes 800 units before the conversion to points.
std::string TPdfCanvas::PdfY(std::int32_t y) const {
  return PdfNumber(Quib().UnitToPoint(static_cast<long double>(Quib().PageHeight()) - y));
}

std::string TPdfCanvas::PdfPoint(TPoint aPoint) const { return PdfPoint(aPoint.X, aPoint.Y); }

// Takes the values as x, y pairs. A last value without a partner is dropped, so five values give
// two points. Testing i + 1 against the size also covers an empty span, where size() - 1 would
// wrap.
std::string TPdfCanvas::PdfPointList(std::span<const std::int32_t> aValues) const {
  std::string text;
  for (std::size_t i = 0; i + 1 < aValues.size(); i += 2) {
    if (i > 0) text += ' ';
    text += PdfPoint(aValues[i], aValues[i + 1]);
  }
  return text;
}

std::string TPdfCanvas::PdfPoints(std::span<const TPoint> aPoints) const {
  std::string text;
  for (const TPoint& point : aPoints) {
    if (!text.empty()) text += ' ';
    text += PdfPoint(point);
  }
  return text;
}

// The quib:: prefix reaches the free function, which this member's name would otherwise hide.
std::string TPdfCanvas::PdfColor(TColorEx aColorEx, TPdfColorUse aUse) const {
  return quib::PdfColor(aColorEx, aUse, Quib().PDF_A());
}

std::string TPdfCanvas::PdfLiteralString(std::string_view aBytes, std::int32_t aObjNo) const {
  std::string text;
  AppendPdfLiteralString(text, aBytes, aObjNo);
  return text;
}

// Encrypts first and escapes afterwards, because encrypted bytes can themselves be parentheses or
// backslashes. An aObjNo of 0 leaves the bytes unencrypted, as for text shown in a content stream,
// whose strings PDF does not encrypt one by one.
void TPdfCanvas::AppendPdfLiteralString(std::string& aText, std::string_view aBytes, std::int32_t aObjNo) const {
  std::string encrypted;
  if (FSecurity != nullptr && aObjNo > 0 && !aBytes.empty()) {
    // The encryption works in place, so it gets a copy and not the caller's bytes. The copy is
    // declared outside this block because aBytes views it until the end.
    encrypted.assign(aBytes);
    FSecurity->EncryptObjectData(aObjNo, std::as_writable_bytes(std::span(encrypted.data(), encrypted.size())));
    aBytes = encrypted;
  }
  // Room for both parentheses and one escape in eight bytes: 80 bytes reserve 92. More escapes
  // only make the string grow again.
  aText.reserve(aText.size() + aBytes.size() + aBytes.size() / 8 + 2);
  aText += '(';
  // The bytes go as they are up to the next one that needs an escape.
  std::size_t copied = 0;
  for (std::size_t at = 0; at < aBytes.size(); ++at) {
    // Where char is signed, a byte above 0x7F would be a negative index without the cast.
    const char escape = LiteralEscapes[static_cast<unsigned char>(aBytes[at])];
    if (escape == 0) continue;
    aText.append(aBytes.substr(copied, at - copied));
    aText += '\\';
    aText += escape;
    // Steps over the raw byte, which its escape replaces: for a(b the loop writes a\( and leaves
    // copied at 2, and the final append adds b.
    copied = at + 1;
  }
  aText.append(aBytes.substr(copied));
  aText += ')';
}

// Even under tcAnsi a text can end up as UTF-16, when PDFDocEncoding lacks one of its characters.
std::string TPdfCanvas::PdfTextString(std::u16string_view aText, std::int32_t aObjNo) const {
  if (Quib().TextEncoding() == TTextEncoding::tcAnsi) return PdfLiteralString(PdfTextStringBytes(aText), aObjNo);
  return PdfLiteralString(PdfUnicodeTextStringBytes(aText), aObjNo);
}

std::string TPdfCanvas::PdfNameTextString(std::u16string_view aName, std::int32_t aObjNo) const {
  return PdfLiteralString(PdfTextStringBytes(aName), aObjNo);
}

std::string TPdfCanvas::PdfNameString(std::u16string_view aName, std::int32_t aObjNo) const {
  return PdfLiteralString(PdfNameStringBytes(aName), aObjNo);
}

std::string TPdfCanvas::PdfUriString(std::u16string_view aAddress, std::int32_t aObjNo) const {
  return PdfLiteralString(PdfUriBytes(aAddress), aObjNo);
}

// UF stays empty for an ASCII name. A string that was set has at least its parentheses, so empty
// clearly means that F is enough.
TPdfCanvas::TFileSpecStrings TPdfCanvas::PdfFileSpecStrings(std::u16string_view aFileName,
                                                            std::int32_t aObjNo) const {
  TFileSpecStrings strings{PdfLiteralString(PdfFileNameBytes(aFileName), aObjNo), {}};
  const bool ascii = std::all_of(aFileName.begin(), aFileName.end(), [](char16_t c) { return c < 0x80; });
  if (!ascii) strings.UF = PdfNameTextString(aFileName, aObjNo);
  return strings;
}

std::string TPdfCanvas::PdfFileSpecification(std::u16string_view aFileName, std::int32_t aObjNo) const {
  const TFileSpecStrings strings = PdfFileSpecStrings(aFileName, aObjNo);
  if (strings.UF.empty()) return strings.F;
  return "<</Type/Filespec/F" + strings.F + "/UF" + strings.UF + ">>";
}

// In this pattern mm is the month and nn the minutes. No offset from UT is written.
std::string TPdfCanvas::PdfDate(TDateTime aDateTime, std::int32_t aObjNo) const {
  return PdfLiteralString("D:" + FormatDateTime("yyyymmddhhnnss", aDateTime), aObjNo);
}

}  // namespace quib
