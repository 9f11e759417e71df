/*
 * Holds PDF values in memory and turns them into PDF text. AppendValue visits a value with
 * ValueWriter, which calls AppendValue again for the items of arrays and dictionaries, so nested
 * values are written depth first. Keys keep the order in which they were set and numbers keep
 * their text; the signing code relies on both to find its placeholders again.
 */
#include "companions/PdfSyntax.h"

#include <charconv>

namespace quib::companions::pdf {
namespace {

constexpr std::string_view HexDigits = "0123456789ABCDEF";

// The hexadecimal form gives two digits for every byte, so its length depends only on the number
// of bytes; the literal form grows with each escape.
void AppendString(std::string& aText, const PdfString& aString) {
  if (aString.Hex) {
    aText += '<';
    for (const char c : aString.Bytes) {
      // A plain char may be negative and would then index outside the digits; byte 0x4F gives
      // "4F".
      const auto byte = static_cast<unsigned char>(c);
      aText += HexDigits[byte >> 4];
      aText += HexDigits[byte & 0x0F];
    }
    aText += '>';
    return;
  }
  aText += '(';
  for (const char c : aString.Bytes) {
    switch (c) {
      case '(':
      case ')':
      case '\\':
        aText += '\\';
        aText += c;
        break;
      // A reader takes a bare CR or CR LF inside a literal string for a line feed, so CR has to be
      // escaped to survive.
      case '\r':
        aText += "\\r";
        break;
      case '\n':
        aText += "\\n";
        break;
      default:
        aText += c;
    }
  }
  aText += ')';
}

struct ValueWriter {
  std::string& Text;

  void operator()(const PdfNull&) const { Text += "null"; }
  void operator()(bool aValue) const { Text += aValue ? "true" : "false"; }
  void operator()(const PdfNumber& aNumber) const { Text += aNumber.Text; }
  void operator()(const PdfName& aName) const {
    Text += '/';
    Text += aName.Text;
  }
  void operator()(const PdfString& aString) const { AppendString(Text, aString); }
  void operator()(const PdfReference& aReference) const {
    Text += std::to_string(aReference.Number);
    Text += ' ';
    Text += std::to_string(aReference.Generation);
    Text += " R";
  }
  void operator()(const PdfArray& aArray) const {
    Text += '[';
    for (std::size_t i = 0; i < aArray.Items.size(); ++i) {
      if (i > 0) Text += ' ';
      AppendValue(Text, aArray.Items[i]);
    }
    Text += ']';
  }
  // Keys and Values run in parallel, the same index making one entry: A = 1 and B = 2 give "<</A
  // 1", "/B 2" and ">>" on three lines.
  void operator()(const PdfDictionary& aDictionary) const {
    Text += "<<";
    for (std::size_t i = 0; i < aDictionary.Keys.size(); ++i) {
      Text += '/';
      Text += aDictionary.Keys[i];
      Text += ' ';
      AppendValue(Text, aDictionary.Values[i]);
      Text += '\n';
    }
    Text += ">>";
  }
};

}  // namespace

// The pointer leads into Values, so adding or removing an entry can leave it dangling.
const PdfValue* PdfDictionary::Find(std::string_view aKey) const {
  for (std::size_t i = 0; i < Keys.size(); ++i) {
    if (Keys[i] == aKey) return &Values[i];
  }
  return nullptr;
}

PdfValue* PdfDictionary::Find(std::string_view aKey) {
  return const_cast<PdfValue*>(static_cast<const PdfDictionary*>(this)->Find(aKey));
}

// An existing key keeps its place and gets the new value; a new one goes to the end. This keeps
// keys unique.
void PdfDictionary::Set(std::string_view aKey, PdfValue aValue) {
  if (PdfValue* value = Find(aKey)) {
    *value = std::move(aValue);
    return;
  }
  Keys.emplace_back(aKey);
  Values.push_back(std::move(aValue));
}

void PdfDictionary::Remove(std::string_view aKey) {
  for (std::size_t i = 0; i < Keys.size(); ++i) {
    if (Keys[i] == aKey) {
      Keys.erase(Keys.begin() + static_cast<std::ptrdiff_t>(i));
      Values.erase(Values.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
  }
}

// Takes whole numbers only: "+12" gives 12, while "4.0" or a number beyond 64 bits gives false.
// For "4.0" aResult has already been set to 4, so use it only on true.
bool PdfValue::ToInteger(std::int64_t& aResult) const {
  const auto* number = As<PdfNumber>();
  if (number == nullptr || number->Text.empty()) return false;
  const char* first = number->Text.data();
  const char* last = first + number->Text.size();
  // from_chars accepts a minus sign but no plus sign.
  if (*first == '+') ++first;
  const auto [end, error] = std::from_chars(first, last, aResult);
  return error == std::errc{} && end == last;
}

bool PdfValue::IsName(std::string_view aName) const {
  const auto* name = As<PdfName>();
  return name != nullptr && name->Text == aName;
}

PdfValue MakeName(std::string_view aName) { return PdfValue{PdfName{std::string(aName)}}; }
PdfValue MakeInteger(std::int64_t aValue) { return PdfValue{PdfNumber{std::to_string(aValue)}}; }
PdfValue MakeString(std::string aBytes, bool aHex) { return PdfValue{PdfString{std::move(aBytes), aHex}}; }
// Generation 0 matches the "0 obj" that WritePdfFile gives its objects.
PdfValue MakeReference(std::int32_t aNumber) { return PdfValue{PdfReference{aNumber, 0}}; }

void AppendValue(std::string& aText, const PdfValue& aValue) { std::visit(ValueWriter{aText}, aValue.Value); }

}  // namespace quib::companions::pdf
