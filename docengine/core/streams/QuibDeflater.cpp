#include "docengine/core/streams/QuibDeflater.h"

#include <libdeflate.h>

#include <array>
#include <string>

#include "docengine/core/errors/QuibError.h"

namespace quib {
namespace {

// libdeflate's levels run from 0 (stored) to 12; 6 makes what zlib's
// default level makes, a little smaller.
int CompressorLevel(TCompressionLevel aLevel) {
  switch (aLevel) {
    case TCompressionLevel::clNone: return 0;
    case TCompressionLevel::clFastest: return 1;
    case TCompressionLevel::clDefault: return 6;
    case TCompressionLevel::clMax: return 12;
  }
  RaiseQuibError(TQuibMessage::InvalidCompression, "TQuibDeflater", std::to_string(static_cast<int>(aLevel)));
}

constexpr int LevelCount = 13;

struct TCompressorRelease {
  void operator()(libdeflate_compressor* aCompressor) const { libdeflate_free_compressor(aCompressor); }
};
using TKeptCompressor = std::unique_ptr<libdeflate_compressor, TCompressorRelease>;

// A compressor holds no data between buffers, so one ended deflater's serves
// the next; one a level on each thread bounds what is kept. A deflater that
// ends after its thread's shelf (one kept by a static object) frees its own.
struct TCompressorShelf {
  std::array<TKeptCompressor, LevelCount> Kept;
  ~TCompressorShelf() { Gone = true; }
  static thread_local bool Gone;
};
thread_local bool TCompressorShelf::Gone = false;

TCompressorShelf* Shelf() {
  thread_local TCompressorShelf shelf;
  return TCompressorShelf::Gone ? nullptr : &shelf;
}

}  // namespace

void TQuibDeflater::TCompressorFree::operator()(libdeflate_compressor* aCompressor) const {
  TCompressorShelf* shelf = Shelf();
  if (shelf != nullptr && shelf->Kept.at(static_cast<std::size_t>(Level)) == nullptr) {
    shelf->Kept.at(static_cast<std::size_t>(Level)).reset(aCompressor);
  } else {
    libdeflate_free_compressor(aCompressor);
  }
}

TQuibDeflater::TQuibDeflater(TCompressionLevel aLevel)
    : FLevel(aLevel), FCompressor(nullptr, TCompressorFree{CompressorLevel(aLevel)}) {}

TQuibDeflater::~TQuibDeflater() = default;

std::span<const std::byte> TQuibDeflater::Deflate(std::span<const std::byte> aData) {
  if (FCompressor == nullptr) {
    const int level = CompressorLevel(FLevel);
    TCompressorShelf* shelf = Shelf();
    libdeflate_compressor* kept = shelf != nullptr ? shelf->Kept.at(static_cast<std::size_t>(level)).release() : nullptr;
    FCompressor.reset(kept != nullptr ? kept : libdeflate_alloc_compressor(level));
    if (FCompressor == nullptr) RaiseQuibError(TQuibMessage::CompressionError, "libdeflate_alloc_compressor");
  }
  // The bound holds for any data, so the compression cannot run short.
  FOutput.resize(libdeflate_zlib_compress_bound(FCompressor.get(), aData.size()));
  const std::size_t size =
      libdeflate_zlib_compress(FCompressor.get(), aData.data(), aData.size(), FOutput.data(), FOutput.size());
  if (size == 0) RaiseQuibError(TQuibMessage::CompressionError, "libdeflate_zlib_compress");
  return std::span<const std::byte>(FOutput).first(size);
}

}  // namespace quib
