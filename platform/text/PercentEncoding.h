#pragma once
// Percent-encoding of bytes for URLs and MIME parameters (RFC 3986): the
// unreserved characters (letters, digits, "-", ".", "_", "~") and the ones
// the caller also allows stay, every other byte becomes "%" and two
// upper-case hexadecimal digits. An address written with characters beyond
// ASCII (an IRI, RFC 3987) becomes a URI by its UTF-8 bytes beyond ASCII
// alone.

#include <string>
#include <string_view>

namespace platform {

namespace detail {
inline void AppendPercentByte(std::string& encoded, unsigned char byte) {
  constexpr std::string_view hex = "0123456789ABCDEF";
  encoded += '%';
  encoded += hex[byte >> 4];
  encoded += hex[byte & 0xF];
}
}  // namespace detail

inline std::string PercentEncoded(std::string_view text, std::string_view alsoPlain = {}) {
  std::string encoded;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                            (byte >= '0' && byte <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
    if (unreserved || alsoPlain.find(c) != std::string_view::npos) {
      encoded += c;
    } else {
      detail::AppendPercentByte(encoded, byte);
    }
  }
  return encoded;
}

// UTF-8 text with every byte above 127 percent-encoded and the ASCII as it
// stands: the delimiters of an address and what it has encoded already
// keep their meaning.
inline std::string PercentEncodedBeyondAscii(std::string_view utf8) {
  std::string encoded;
  encoded.reserve(utf8.size());
  for (const char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      encoded += c;
    } else {
      detail::AppendPercentByte(encoded, byte);
    }
  }
  return encoded;
}

}  // namespace platform
