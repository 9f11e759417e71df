// TPdfCanvas: values as PDF syntax (lengths, coordinates, colours, strings,
// dates).

#include <cstddef>
#include <string>

#include "docengine/core/AnsiText.h"
#include "docengine/core/DateTimeText.h"
#include "docengine/core/Quib.h"
#include "docengine/pdf/PdfCanvas.h"
#include "docengine/pdf/PdfNumbers.h"

namespace quib {

std::string TPdfCanvas::PdfLength(std::int32_t x) const { return PdfNumber(UnitToPoint(x)); }

std::string TPdfCanvas::PdfY(std::int32_t y) const {
  return PdfNumber(Quib().UnitToPoint(static_cast<long double>(Quib().PageHeight()) - y));
}

std::string TPdfCanvas::PdfPoint(TPoint aPoint) const { return PdfPoint(aPoint.X, aPoint.Y); }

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

std::string TPdfCanvas::PdfColor(TColorEx aColorEx, TPdfColorUse aUse) const {
  return quib::PdfColor(aColorEx, aUse, Quib().PDF_A());
}

std::string TPdfCanvas::PdfLiteralString(std::string_view aBytes, std::int32_t aObjNo) const {
  std::string bytes(aBytes);
  if (FSecurity != nullptr && aObjNo > 0 && !bytes.empty()) {
    FSecurity->EncryptObjectData(aObjNo, std::as_writable_bytes(std::span(bytes.data(), bytes.size())));
  }
  std::string text;
  text.reserve(bytes.size() + 2);
  text += '(';
  for (const char c : bytes) {
    switch (c) {
      case '\b':
        text += "\\b";
        break;
      case '\t':
        text += "\\t";
        break;
      case '\n':
        text += "\\n";
        break;
      case '\f':
        text += "\\f";
        break;
      case '\r':
        text += "\\r";
        break;
      case '(':
      case ')':
      case '\\':
        text += '\\';
        text += c;
        break;
      default:
        text += c;
    }
  }
  text += ')';
  return text;
}

std::string TPdfCanvas::PdfTextString(std::u16string_view aText, std::int32_t aObjNo) const {
  if (Quib().TextEncoding() == TTextEncoding::tcAnsi) return PdfLiteralString(UnicodeToAnsi(aText), aObjNo);
  std::string bytes = "\xFE\xFF";
  bytes.reserve(2 + 2 * aText.size());
  for (const char16_t c : aText) {
    bytes += static_cast<char>(c >> 8);
    bytes += static_cast<char>(c & 0xFF);
  }
  return PdfLiteralString(bytes, aObjNo);
}

std::string TPdfCanvas::PdfDate(TDateTime aDateTime, std::int32_t aObjNo) const {
  return PdfLiteralString("D:" + FormatDateTime("yyyymmddhhnnss", aDateTime), aObjNo);
}

}  // namespace quib
