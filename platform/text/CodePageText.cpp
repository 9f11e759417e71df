// Code-page text through iconv: the byte tables of the single-byte code
// pages, and the converters of the others, which take a text whole while
// the system's converter answers for every byte and a character at a time
// where it does not.

#include "platform/text/CodePageText.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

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
// character (the first byte that gives it). Every character of a
// single-byte code page is one UTF-16 unit, so the bytes are looked up by
// unit in a table of all of them: text is converted a unit at a time, and
// the font calls ask for one unit's byte.
struct CodePageTable {
  static constexpr std::uint16_t NoByte = 0x100;
  std::array<char32_t, 256> Characters{};
  std::vector<std::uint16_t> Bytes = std::vector<std::uint16_t>(0x10000, NoByte);

  std::optional<unsigned char> ByteOf(char32_t character) const {
    if (character >= Bytes.size() || Bytes[character] == NoByte) return std::nullopt;
    return static_cast<unsigned char>(Bytes[character]);
  }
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
    if (character < table.Bytes.size() && table.Bytes[character] == CodePageTable::NoByte) {
      table.Bytes[character] = static_cast<std::uint16_t>(byte);
    }
  }
  return table;
}

const CodePageTable& CodePageTableFor(int codePage) {
  // Tables are kept for the process and never move, so each thread keeps
  // the one it used last without asking the shared list again.
  thread_local std::pair<int, const CodePageTable*> last{0, nullptr};
  if (last.second != nullptr && last.first == codePage) return *last.second;
  static std::mutex mutex;
  static std::map<int, CodePageTable> tables;
  const std::lock_guard lock(mutex);
  auto it = tables.find(codePage);
  if (it == tables.end()) it = tables.emplace(codePage, MakeCodePageTable(codePage)).first;
  last = {codePage, &it->second};
  return it->second;
}

// One conversion direction of one code page, for text converted as a whole.
//
// The system's converter is trusted with whole texts only while it answers
// for every byte: at a sequence it refuses, some of its tables leave the
// input pointer past bytes they never converted (code page 949 steps over
// an invalid pair, even the last one of a text, and says all input was
// used). A text it stops at is therefore converted again from its start,
// one character at a time, each handed over alone, so that the converter
// never sees more than that character and every byte is accounted for.
class Converter {
 public:
  Converter(const std::string& to, const std::string& from, int codePage)
      : codePage_(codePage), cd_(OpenConverter(to, from, codePage)) {}
  ~Converter() { iconv_close(cd_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // What became of one sequence handed over alone.
  enum class Step : std::uint8_t { Converted, Incomplete, Refused };

  // `in` converted as a whole, into `out`; false when the converter stops
  // at a sequence it refuses or cannot finish (`out` is then undefined).
  bool ConvertWhole(std::string_view in, std::string& out) {
    Reset();
    out.assign(in.size() * 2 + 16, '\0');
    char* inPtr = const_cast<char*>(in.data());
    std::size_t inLeft = in.size();
    std::size_t written = 0;
    for (bool flushing = false;;) {
      char* outPtr = out.data() + written;
      std::size_t outLeft = out.size() - written;
      const std::size_t result = flushing ? iconv(cd_, nullptr, nullptr, &outPtr, &outLeft)
                                          : iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
      const int error = errno;
      written = out.size() - outLeft;
      if (result == ConversionFailed) {
        if (error != E2BIG) return false;
        out.resize(out.size() * 2);
        continue;
      }
      if (flushing) break;
      // A converter may stop short without saying why.
      if (inLeft != 0) return false;
      // Characters the converter holds back (it may be waiting for a
      // combining mark) come out at the end of the text.
      flushing = true;
    }
    out.resize(written);
    return true;
  }

  // One sequence converted on from the state the sequences before it left,
  // its output appended to `out`: Converted when the converter took all of
  // it, Incomplete when it took none and wants more bytes, Refused
  // otherwise (the converter then starts afresh).
  Step ConvertOne(std::string_view in, std::string& out) {
    char buffer[64];
    char* inPtr = const_cast<char*>(in.data());
    std::size_t inLeft = in.size();
    char* outPtr = buffer;
    std::size_t outLeft = sizeof buffer;
    const std::size_t result = iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
    const int error = errno;
    if (result != ConversionFailed && inLeft == 0) {
      out.append(buffer, sizeof buffer - outLeft);
      return Step::Converted;
    }
    if (result == ConversionFailed && error == EINVAL && inLeft == in.size()) return Step::Incomplete;
    Reset();
    return Step::Refused;
  }

  // The characters held back at the end of a text converted in steps.
  void Finish(std::string& out) {
    char buffer[64];
    char* outPtr = buffer;
    std::size_t outLeft = sizeof buffer;
    if (iconv(cd_, nullptr, nullptr, &outPtr, &outLeft) == ConversionFailed) Refused();
    out.append(buffer, sizeof buffer - outLeft);
  }

  void Reset() { iconv(cd_, nullptr, nullptr, nullptr, nullptr); }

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

bool SingleByteFromUtf16(std::u16string_view text, const CodePageTable& table, std::string& out) {
  bool complete = true;
  out.clear();
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const Utf16Character character = Utf16CharacterAt(text, at);
    const std::optional<unsigned char> byte = table.ByteOf(character.Code);
    if (byte.has_value() && character.Units == 1) {
      out += static_cast<char>(*byte);
    } else {
      out += '?';
      complete = false;
    }
    at += character.Units;
  }
  return complete;
}

// The longest character of any code page, in bytes.
constexpr std::size_t MostCharacterBytes = 4;

bool MultiByteFromUtf16(std::u16string_view text, int codePage, std::string& out) {
  Converter& converter = ConverterFor(codePage, false);
  const std::string units = Utf16LEBytes(text);
  if (converter.ConvertWhole(units, out)) return true;
  // One character at a time; for each the code page refuses, its own
  // question mark.
  static constexpr std::string_view QuestionMark("?\0", 2);
  bool complete = true;
  out.clear();
  converter.Reset();
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t count = Utf16CharacterAt(text, at).Units;
    if (converter.ConvertOne(std::string_view(units).substr(2 * at, 2 * count), out) != Converter::Step::Converted) {
      if (converter.ConvertOne(QuestionMark, out) != Converter::Step::Converted) out += '?';
      complete = false;
    }
    at += count;
  }
  converter.Finish(out);
  return complete;
}

// 8-bit text of a multi-byte code page as UTF-16LE bytes.
std::string MultiByteToUtf16(std::string_view text, int codePage) {
  Converter& converter = ConverterFor(codePage, true);
  std::string out;
  if (converter.ConvertWhole(text, out)) return out;
  // One character at a time: the shortest run of bytes the converter takes
  // whole, up to the longest character; a byte that starts none stands for
  // the code point of its value, and the next byte starts afresh.
  out.clear();
  converter.Reset();
  for (std::size_t at = 0; at < text.size();) {
    std::size_t taken = 0;
    for (std::size_t length = 1; length <= MostCharacterBytes && at + length <= text.size(); ++length) {
      const Converter::Step step = converter.ConvertOne(text.substr(at, length), out);
      if (step == Converter::Step::Converted) taken = length;
      if (step != Converter::Step::Incomplete) break;
    }
    if (taken == 0) {
      out += text[at];
      out += '\0';
      taken = 1;
    }
    at += taken;
  }
  converter.Finish(out);
  return out;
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
  return Utf16FromLEBytes(MultiByteToUtf16(text, codePage));
}

std::optional<unsigned char> CodePageByte(char16_t unit, int codePage) {
  if (IsSingleByteCodePage(codePage)) return CodePageTableFor(codePage).ByteOf(unit);
  std::string bytes;
  if (!MultiByteFromUtf16(std::u16string_view(&unit, 1), codePage, bytes) || bytes.size() != 1) return std::nullopt;
  return static_cast<unsigned char>(bytes[0]);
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
