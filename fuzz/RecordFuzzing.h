#pragma once
// What the decoder fuzz targets do with one input: walk it as a stream of
// either format, list it, and read it through the recorder's own readers.
// Anything but the engine's own error escaping from here is a fault.

#include <cstddef>
#include <cstdint>
#include <span>

#include "docengine/core/recording/QuibDocument.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/recording/RecordDecoder.h"
#include "docengine/core/recording/RecordDump.h"

namespace quib::testing {

inline std::size_t DecodeUntrusted(std::span<const std::byte> data) {
  std::size_t records = 0;
  for (const std::uint8_t format : {CurrentFormatVersion, OlderFormatVersion}) {
    TRecordDecoder decoder(data, format);
    try {
      while (!decoder.AtEnd()) {
        decoder.Next();
        ++records;
      }
    } catch (const EQuibError&) {
    }
    records += DumpRecordedCode(data, format).size() > 0 ? 1 : 0;
  }
  // The single-value readers, as a replay would call them, from every offset
  // of a short prefix.
  TQuibDocument document(nullptr);
  document.AssignCode(data.first(data.size() < 64 ? data.size() : 64));
  for (std::size_t start = 0; start < document.CodeSize(); ++start) {
    document.SetPosition(start);
    try {
      document.ReadVariant();
      document.ReadPoints();
      document.ReadStrings(2);
      document.ReadObject();
    } catch (const EQuibError&) {
    }
  }
  return records;
}

}  // namespace quib::testing
