#include "docengine/core/streams/QuibDeflater.h"

#include <libdeflate.h>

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

}  // namespace

void TQuibDeflater::TCompressorFree::operator()(libdeflate_compressor* aCompressor) const {
  libdeflate_free_compressor(aCompressor);
}

TQuibDeflater::TQuibDeflater(TCompressionLevel aLevel) : FLevel(aLevel) { CompressorLevel(aLevel); }

TQuibDeflater::~TQuibDeflater() = default;

std::span<const std::byte> TQuibDeflater::Deflate(std::span<const std::byte> aData) {
  if (FCompressor == nullptr) {
    FCompressor.reset(libdeflate_alloc_compressor(CompressorLevel(FLevel)));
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
