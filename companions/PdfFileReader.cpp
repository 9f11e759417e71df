/*
 * Reads a PDF file with a classic cross-reference table into a PdfFile: the header text, the
 * trailer and each object in use with its raw stream bytes. ReadPdfFile starts from the end of the
 * file, where "startxref" leads to the table, takes the trailer that follows it, and then visits
 * every offset found. A single Parser with one moving position does this, so the steps depend on
 * where the one before left it. Nothing is repaired: input that breaks a rule throws Malformed,
 * which ReadPdfFile turns into an empty result.
 */
#include "companions/PdfFileReader.h"

#include <algorithm>
#include <limits>
#include <string_view>
#include <utility>

namespace quib::companions::pdf {
namespace {

// Arrays and dictionaries inside each other deeper than this are refused;
// the writer's go three or four deep.
constexpr int MaxNesting = 64;
// "startxref", its offset and "%%EOF" stand within this many bytes of the end.
constexpr std::size_t TailLength = 1024;
// Ten digits of offset, a space, five of generation, a space, "n" or "f", and two bytes of line
// end, as in "0000000017 00000 n".
constexpr std::size_t XrefEntryLength = 20;
// In bytes; the header's lines must end within them.
constexpr std::size_t MaxHeaderLength = 1024;

// Thrown inside the reader only; ReadPdfFile answers nothing.
struct Malformed {};

// Zero counts as white space, and Peek also answers zero past the end, so loops over white space
// must test AtEnd as well.
bool IsWhite(std::uint8_t c) { return c == 0 || c == 9 || c == 10 || c == 12 || c == 13 || c == 32; }
bool IsDelimiter(std::uint8_t c) {
  return c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' || c == '}' || c == '/' ||
         c == '%';
}
bool IsRegular(std::uint8_t c) { return !IsWhite(c) && !IsDelimiter(c); }
bool IsDigit(std::uint8_t c) { return c >= '0' && c <= '9'; }

// -1 for a byte that is no hexadecimal digit.
int HexValue(std::uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A cursor over bytes it does not own; the views from Take and Word point into them and last no
// longer than they do. FAt never passes the size, which Has relies on.
class Parser {
 public:
  explicit Parser(std::span<const std::uint8_t> aBytes) : FBytes(aBytes) {}

  std::size_t Position() const { return FAt; }
  void Seek(std::size_t aAt) {
    // The position just past the last byte is allowed; reading there fails.
    if (aAt > FBytes.size()) throw Malformed{};
    FAt = aAt;
  }
  std::size_t Size() const { return FBytes.size(); }
  bool AtEnd() const { return FAt >= FBytes.size(); }
  std::uint8_t Peek(std::size_t aAhead = 0) const {
    // Zero past the end looks the same as a zero byte in the file; only AtEnd tells them apart.
    return FAt + aAhead < FBytes.size() ? FBytes[FAt + aAhead] : std::uint8_t{0};
  }
  // Comparing with what is left, instead of adding to FAt, keeps a huge count from wrapping round.
  bool Has(std::size_t aCount) const { return aCount <= FBytes.size() - FAt; }
  std::uint8_t Next() {
    if (AtEnd()) throw Malformed{};
    return FBytes[FAt++];
  }
  // The next aCount bytes.
  std::string_view Take(std::size_t aCount) {
    if (!Has(aCount)) throw Malformed{};
    const std::string_view bytes(reinterpret_cast<const char*>(FBytes.data()) + FAt, aCount);
    FAt += aCount;
    return bytes;
  }

  void SkipWhite() {
    while (!AtEnd()) {
      const std::uint8_t c = Peek();
      if (IsWhite(c)) {
        // A comment stops before its line end, which the next round skips as white space.
        ++FAt;
      } else if (c == '%') {
        while (!AtEnd() && Peek() != '\n' && Peek() != '\r') ++FAt;
      } else {
        break;
      }
    }
  }

  // The regular characters from here (a keyword, a number).
  std::string_view Word() {
    const std::size_t start = FAt;
    while (!AtEnd() && IsRegular(Peek())) ++FAt;
    // Empty, with nothing consumed, when a delimiter or white space stands here.
    return {reinterpret_cast<const char*>(FBytes.data()) + start, FAt - start};
  }

  void Expect(std::string_view aKeyword) {
    SkipWhite();
    // Compares the whole word: "obj<<" passes for "obj" because "<" ends the word, while "object"
    // does not.
    if (Word() != aKeyword) throw Malformed{};
  }

  std::int64_t Integer() {
    SkipWhite();
    const std::string_view word = Word();
    // Signs are refused, so the result is never negative, and 18 digits always fit in 64 bits.
    if (word.empty() || word.size() > 18 || !std::all_of(word.begin(), word.end(), [](char c) {
          return IsDigit(static_cast<std::uint8_t>(c));
        })) {
      throw Malformed{};
    }
    std::int64_t value = 0;
    for (const char c : word) value = value * 10 + (c - '0');
    return value;
  }

  // Recursive: arrays and dictionaries read their items one level deeper, and the limit keeps
  // hostile nesting from exhausting the stack.
  PdfValue Value(int aDepth) {
    if (aDepth > MaxNesting) throw Malformed{};
    SkipWhite();
    const std::uint8_t c = Peek();
    if (AtEnd()) throw Malformed{};
    if (c == '/') {
      ++FAt;
      // The name is kept as spelled, with any "#" escapes left undecoded.
      return PdfValue{PdfName{std::string(Word())}};
    }
    if (c == '(') return PdfValue{LiteralString()};
    // Must come before the test for a single "<", or a dictionary would be read as a hexadecimal
    // string.
    if (c == '<' && Peek(1) == '<') return PdfValue{Dictionary(aDepth)};
    if (c == '<') return PdfValue{HexString()};
    if (c == '[') {
      ++FAt;
      PdfArray array;
      for (;;) {
        SkipWhite();
        if (Peek() == ']' && !AtEnd()) {
          ++FAt;
          return PdfValue{std::move(array)};
        }
        // At the end of the bytes this call throws, which is what ends the loop for an unclosed
        // array.
        array.Items.push_back(Value(aDepth + 1));
      }
    }
    if (IsDigit(c) || c == '+' || c == '-' || c == '.') return Number();
    const std::string_view word = Word();
    if (word == "true") return PdfValue{true};
    if (word == "false") return PdfValue{false};
    if (word == "null") return PdfValue{PdfNull{}};
    throw Malformed{};
  }

  PdfDictionary Dictionary(int aDepth) {
    // The caller has already seen the "<<" that is skipped here.
    FAt += 2;
    PdfDictionary dictionary;
    for (;;) {
      SkipWhite();
      if (Peek() == '>' && Peek(1) == '>') {
        FAt += 2;
        return dictionary;
      }
      if (Next() != '/') throw Malformed{};
      std::string key(Word());
      PdfValue value = Value(aDepth + 1);
      dictionary.Set(key, std::move(value));
    }
  }

 private:
  // Checks the form but keeps the spelling. "-.5" passes; "1-2", "1e5", "1.2.3" and a lone "+" do
  // not.
  PdfValue Number() {
    const std::size_t start = FAt;
    const std::string_view text = Word();
    bool digits = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
      const auto c = static_cast<std::uint8_t>(text[i]);
      if (IsDigit(c)) {
        digits = true;
      } else if (!((c == '+' || c == '-') && i == 0) && c != '.') {
        throw Malformed{};
      }
    }
    if (!digits || std::count(text.begin(), text.end(), '.') > 1) throw Malformed{};
    // "n g R" is a reference.
    const bool whole = std::all_of(text.begin(), text.end(), [](char c) { return IsDigit(static_cast<std::uint8_t>(c)); });
    // Nine digits at most fit in an int, so std::stoi below cannot overflow.
    if (whole && text.size() <= 9) {
      // Looking for a reference reads ahead. In "[1 2 3]" the 2 might be a generation, but no "R"
      // follows, so the parser returns to just after the 1 and the 2 is read again as an item.
      const std::size_t after = FAt;
      SkipWhite();
      const std::string_view generation = Word();
      SkipWhite();
      // The "R" must stand alone: followed by another regular character it belongs to a longer
      // word.
      if (!generation.empty() && generation.size() <= 5 &&
          std::all_of(generation.begin(), generation.end(), [](char c) { return IsDigit(static_cast<std::uint8_t>(c)); }) &&
          Peek() == 'R' && (FAt + 1 >= FBytes.size() || !IsRegular(Peek(1)))) {
        ++FAt;
        return PdfValue{PdfReference{std::stoi(std::string(text)), std::stoi(std::string(generation))}};
      }
      FAt = after;
    }
    return PdfValue{PdfNumber{std::string(reinterpret_cast<const char*>(FBytes.data()) + start, text.size())}};
  }

  PdfString LiteralString() {
    ++FAt;
    PdfString string;
    // Counts open parentheses, since balanced ones belong to the string: "(a(b)c)" goes 1, 2, 1, 0
    // and yields a(b)c.
    int open = 1;
    for (;;) {
      std::uint8_t c = Next();
      if (c == '(') {
        ++open;
      } else if (c == ')') {
        if (--open == 0) return string;
      } else if (c == '\r') {
        // An end of line in the string is a line feed, whatever its bytes.
        if (Peek() == '\n' && !AtEnd()) ++FAt;
        c = '\n';
      } else if (c == '\\') {
        // An escaped parenthesis or backslash falls to the default case and is added as it is,
        // without touching the count. An unknown escape just loses its backslash.
        c = Next();
        switch (c) {
          case 'n': c = '\n'; break;
          case 'r': c = '\r'; break;
          case 't': c = '\t'; break;
          case 'b': c = '\b'; break;
          case 'f': c = '\f'; break;
          case '\r':
            if (Peek() == '\n' && !AtEnd()) ++FAt;
            // Goes on with the outer loop: a backslash before a line end joins the lines and adds
            // no byte.
            continue;
          case '\n':
            continue;
          default:
            if (c >= '0' && c <= '7') {
              int value = c - '0';
              // Up to three octal digits in all: 053 is 5 * 8 + 3 = 43, a plus sign. 400 would be
              // 256, and the mask below keeps its low byte, 0.
              for (int i = 0; i < 2 && Peek() >= '0' && Peek() <= '7' && !AtEnd(); ++i) value = value * 8 + (Next() - '0');
              c = static_cast<std::uint8_t>(value & 0xFF);
            }
        }
      }
      string.Bytes += static_cast<char>(c);
    }
  }

  PdfString HexString() {
    ++FAt;
    PdfString string{{}, true};
    // The first digit of a pair waits here; -1 means none is waiting.
    int high = -1;
    for (;;) {
      const std::uint8_t c = Next();
      if (c == '>') break;
      if (IsWhite(c)) continue;
      const int value = HexValue(c);
      if (value < 0) throw Malformed{};
      if (high < 0) {
        high = value;
      } else {
        string.Bytes += static_cast<char>(high * 16 + value);
        high = -1;
      }
    }
    // An odd last digit counts as if a 0 followed: "<4A6>" gives the bytes 4A and 60.
    if (high >= 0) string.Bytes += static_cast<char>(high * 16);
    return string;
  }

  std::span<const std::uint8_t> FBytes;
  std::size_t FAt = 0;
};

std::string Header(std::span<const std::uint8_t> aBytes) {
  const std::string_view text(reinterpret_cast<const char*>(aBytes.data()), std::min(aBytes.size(), MaxHeaderLength));
  // "%PDF-1." and the minor version's digit, which encryption may raise.
  constexpr std::string_view Start = "%PDF-1.";
  // The size is tested before the digit is read, so a file ending right after the dot is refused,
  // not read past.
  if (!text.starts_with(Start) || text.size() <= Start.size() || !IsDigit(text[Start.size()])) throw Malformed{};
  std::size_t end = text.find('\n');
  if (end == std::string_view::npos) throw Malformed{};
  // The binary marker's comment line belongs to the header.
  if (end + 1 < text.size() && text[end + 1] == '%') {
    end = text.find('\n', end + 1);
    if (end == std::string_view::npos) throw Malformed{};
  }
  // The final line feed is included, so the length of this text is also the offset at which the
  // header ends.
  return std::string(text.substr(0, end + 1));
}

std::size_t CrossReferenceOffset(std::span<const std::uint8_t> aBytes) {
  const std::size_t tailStart = aBytes.size() > TailLength ? aBytes.size() - TailLength : 0;
  const std::string_view tail(reinterpret_cast<const char*>(aBytes.data()) + tailStart, aBytes.size() - tailStart);
  // The last one counts, since a file with appended updates has several.
  const std::size_t at = tail.rfind("startxref");
  if (at == std::string_view::npos) throw Malformed{};
  Parser parser(aBytes);
  // Moves past the nine letters of "startxref".
  parser.Seek(tailStart + at + 9);
  const std::int64_t offset = parser.Integer();
  // The cast loses nothing, as Integer gives no negative number.
  if (static_cast<std::uint64_t>(offset) >= aBytes.size()) throw Malformed{};
  return static_cast<std::size_t>(offset);
}

// Object numbers and where the objects start, from the table at aOffset;
// the parser is left after "trailer".
std::map<std::int32_t, std::size_t> CrossReferenceTable(Parser& aParser, std::size_t aOffset) {
  aParser.Seek(aOffset);
  aParser.Expect("xref");
  std::map<std::int32_t, std::size_t> offsets;
  for (;;) {
    aParser.SkipWhite();
    // Either "trailer" or another subsection follows. At the end of the bytes Integer throws, so
    // the loop cannot run on.
    if (aParser.Peek() == 't') {
      aParser.Expect("trailer");
      return offsets;
    }
    const std::int64_t first = aParser.Integer();
    const std::int64_t count = aParser.Integer();
    // Keeps first + count within 32 bits, so the cast of first + i below is exact. Subtracting
    // avoids a sum that could exceed the limit.
    if (first > std::numeric_limits<std::int32_t>::max() - count) throw Malformed{};
    // The entries follow the line "first count" after its end of line.
    while (aParser.Peek() == ' ' && !aParser.AtEnd()) aParser.Next();
    if (aParser.Peek() == '\r') aParser.Next();
    if (aParser.Peek() == '\n') aParser.Next();
    // Refuses a count the remaining bytes cannot hold before any entry is read.
    if (static_cast<std::uint64_t>(count) > (aParser.Size() - aParser.Position()) / XrefEntryLength) throw Malformed{};
    for (std::int64_t i = 0; i < count; ++i) {
      const std::string entry(aParser.Take(XrefEntryLength));
      const bool shape = entry[10] == ' ' && entry[16] == ' ' && (entry[17] == 'n' || entry[17] == 'f') &&
                         std::all_of(entry.begin(), entry.begin() + 10, [](char c) { return IsDigit(c); }) &&
                         std::all_of(entry.begin() + 11, entry.begin() + 16, [](char c) { return IsDigit(c); });
      if (!shape) throw Malformed{};
      // Free entries must have the right shape too, but give no object.
      if (entry[17] != 'n') continue;
      const auto number = static_cast<std::int32_t>(first + i);
      // Object 0 cannot be in use, and only generation 0 is taken, which ReadObject and Resolve
      // rely on.
      if (number == 0 || entry.compare(11, 5, "00000") != 0) throw Malformed{};
      const std::size_t offset = std::stoull(entry.substr(0, 10));
      // A number listed twice, even in different subsections, makes the file malformed.
      if (offset >= aParser.Size() || !offsets.emplace(number, offset).second) throw Malformed{};
    }
  }
}

PdfObject ReadObject(Parser& aParser, std::int32_t aNumber, std::size_t aOffset) {
  aParser.Seek(aOffset);
  // The object must repeat the number the table gave it, which catches an offset that leads to the
  // wrong place.
  if (aParser.Integer() != aNumber || aParser.Integer() != 0) throw Malformed{};
  aParser.Expect("obj");
  PdfObject object{aParser.Value(0), std::nullopt};
  aParser.SkipWhite();
  // Word consumes what it reads; without a stream the parser returns here so that "endobj" can be
  // matched.
  const std::size_t afterValue = aParser.Position();
  if (aParser.Word() == "stream") {
    const auto* dictionary = object.Value.As<PdfDictionary>();
    const PdfValue* lengthValue = dictionary != nullptr ? dictionary->Find("Length") : nullptr;
    std::int64_t length = 0;
    // The length is taken from the dictionary as it stands, without resolving a reference: other
    // objects may not have been read yet.
    if (lengthValue == nullptr || !lengthValue->ToInteger(length) || length < 0) throw Malformed{};
    if (aParser.Peek() == '\r') aParser.Next();
    // A line feed, with or without a carriage return before it, must end the line; a carriage
    // return alone is refused.
    if (aParser.Next() != '\n') throw Malformed{};
    // The length alone marks the end of the data, which may itself contain the word "endstream";
    // the keyword after it then confirms the length.
    object.Stream = std::string(aParser.Take(static_cast<std::size_t>(length)));
    aParser.Expect("endstream");
  } else {
    aParser.Seek(afterValue);
  }
  aParser.Expect("endobj");
  return object;
}

}  // namespace

// Follows one reference only, so the result may be a reference again. Null means the object is
// missing or of another generation. The pointer leads into Objects or to aValue itself and is
// valid only as long as they are.
const PdfValue* PdfFile::Resolve(const PdfValue& aValue) const {
  const auto* reference = aValue.As<PdfReference>();
  if (reference == nullptr) return &aValue;
  const auto object = Objects.find(reference->Number);
  return object != Objects.end() && reference->Generation == 0 ? &object->second.Value : nullptr;
}

PdfValue* PdfFile::Resolve(PdfValue& aValue) {
  // Casting const away is sound here, since both this file and aValue came in as non-const.
  return const_cast<PdfValue*>(static_cast<const PdfFile*>(this)->Resolve(static_cast<const PdfValue&>(aValue)));
}

std::optional<PdfFile> ReadPdfFile(std::span<const std::uint8_t> aBytes) {
  try {
    PdfFile file;
    file.Header = Header(aBytes);
    Parser parser(aBytes);
    // The offset is found first, by a parser of its own; the table then leaves this parser just
    // after "trailer", where the next line reads the dictionary.
    const std::map<std::int32_t, std::size_t> offsets = CrossReferenceTable(parser, CrossReferenceOffset(aBytes));
    PdfValue trailer = parser.Value(0);
    auto* dictionary = trailer.As<PdfDictionary>();
    if (dictionary == nullptr) throw Malformed{};
    file.Trailer = std::move(*dictionary);
    for (const auto& [number, offset] : offsets) {
      // An offset inside the header cannot be that of an object.
      if (offset < file.Header.size()) throw Malformed{};
      // ReadObject seeks for itself, so objects may lie in the file in any order.
      file.Objects.emplace(number, ReadObject(parser, number, offset));
    }
    if (file.Trailer.Find("Root") == nullptr) throw Malformed{};
    return file;
  } catch (const Malformed&) {
    // Other exceptions, such as a failed allocation, pass through to the caller.
    return std::nullopt;
  }
}

}  // namespace quib::companions::pdf
