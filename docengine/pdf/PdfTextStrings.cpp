#include "docengine/pdf/PdfTextStrings.h"

#include "docengine/core/text/AnsiText.h"
#include "platform/text/PdfDocEncoding.h"
#include "platform/text/PercentEncoding.h"
#include "platform/text/Utf16.h"
#include "platform/text/Utf8.h"

namespace quib {
namespace {

// Bytes a reader would take for the byte-order mark of UTF-16 ("þÿ" is
// FE FF) or of UTF-8 ("ï»¿").
bool StartsAsByteOrderMark(std::string_view aBytes) {
  return aBytes.starts_with("\xFE\xFF") || aBytes.starts_with("\xEF\xBB\xBF");
}

}  // namespace

std::string PdfTextStringBytes(std::u16string_view aText) {
  std::string encoded;
  // A text that starts as a byte-order mark would read as one, so it goes
  // as UTF-16 too.
  if (platform::Utf16ToPdfDocEncoding(aText, encoded) && !StartsAsByteOrderMark(encoded)) return encoded;
  return PdfUnicodeTextStringBytes(aText);
}

std::string PdfUnicodeTextStringBytes(std::u16string_view aText) {
  return "\xFE\xFF" + platform::Utf16BEBytes(aText);
}

std::string PdfNameStringBytes(std::u16string_view aName) {
  std::string encoded;
  if (TryUnicodeToAnsi(aName, SystemAnsiCodePage(), encoded) && !StartsAsByteOrderMark(encoded)) return encoded;
  return PdfUnicodeTextStringBytes(aName);
}

std::string PdfUriBytes(std::u16string_view aAddress) {
  return platform::PercentEncodedBeyondAscii(platform::Utf16ToUtf8(aAddress));
}

std::string PdfFileNameBytes(std::u16string_view aFileName) { return platform::Utf16ToUtf8(aFileName); }

}  // namespace quib
