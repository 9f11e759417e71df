#pragma once
// Passwords as the PDF standard security handler expects them: the bytes
// of the password in PDFDocEncoding, whatever the program passed.

#include <string>
#include <string_view>

namespace quib {

// The password (UTF-8) in PDFDocEncoding; "083" naming aWhich (never the
// password itself) when one of its characters has no byte there.
std::string StandardHandlerPassword(std::string_view aPassword, std::string_view aWhich);

}  // namespace quib
