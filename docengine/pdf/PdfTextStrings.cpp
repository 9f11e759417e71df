#include "docengine/pdf/PdfTextStrings.h"

#include "platform/text/PdfDocEncoding.h"
#include "platform/text/Utf16.h"

namespace quib {

std::string PdfTextStringBytes(std::u16string_view aText) {
  std::string encoded;
  // A text that starts as a byte-order mark would read as one ("þÿ" is FE
  // FF, "ï»¿" the mark of UTF-8), so it goes as UTF-16 too.
  if (platform::Utf16ToPdfDocEncoding(aText, encoded) && !encoded.starts_with("\xFE\xFF") &&
      !encoded.starts_with("\xEF\xBB\xBF")) {
    return encoded;
  }
  return PdfUnicodeTextStringBytes(aText);
}

std::string PdfUnicodeTextStringBytes(std::u16string_view aText) {
  return "\xFE\xFF" + platform::Utf16BEBytes(aText);
}

}  // namespace quib
