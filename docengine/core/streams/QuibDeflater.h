#pragma once
// Deflates whole buffers into zlib streams (the format of PDF's FlateDecode).
// A document deflates a stream per page, and setting a compressor (a large
// allocation) up and tearing it down each time cost more than the
// compression itself; so each thread keeps one compressor a level, which
// every deflater of that level on the thread borrows for one buffer and
// gives back. Documents open at the same time (a replay writing while its
// source document is still open) then share it instead of each holding one.
// The output buffer is the deflater's own, so that a run of similar buffers
// allocates nothing after the first.

#include <cstddef>
#include <span>
#include <vector>

#include "docengine/core/streams/QuibCompressionStream.h"

struct libdeflate_compressor;

namespace quib {

class TQuibDeflater {
 public:
  // The compressor is made on the thread's first buffer of the level, so
  // that a deflater nobody uses costs nothing.
  explicit TQuibDeflater(TCompressionLevel aLevel = TCompressionLevel::clDefault);
  ~TQuibDeflater();
  TQuibDeflater(const TQuibDeflater&) = delete;
  TQuibDeflater& operator=(const TQuibDeflater&) = delete;

  // The zlib stream of aData; it stays valid until the next call.
  // "055" when the compressor cannot be made.
  std::span<const std::byte> Deflate(std::span<const std::byte> aData);

 private:
  int FLevel;
  std::vector<std::byte> FOutput;
};

}  // namespace quib
