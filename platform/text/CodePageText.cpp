#include "platform/text/CodePageText.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "platform/text/Utf16.h"

namespace platform {
namespace {

constexpr const char* Utf16Name = "UTF-16LE";

constexpr int SingleByteCodePages[] = {874, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258};

// The converter's name of a Windows code page.
std::string IconvName(int codePage) {
  constexpr int MacRoman = 10000;
  return codePage == MacRoman ? "MACINTOSH" : "CP" + std::to_string(codePage);
}

const iconv_t NoConverter = reinterpret_cast<iconv_t>(-1);
constexpr std::size_t ConversionFailed = static_cast<std::size_t>(-1);

iconv_t OpenConverter(const std::string& to, const std::string& from, int codePage) {
  const iconv_t cd = iconv_open(to.c_str(), from.c_str());
  if (cd == NoConverter) throw CodePageError("code page " + std::to_string(codePage) + " cannot be converted");
  return cd;
}

// The characters of every byte of a code page, and the byte of every
// character (the first byte that gives it).
struct CodePageTable {
  std::array<char32_t, 256> Characters{};
  std::unordered_map<char32_t, unsigned char> Bytes;
};

CodePageTable MakeCodePageTable(int codePage) {
  const std::unique_ptr<void, int (*)(iconv_t)> cd(OpenConverter("UTF-32LE", IconvName(codePage), codePage),
                                                   iconv_close);
  CodePageTable table;
  for (unsigned byte = 0; byte < 256; ++byte) {
    // One byte at a time, the converter reset before each, so that no state
    // (a combining mark waiting for its base) joins neighbouring bytes.
    char in = static_cast<char>(byte);
    unsigned char out[16] = {};
    char* inPtr = &in;
    std::size_t inLeft = 1;
    char* outPtr = reinterpret_cast<char*>(out);
    std::size_t outLeft = sizeof out;
    iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
    const bool converted = iconv(cd.get(), &inPtr, &inLeft, &outPtr, &outLeft) != ConversionFailed &&
                           iconv(cd.get(), nullptr, nullptr, &outPtr, &outLeft) != ConversionFailed;
    char32_t character = byte;
    if (converted && sizeof out - outLeft == 4) {
      character = static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | static_cast<unsigned>(out[3]) << 24);
    }
    table.Characters[byte] = character;
    table.Bytes.try_emplace(character, static_cast<unsigned char>(byte));
  }
  return table;
}

const CodePageTable& CodePageTableFor(int codePage) {
  static std::mutex mutex;
  static std::map<int, CodePageTable> tables;
  const std::lock_guard lock(mutex);
  auto it = tables.find(codePage);
  if (it == tables.end()) it = tables.emplace(codePage, MakeCodePageTable(codePage)).first;
  return it->second;
}

// One conversion direction of one code page, for text converted as a whole.
class Converter {
 public:
  Converter(const std::string& to, const std::string& from, int codePage)
      : codePage_(codePage), cd_(OpenConverter(to, from, codePage)) {}
  ~Converter() { iconv_close(cd_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts `in`, calling `fallback` for each input sequence the target
  // cannot take; it writes a replacement and says how many bytes it consumed.
  template <typename Fallback>
  std::string Run(std::string_view in, std::size_t maxOutPerInByte, Fallback fallback) {
    std::string out(in.size() * maxOutPerInByte + 8, '\0');
    char* inPtr = const_cast<char*>(in.data());
    std::size_t inLeft = in.size();
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    while (inLeft > 0) {
      if (iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft) != ConversionFailed) break;
      if (errno != EILSEQ && errno != EINVAL) Refused();
      // Characters the converter holds back (it may be waiting for a
      // combining mark) come out before the replacement.
      iconv(cd_, nullptr, nullptr, &outPtr, &outLeft);
      const std::size_t used = fallback(std::string_view(inPtr, inLeft), outPtr, outLeft);
      inPtr += used;
      inLeft -= used;
    }
    // The same at the end of the text.
    if (iconv(cd_, nullptr, nullptr, &outPtr, &outLeft) == ConversionFailed) Refused();
    out.resize(out.size() - outLeft);
    return out;
  }

 private:
  [[noreturn]] void Refused() const {
    throw CodePageError("text of code page " + std::to_string(codePage_) + " cannot be converted");
  }

  int codePage_;
  iconv_t cd_;
};

// A converter is used by one thread at a time: each thread keeps its own.
Converter& ConverterFor(int codePage, bool toUtf16) {
  thread_local std::map<std::pair<int, bool>, Converter> converters;
  const auto key = std::make_pair(codePage, toUtf16);
  auto it = converters.find(key);
  if (it == converters.end()) {
    const std::string name = IconvName(codePage);
    const std::string utf16 = Utf16Name;
    it = converters.try_emplace(key, toUtf16 ? utf16 : name, toUtf16 ? name : utf16, codePage).first;
  }
  return it->second;
}

void Put(char*& out, std::size_t& left, char c) {
  *out++ = c;
  --left;
}

bool SingleByteFromUtf16(std::u16string_view text, const CodePageTable& table, std::string& out) {
  bool complete = true;
  out.clear();
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const Utf16Character character = Utf16CharacterAt(text, at);
    const auto found = table.Bytes.find(character.Code);
    if (found != table.Bytes.end() && character.Units == 1) {
      out += static_cast<char>(found->second);
    } else {
      out += '?';
      complete = false;
    }
    at += character.Units;
  }
  return complete;
}

bool MultiByteFromUtf16(std::u16string_view text, int codePage, std::string& out) {
  bool complete = true;
  out = ConverterFor(codePage, false)
            .Run(Utf16LEBytes(text), 2, [&complete](std::string_view rest, char*& to, std::size_t& left) {
              complete = false;
              Put(to, left, '?');
              // The units of the character refused, two bytes each.
              const std::u16string units = Utf16FromLEBytes(rest.substr(0, 4));
              return units.empty() ? rest.size() : 2 * Utf16CharacterAt(units, 0).Units;
            });
  return complete;
}

}  // namespace

bool IsSingleByteCodePage(int codePage) {
  return std::find(std::begin(SingleByteCodePages), std::end(SingleByteCodePages), codePage) !=
         std::end(SingleByteCodePages);
}

const std::array<char32_t, 256>& CodePageCharacters(int codePage) { return CodePageTableFor(codePage).Characters; }

std::u16string CodePageToUtf16(std::string_view text, int codePage) {
  if (text.empty()) return {};
  if (IsSingleByteCodePage(codePage)) {
    const std::array<char32_t, 256>& characters = CodePageCharacters(codePage);
    std::u16string utf16(text.size(), u'\0');
    std::transform(text.begin(), text.end(), utf16.begin(),
                   [&characters](char c) { return static_cast<char16_t>(characters[static_cast<unsigned char>(c)]); });
    return utf16;
  }
  // A byte that starts no character becomes the code point of the same value.
  const std::string bytes =
      ConverterFor(codePage, true).Run(text, 4, [](std::string_view rest, char*& out, std::size_t& left) {
        Put(out, left, rest[0]);
        Put(out, left, '\0');
        return std::size_t{1};
      });
  return Utf16FromLEBytes(bytes);
}

bool Utf16ToCodePage(std::u16string_view text, int codePage, std::string& out) {
  if (text.empty()) {
    out.clear();
    return true;
  }
  if (IsSingleByteCodePage(codePage)) return SingleByteFromUtf16(text, CodePageTableFor(codePage), out);
  return MultiByteFromUtf16(text, codePage, out);
}

}  // namespace platform
