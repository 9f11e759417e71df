#pragma once
// The buffer a PDF file is built in: the whole file stays in memory until
// the document ends. Lines end with a single line feed; stream data goes in
// as it is. Appending is amortised: the memory grows geometrically, so a
// file of many pages is never copied again and again.

#include <cstddef>
#include <span>
#include <string_view>

#include "docengine/core/streams/QuibMemoryStream.h"

namespace quib {

class TPdfOutputBuffer {
 public:
  std::size_t Size() const { return FStream.Size(); }
  std::span<const std::byte> Bytes() const { return FStream.Memory(); }

  // The bytes of the line and a line feed.
  void AppendLine(std::string_view aLine);
  void Append(std::span<const std::byte> aBytes) { FStream.Write(aBytes); }
  void Append(std::string_view aBytes);

  // Frees the memory; an empty buffer remains.
  void Clear() { FStream.Clear(); }

  // The memory stream itself, for work that hands the finished file out of
  // the engine and takes it back changed (the security library).
  TQuibMemoryStream& Stream() { return FStream; }

 private:
  TQuibMemoryStream FStream;
};

}  // namespace quib
