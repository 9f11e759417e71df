#pragma once
// The objects of a PDF file as the security library reads and rewrites
// them: null, Booleans, numbers (kept as their text), names (kept as
// written, escapes and all), strings (their bytes), arrays, dictionaries
// (in their order) and references; and how each is written back.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quib::companions::pdf {

struct PdfValue;

struct PdfNull {};
struct PdfNumber {
  std::string Text;
};
struct PdfName {
  // Without the "/".
  std::string Text;
};
struct PdfString {
  std::string Bytes;
  // Written in hexadecimal digits (encrypted bytes, keys and identifiers).
  bool Hex = false;
};
struct PdfReference {
  std::int32_t Number = 0;
  std::int32_t Generation = 0;
};
struct PdfArray {
  std::vector<PdfValue> Items;
};
struct PdfDictionary {
  std::vector<std::string> Keys;  // names without "/"
  std::vector<PdfValue> Values;

  // The value of the key; nullptr when the dictionary has none.
  const PdfValue* Find(std::string_view aKey) const;
  PdfValue* Find(std::string_view aKey);
  // Replaces the key's value, or adds the key at the end.
  void Set(std::string_view aKey, PdfValue aValue);
  void Remove(std::string_view aKey);
};

struct PdfValue {
  std::variant<PdfNull, bool, PdfNumber, PdfName, PdfString, PdfArray, PdfDictionary, PdfReference> Value;

  template <class T>
  const T* As() const {
    return std::get_if<T>(&Value);
  }
  template <class T>
  T* As() {
    return std::get_if<T>(&Value);
  }
  // The number as a whole number; false for anything else.
  bool ToInteger(std::int64_t& aResult) const;
  bool IsName(std::string_view aName) const;
};

PdfValue MakeName(std::string_view aName);
PdfValue MakeInteger(std::int64_t aValue);
PdfValue MakeString(std::string aBytes, bool aHex = false);
PdfValue MakeReference(std::int32_t aNumber);

// The value in PDF syntax, appended to aText.
void AppendValue(std::string& aText, const PdfValue& aValue);

}  // namespace quib::companions::pdf
