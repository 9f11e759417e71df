#pragma once
// Deflates whole buffers into zlib streams (the format of PDF's FlateDecode)
// with one compressor kept for every buffer it is given: a document deflates
// a stream per page, and setting a compressor up and tearing it down each
// time cost more than the compression itself. The output buffer is kept too,
// so that a run of similar buffers allocates nothing after the first. When
// the deflater ends, its compressor waits on its thread for the next
// deflater of the same level, so that document after document does not
// make a compressor (a large allocation) of its own.

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "docengine/core/streams/QuibCompressionStream.h"

struct libdeflate_compressor;

namespace quib {

class TQuibDeflater {
 public:
  // The compressor is made on the first buffer, so that a deflater nobody
  // uses costs nothing.
  explicit TQuibDeflater(TCompressionLevel aLevel = TCompressionLevel::clDefault);
  ~TQuibDeflater();
  TQuibDeflater(const TQuibDeflater&) = delete;
  TQuibDeflater& operator=(const TQuibDeflater&) = delete;

  // The zlib stream of aData; it stays valid until the next call.
  // "055" when the compressor cannot be made.
  std::span<const std::byte> Deflate(std::span<const std::byte> aData);

 private:
  // Keeps the compressor for the thread's next deflater of its level, or
  // frees it when one is kept already.
  struct TCompressorFree {
    int Level = 0;
    void operator()(libdeflate_compressor* aCompressor) const;
  };

  TCompressionLevel FLevel;
  std::unique_ptr<libdeflate_compressor, TCompressorFree> FCompressor;
  std::vector<std::byte> FOutput;
};

}  // namespace quib
