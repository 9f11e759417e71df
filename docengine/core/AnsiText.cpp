/*
 * Converts text between UTF-16 and the ANSI code pages, and between UTF-16 and UTF-8. Single-byte
 * code pages use tables read once from iconv and shared by all threads, while other code pages run
 * through iconv converters that each thread keeps for itself. The functions that encode to ANSI
 * meet in FromUnicode, whose strict flag decides whether a character the code page lacks is a
 * failure or becomes "?". UTF-8 is handled by hand without iconv, and malformed text turns into
 * U+FFFD instead of an error. Calls that name no code page take the one of the current locale.
 */
#include "docengine/core/AnsiText.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>

#include "docengine/core/QuibError.h"
#include "platform/Locale.h"

namespace quib {
namespace {

// The byte order is named so that iconv writes no byte order mark and the bytes match WideToBytes
// and Utf16FromLEBytes.
constexpr std::string_view Utf16 = "UTF-16LE";
constexpr char16_t ReplacementCharacter = 0xFFFD;

// The code pages whose every character is one byte.
constexpr int SingleByteCodePages[] = {874, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258};

bool IsSingleByte(int codePage) {
  return std::find(std::begin(SingleByteCodePages), std::end(SingleByteCodePages), codePage) !=
         std::end(SingleByteCodePages);
}

std::string IconvName(int codePage) { return "CP" + std::to_string(codePage); }

bool IsHighSurrogate(unsigned unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(unsigned unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// One conversion direction for one code page.
class Converter {
 public:
  Converter(const std::string& to, const std::string& from) : cd_(iconv_open(to.c_str(), from.c_str())) {
    // iconv_open reports failure as -1 cast to iconv_t, not as a null pointer.
    if (cd_ == reinterpret_cast<iconv_t>(-1)) {
      RaiseQuibError(TQuibMessage::InternalError, "iconv", from + " -> " + to);
    }
  }
  ~Converter() { iconv_close(cd_); }
  // A copy would close the same descriptor twice.
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts `in`, calling `fallback` for each input sequence the target
  // cannot take; it writes a replacement and says how many bytes it consumed.
  template <typename Fallback>
  std::string Run(std::string_view in, std::size_t maxOutPerInByte, Fallback fallback) {
    // The buffer is sized once and never grows, so maxOutPerInByte must cover the longest output
    // of an input byte, replacements included. Three bytes at a factor of 4 give 3 * 4 + 8 = 20
    // bytes.
    std::string out(in.size() * maxOutPerInByte + 8, '\0');
    char* inPtr = const_cast<char*>(in.data());
    std::size_t inLeft = in.size();
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    // The converter is reused from call to call, so any shift state left by an earlier text is
    // cleared first.
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    while (inLeft > 0) {
      // Success means that all input was taken. On failure iconv leaves inPtr at the sequence it
      // could not convert, which is where the fallback goes on.
      if (iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1)) break;
      // EILSEQ stands for a sequence that cannot be converted and EINVAL for one cut off at the
      // end; both go to the fallback. Anything else, such as a full buffer, is an error.
      if (errno != EILSEQ && errno != EINVAL) {
        RaiseQuibError(TQuibMessage::InternalError, "iconv");
      }
      // Characters the converter holds back (it may be waiting for a
      // combining mark) come out before the replacement.
      iconv(cd_, nullptr, nullptr, &outPtr, &outLeft);
      // The fallback must consume at least one byte, or the loop would not end, and no more than
      // inLeft, which is unsigned and would wrap.
      const std::size_t used = fallback(std::string_view(inPtr, inLeft), outPtr, outLeft);
      inPtr += used;
      inLeft -= used;
    }
    // The same at the end of the text.
    if (iconv(cd_, nullptr, nullptr, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) {
      RaiseQuibError(TQuibMessage::InternalError, "iconv");
    }
    out.resize(out.size() - outLeft);
    return out;
  }

 private:
  iconv_t cd_;
};

// An iconv descriptor carries conversion state and must not be used by two threads at once, so the
// map is per thread. The reference stays valid as the map grows, because std::map does not move
// its entries.
Converter& ConverterFor(int codePage, bool toUnicode) {
  thread_local std::map<std::pair<int, bool>, Converter> converters;
  const auto key = std::make_pair(codePage, toUnicode);
  auto it = converters.find(key);
  if (it == converters.end()) {
    const std::string ansi = IconvName(codePage);
    const std::string unicode(Utf16);
    // try_emplace builds the converter in place, as it can be neither copied nor moved.
    it = converters
             .try_emplace(key, toUnicode ? unicode : ansi, toUnicode ? ansi : unicode)
             .first;
  }
  return it->second;
}

// Pointer and count are references and move together, so that Run goes on writing after the
// replacement. The caller must have room left.
void Put(char*& out, std::size_t& left, char c) {
  *out++ = c;
  --left;
}

// The character of every byte of a single-byte code page, and the byte of
// every character, read from iconv one byte at a time so that no converter
// state (composition of combining marks) joins neighbouring bytes.
struct SingleByteTable {
  std::array<char16_t, 256> ToUnicode{};
  std::unordered_map<char16_t, unsigned char> FromUnicode;
};

SingleByteTable MakeSingleByteTable(int codePage) {
  SingleByteTable table;
  const std::string name = IconvName(codePage);
  const iconv_t cd = iconv_open(std::string(Utf16).c_str(), name.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    RaiseQuibError(TQuibMessage::InternalError, "iconv", name);
  }
  for (unsigned byte = 0; byte < 256; ++byte) {
    char in = static_cast<char>(byte);
    char out[8] = {};
    char* inPtr = &in;
    std::size_t inLeft = 1;
    char* outPtr = out;
    std::size_t outLeft = sizeof out;
    // Every byte starts from the initial state, so nothing carries over from the byte before.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // The second call flushes a character the converter may be holding back; without it such a
    // byte would seem to give no output.
    const bool converted = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1) &&
                           iconv(cd, nullptr, nullptr, &outPtr, &outLeft) != static_cast<std::size_t>(-1);
    const std::size_t written = sizeof out - outLeft;
    // A byte that iconv rejects, or that does not give exactly one UTF-16 unit, keeps its own
    // value: a rejected 0x81 becomes U+0081.
    char16_t unit = static_cast<char16_t>(byte);
    if (converted && written == 2) {
      // The low byte comes first: 0xAC, 0x20 gives 0x20AC.
      unit = static_cast<char16_t>(static_cast<unsigned char>(out[0]) | static_cast<unsigned char>(out[1]) << 8);
    }
    table.ToUnicode[byte] = unit;
    // When two bytes give the same character, try_emplace keeps the first, so encoding picks the
    // lower byte.
    table.FromUnicode.try_emplace(unit, static_cast<unsigned char>(byte));
  }
  iconv_close(cd);
  return table;
}

// The lock covers both the look-up and the building, so a table is made once. The reference is
// used after the lock is released, which works because entries are not moved, changed or erased.
const SingleByteTable& SingleByteTableFor(int codePage) {
  static std::mutex mutex;
  static std::map<int, SingleByteTable> tables;
  const std::lock_guard lock(mutex);
  auto it = tables.find(codePage);
  if (it == tables.end()) it = tables.emplace(codePage, MakeSingleByteTable(codePage)).first;
  return it->second;
}

// Converts through a single-byte table; false on the first missing
// character when `strict`, else "?" for it.
bool SingleByteFromUnicode(std::u16string_view text, const SingleByteTable& table, bool strict,
                           std::string& ansi) {
  ansi.clear();
  ansi.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto found = table.FromUnicode.find(text[i]);
    if (found != table.FromUnicode.end()) {
      ansi += static_cast<char>(found->second);
      continue;
    }
    // A strict failure leaves the characters converted so far in ansi, so the text is of use only
    // when the result is true.
    if (strict) return false;
    ansi += '?';
    // A surrogate pair is one character.
    if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) ++i;
  }
  return true;
}

// Unlike the table version this does not stop at the first missing character in strict mode: the
// whole text is converted, with "?" in ansi, and only the result tells of the loss.
bool MultiByteFromUnicode(std::u16string_view text, int codePage, bool strict, std::string& ansi) {
  bool complete = true;
  const std::string units = WideToBytes(text);
  // One "?" per character the code page lacks; a surrogate pair is one character.
  ansi = ConverterFor(codePage, false)
             .Run(units, 2, [&complete](std::string_view rest, char*& out, std::size_t& left) {
               complete = false;
               Put(out, left, '?');
               if (rest.size() >= 4) {
                 // Units are put together low byte first, as WideToBytes wrote them. U+1F600
                 // arrives as 3D D8 00 DE, giving 0xD83D and 0xDE00, so four bytes are consumed
                 // for one "?".
                 const unsigned first = static_cast<unsigned char>(rest[0]) | static_cast<unsigned char>(rest[1]) << 8;
                 const unsigned second = static_cast<unsigned char>(rest[2]) | static_cast<unsigned char>(rest[3]) << 8;
                 if (IsHighSurrogate(first) && IsLowSurrogate(second)) return std::size_t{4};
               }
               return std::min<std::size_t>(2, rest.size());
             });
  return complete || !strict;
}

bool FromUnicode(std::u16string_view text, int codePage, bool strict, std::string& ansi) {
  // Empty text succeeds before the code page is looked at, so even an unknown code page raises no
  // error here.
  if (text.empty()) {
    ansi.clear();
    return true;
  }
  if (IsSingleByte(codePage)) return SingleByteFromUnicode(text, SingleByteTableFor(codePage), strict, ansi);
  return MultiByteFromUnicode(text, codePage, strict, ansi);
}

// Expects a code point up to U+10FFFF that is no surrogate; the callers see to that. U+20AC takes
// the three-byte branch and gives E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

void AppendUtf16(std::u16string& out, char32_t c) {
  if (c < 0x10000) {
    out += static_cast<char16_t>(c);
  } else {
    // The offset leaves 20 bits, ten for each half: U+1F600 becomes 0xF600, whose upper bits 0x3D
    // give 0xD83D and whose lower bits 0x200 give 0xDE00.
    c -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (c >> 10));
    out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
  }
}

}  // namespace

int SystemAnsiCodePage() { return platform::CurrentLocale().AnsiCodePage; }

// The low byte is written first whatever the byte order of the machine, so U+20AC becomes AC 20.
std::string WideToBytes(std::u16string_view text) {
  std::string bytes(2 * text.size(), '\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    bytes[2 * i] = static_cast<char>(text[i] & 0xFF);
    bytes[2 * i + 1] = static_cast<char>(text[i] >> 8);
  }
  return bytes;
}

// An odd last byte is dropped: five bytes give two units.
std::u16string Utf16FromLEBytes(std::string_view bytes) {
  std::u16string text(bytes.size() / 2, u'\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    text[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                    static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
  }
  return text;
}

std::u16string AnsiToUnicode(std::string_view text) { return AnsiToUnicode(text, SystemAnsiCodePage()); }

std::u16string AnsiToUnicode(std::string_view text, int codePage) {
  if (text.empty()) return {};
  if (IsSingleByte(codePage)) {
    const SingleByteTable& table = SingleByteTableFor(codePage);
    std::u16string unicode(text.size(), u'\0');
    // One byte gives one unit, so the lengths agree. The cast to unsigned char keeps bytes from
    // 0x80 up from becoming negative indexes.
    std::transform(text.begin(), text.end(), unicode.begin(),
                   [&table](char c) { return table.ToUnicode[static_cast<unsigned char>(c)]; });
    return unicode;
  }
  // An undefined byte becomes the code point of the same value.
  const std::string bytes = ConverterFor(codePage, true).Run(
      text, 4, [](std::string_view rest, char*& out, std::size_t& left) {
        // The output is UTF-16LE, so the byte followed by a zero is the unit of the same value;
        // one input byte is consumed.
        Put(out, left, rest[0]);
        Put(out, left, '\0');
        return std::size_t{1};
      });
  return Utf16FromLEBytes(bytes);
}

std::string UnicodeToAnsi(std::u16string_view text) { return UnicodeToAnsi(text, SystemAnsiCodePage()); }

std::string UnicodeToAnsi(std::u16string_view text, int codePage) {
  std::string ansi;
  FromUnicode(text, codePage, false, ansi);
  return ansi;
}

// After false, ansi may hold a partial text or one with "?" in it, depending on the kind of code
// page.
bool TryUnicodeToAnsi(std::u16string_view text, int codePage, std::string& ansi) {
  return FromUnicode(text, codePage, true, ansi);
}

std::string UnicodeToAnsiChecked(std::u16string_view text) {
  std::string ansi;
  if (!TryUnicodeToAnsi(text, SystemAnsiCodePage(), ansi)) {
    // The message carries the text as UTF-8, which can show the characters the code page lacks.
    RaiseQuibError(TQuibMessage::AnsiStringRequired, UnicodeToUtf8(text));
  }
  return ansi;
}

std::string UnicodeToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      // Each half gives ten bits: 0xD83D and 0xDE00 make 0x10000 + 0xF400 + 0x200 = 0x1F600. The
      // extra step of i then passes over the low half.
      AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      ++i;
    } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
      // A surrogate without its partner has no UTF-8 form, so U+FFFD is written in its place.
      AppendUtf8(out, ReplacementCharacter);
    } else {
      AppendUtf8(out, unit);
    }
  }
  return out;
}

std::u16string Utf8ToUnicode(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    char32_t c = 0;
    // The lead byte sets the length and the top bits. Continuation bytes, 0xC0, 0xC1 and values
    // above 0xF4 match no branch and leave length 0, which makes them malformed.
    if (lead < 0x80) {
      length = 1;
      c = lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      c = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      c = lead & 0x07;
    }
    // A sequence running past the end of the text is refused here, before the loop reads its
    // bytes.
    bool valid = length > 0 && i + length <= text.size();
    for (std::size_t k = 1; valid && k < length; ++k) {
      const unsigned char next = static_cast<unsigned char>(text[i + k]);
      valid = (next & 0xC0) == 0x80;
      c = c << 6 | (next & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are malformed.
    constexpr char32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // Testing valid first keeps length between 1 and 4 for the look-up. E0 9F BF decodes to 0x7FF,
    // below the 0x800 that three bytes must reach, and is refused as overlong.
    valid = valid && c >= Smallest[length] && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
    if (!valid) {
      out += ReplacementCharacter;
      // Only one byte is skipped, so a good character after a broken sequence is kept: E2 82 41
      // gives U+FFFD twice and then "A".
      ++i;
      continue;
    }
    AppendUtf16(out, c);
    i += length;
  }
  return out;
}

}  // namespace quib
