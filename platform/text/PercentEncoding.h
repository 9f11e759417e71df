#pragma once
// Percent-encoding of bytes for URLs and MIME parameters (RFC 3986): the
// unreserved characters (letters, digits, "-", ".", "_", "~") and the ones
// the caller also allows stay, every other byte becomes "%" and two
// upper-case hexadecimal digits.

#include <string>
#include <string_view>

namespace platform {

inline std::string PercentEncoded(std::string_view text, std::string_view alsoPlain = {}) {
  constexpr std::string_view hex = "0123456789ABCDEF";
  std::string encoded;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                            (byte >= '0' && byte <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
    if (unreserved || alsoPlain.find(c) != std::string_view::npos) {
      encoded += c;
    } else {
      encoded += '%';
      encoded += hex[byte >> 4];
      encoded += hex[byte & 0xF];
    }
  }
  return encoded;
}

}  // namespace platform
