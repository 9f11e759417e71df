#include "docengine/core/AnsiText.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <string>

#include "docengine/core/QuibError.h"

namespace quib {
namespace {

constexpr std::string_view Utf16 = "UTF-16LE";

// One conversion direction for one code page, opened once per thread.
class Converter {
 public:
  Converter(const std::string& to, const std::string& from) : cd_(iconv_open(to.c_str(), from.c_str())) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) {
      RaiseQuibError(TQuibMessage::InternalError, "iconv", from + " -> " + to);
    }
  }
  ~Converter() { iconv_close(cd_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts `in`, calling `fallback` for each input sequence the target
  // cannot take; it writes a replacement and says how many bytes it consumed.
  template <typename Fallback>
  std::string Run(std::string_view in, std::size_t maxOutPerInByte, Fallback fallback) {
    std::string out(in.size() * maxOutPerInByte + 4, '\0');
    char* inPtr = const_cast<char*>(in.data());
    std::size_t inLeft = in.size();
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    while (inLeft > 0) {
      if (iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1)) break;
      if (errno != EILSEQ && errno != EINVAL) {
        RaiseQuibError(TQuibMessage::InternalError, "iconv");
      }
      const std::size_t used = fallback(std::string_view(inPtr, inLeft), outPtr, outLeft);
      inPtr += used;
      inLeft -= used;
      iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    }
    out.resize(out.size() - outLeft);
    return out;
  }

 private:
  iconv_t cd_;
};

Converter& ConverterFor(int codePage, bool toUnicode) {
  thread_local std::map<std::pair<int, bool>, Converter> converters;
  const auto key = std::make_pair(codePage, toUnicode);
  auto it = converters.find(key);
  if (it == converters.end()) {
    const std::string ansi = "CP" + std::to_string(codePage);
    const std::string unicode(Utf16);
    it = converters
             .try_emplace(key, toUnicode ? unicode : ansi, toUnicode ? ansi : unicode)
             .first;
  }
  return it->second;
}

void Put(char*& out, std::size_t& left, char c) {
  *out++ = c;
  --left;
}

}  // namespace

std::string Utf16LEBytes(std::u16string_view text) {
  std::string bytes(2 * text.size(), '\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    bytes[2 * i] = static_cast<char>(text[i] & 0xFF);
    bytes[2 * i + 1] = static_cast<char>(text[i] >> 8);
  }
  return bytes;
}

std::u16string Utf16FromLEBytes(std::string_view bytes) {
  std::u16string text(bytes.size() / 2, u'\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    text[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                    static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
  }
  return text;
}

std::u16string AnsiToUnicode(std::string_view text, int codePage) {
  if (text.empty()) return {};
  // An undefined byte becomes the code point of the same value.
  const std::string bytes = ConverterFor(codePage, true).Run(
      text, 4, [](std::string_view rest, char*& out, std::size_t& left) {
        Put(out, left, rest[0]);
        Put(out, left, '\0');
        return std::size_t{1};
      });
  return Utf16FromLEBytes(bytes);
}

std::string UnicodeToAnsi(std::u16string_view text, int codePage) {
  if (text.empty()) return {};
  const std::string units = Utf16LEBytes(text);
  // One "?" per character the code page lacks; a surrogate pair is one character.
  return ConverterFor(codePage, false)
      .Run(units, 2, [](std::string_view rest, char*& out, std::size_t& left) {
        Put(out, left, '?');
        if (rest.size() >= 4) {
          const unsigned first = static_cast<unsigned char>(rest[0]) | static_cast<unsigned char>(rest[1]) << 8;
          const unsigned second = static_cast<unsigned char>(rest[2]) | static_cast<unsigned char>(rest[3]) << 8;
          if (first >= 0xD800 && first <= 0xDBFF && second >= 0xDC00 && second <= 0xDFFF) {
            return std::size_t{4};
          }
        }
        return std::min<std::size_t>(2, rest.size());
      });
}

}  // namespace quib
