#pragma once
// A write-only stream that deflates what is written into it (zlib format, as
// PDF's FlateDecode expects) and appends the result to a target memory stream.

#include <zlib.h>

#include <array>
#include <span>
#include <string_view>

#include "docengine/core/streams/QuibMemoryStream.h"

namespace quib {

enum class TCompressionLevel { clNone, clFastest, clDefault, clMax };

class TQuibCompressionStream {
 public:
  // `target` must outlive this stream.
  TQuibCompressionStream(TCompressionLevel level, TQuibMemoryStream& target);
  // Finishes the data if Finish was not called; errors are lost there, so
  // callers that must know call Finish.
  ~TQuibCompressionStream();
  TQuibCompressionStream(const TQuibCompressionStream&) = delete;
  TQuibCompressionStream& operator=(const TQuibCompressionStream&) = delete;

  std::size_t Write(std::span<const std::byte> data);
  std::size_t Write(std::string_view bytes);
  // Flushes the rest of the compressed data into the target; further writes
  // raise "043". A zlib failure raises "055".
  void Finish();
  bool Finished() const { return FFinished; }

 private:
  void Deflate(int flush);

  z_stream FZStream{};
  TQuibMemoryStream& FTarget;
  std::array<unsigned char, 16384> FOutput{};
  bool FFinished = false;
};

}  // namespace quib
