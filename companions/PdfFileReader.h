#pragma once
// Reads a finished PDF file of the engine's PDF writer into its objects:
// the header, one cross-reference table, the trailer and every object it
// lists, with stream data as it stands in the file. The engine hands over
// only files it wrote itself, yet every offset, length, count and nesting
// is checked against the bytes there: a file that is not of that kind is
// refused, never read past its end.

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>

#include "companions/PdfSyntax.h"

namespace quib::companions::pdf {

struct PdfObject {
  PdfValue Value;
  // The stream's data as written (filtered, maybe encrypted); its
  // dictionary is Value.
  std::optional<std::string> Stream;
};

struct PdfFile {
  // The lines before the first object ("%PDF-1.6" and the binary marker).
  std::string Header;
  std::map<std::int32_t, PdfObject> Objects;
  PdfDictionary Trailer;

  // The object a reference (or a direct value) leads to; nullptr for a
  // reference to an object the file does not hold.
  const PdfValue* Resolve(const PdfValue& aValue) const;
  PdfValue* Resolve(PdfValue& aValue);
  std::int32_t HighestNumber() const { return Objects.empty() ? 0 : Objects.rbegin()->first; }
};

// Nothing when the bytes are not such a file.
std::optional<PdfFile> ReadPdfFile(std::span<const std::uint8_t> aBytes);

}  // namespace quib::companions::pdf
