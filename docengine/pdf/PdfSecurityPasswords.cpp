/*
 * Converts a UTF-8 password by way of UTF-16 to PDFDocEncoding, and raises an error rather than
 * return a partly encoded password.
 */
#include "docengine/pdf/PdfSecurityPasswords.h"

#include "docengine/core/errors/QuibError.h"
#include "docengine/core/text/AnsiText.h"
#include "platform/text/PdfDocEncoding.h"

namespace quib {

std::string StandardHandlerPassword(std::string_view aPassword, std::string_view aWhich) {
  std::string encoded;
  if (!platform::Utf16ToPdfDocEncoding(Utf8ToUnicode(aPassword), encoded)) {
    RaiseQuibError(TQuibMessage::AnsiStringRequired, aWhich);
  }
  return encoded;
}

}  // namespace quib
