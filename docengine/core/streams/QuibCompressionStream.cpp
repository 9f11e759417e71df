/*
 * Runs written bytes through zlib and appends the result to the target in pieces of at most 16384
 * bytes. Write and Finish set up the input, and Deflate runs the loop they share, its flush mode
 * deciding when to stop. After Finish has succeeded, Write raises.
 */
#include "docengine/core/streams/QuibCompressionStream.h"

#include <algorithm>
#include <limits>
#include <string>

#include "docengine/core/errors/QuibError.h"

namespace quib {
namespace {

int ZlibLevel(TCompressionLevel level) {
  switch (level) {
    case TCompressionLevel::clNone: return Z_NO_COMPRESSION;
    case TCompressionLevel::clFastest: return Z_BEST_SPEED;
    case TCompressionLevel::clDefault: return Z_DEFAULT_COMPRESSION;
    case TCompressionLevel::clMax: return Z_BEST_COMPRESSION;
  }
  RaiseQuibError(TQuibMessage::InvalidCompression, "TQuibCompressionStream",
                 std::to_string(static_cast<int>(level)));
}

}  // namespace

TQuibCompressionStream::TQuibCompressionStream(TCompressionLevel level, TQuibMemoryStream& target)
    : FTarget(target) {
  if (deflateInit(&FZStream, ZlibLevel(level)) != Z_OK) {
    RaiseQuibError(TQuibMessage::CompressionError, "deflateInit");
  }
}

TQuibCompressionStream::~TQuibCompressionStream() {
  try {
    Finish();
  } catch (...) {
    // Nothing can be reported from here; Finish is the checked way.
  }
  deflateEnd(&FZStream);
}

void TQuibCompressionStream::Deflate(int flush) {
  for (;;) {
    FZStream.next_out = FOutput.data();
    FZStream.avail_out = static_cast<uInt>(FOutput.size());
    const int result = deflate(&FZStream, flush);
    if (result == Z_STREAM_ERROR) RaiseQuibError(TQuibMessage::CompressionError, "deflate");
    const std::size_t produced = FOutput.size() - FZStream.avail_out;
    FTarget.Write(std::as_bytes(std::span(FOutput.data(), produced)));
    // Finishing may take several rounds and ends only at Z_STREAM_END. A round that neither ends
    // nor produces anything would repeat forever, so it raises.
    if (flush == Z_FINISH) {
      if (result == Z_STREAM_END) return;
      if (produced == 0) RaiseQuibError(TQuibMessage::CompressionError, "deflate");
    } else if (FZStream.avail_out != 0) {
      // Room left in FOutput shows that zlib holds no more output for now. A full block may hide
      // more, so another round follows; if that finds nothing to do, it produces 0 bytes and ends
      // here.
      return;  // all input taken
    }
  }
}

std::size_t TQuibCompressionStream::Write(std::span<const std::byte> data) {
  if (FFinished) RaiseQuibError(TQuibMessage::InvalidMethodCall, "TQuibCompressionStream.Write");
  std::span<const std::byte> rest = data;
  while (!rest.empty()) {
    // zlib counts input in 32 bits.
    const std::size_t chunk = std::min<std::size_t>(rest.size(), std::numeric_limits<uInt>::max());
    // The cast only satisfies zlib's field type; deflate does not change its input.
    FZStream.next_in = reinterpret_cast<Bytef*>(const_cast<std::byte*>(rest.data()));
    FZStream.avail_in = static_cast<uInt>(chunk);
    Deflate(Z_NO_FLUSH);
    rest = rest.subspan(chunk);
  }
  return data.size();
}

std::size_t TQuibCompressionStream::Write(std::string_view bytes) {
  return Write(std::as_bytes(std::span(bytes.data(), bytes.size())));
}

void TQuibCompressionStream::Finish() {
  if (FFinished) return;
  FZStream.next_in = nullptr;
  FZStream.avail_in = 0;
  Deflate(Z_FINISH);
  // Set only after success, so if Deflate raises, the destructor tries once more.
  FFinished = true;
}

}  // namespace quib
