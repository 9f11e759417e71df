#include "docengine/core/streams/QuibDeflater.h"

#include <libdeflate.h>

#include <array>
#include <memory>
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

// A compressor holds no data between buffers, so the one a level on each
// thread serves every deflater there in turn. A buffer deflated after the
// thread's shelf ended (by a static object) uses a compressor of its own.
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

// The thread's compressor of a level for the time of one buffer, back on
// its shelf afterwards, even when the compression throws.
class TBorrowedCompressor {
 public:
  explicit TBorrowedCompressor(int aLevel) : FLevel(static_cast<std::size_t>(aLevel)) {
    if (TCompressorShelf* shelf = Shelf()) FCompressor = std::move(shelf->Kept.at(FLevel));
    if (FCompressor == nullptr) FCompressor.reset(libdeflate_alloc_compressor(aLevel));
    if (FCompressor == nullptr) RaiseQuibError(TQuibMessage::CompressionError, "libdeflate_alloc_compressor");
  }
  ~TBorrowedCompressor() {
    TCompressorShelf* shelf = Shelf();
    if (shelf != nullptr && shelf->Kept.at(FLevel) == nullptr) shelf->Kept.at(FLevel) = std::move(FCompressor);
  }
  TBorrowedCompressor(const TBorrowedCompressor&) = delete;
  TBorrowedCompressor& operator=(const TBorrowedCompressor&) = delete;

  libdeflate_compressor* Get() const { return FCompressor.get(); }

 private:
  std::size_t FLevel;
  TKeptCompressor FCompressor;
};

}  // namespace

TQuibDeflater::TQuibDeflater(TCompressionLevel aLevel) : FLevel(CompressorLevel(aLevel)) {}

TQuibDeflater::~TQuibDeflater() = default;

std::span<const std::byte> TQuibDeflater::Deflate(std::span<const std::byte> aData) {
  const TBorrowedCompressor compressor(FLevel);
  // The bound holds for any data, so the compression cannot run short.
  FOutput.resize(libdeflate_zlib_compress_bound(compressor.Get(), aData.size()));
  const std::size_t size =
      libdeflate_zlib_compress(compressor.Get(), aData.data(), aData.size(), FOutput.data(), FOutput.size());
  if (size == 0) RaiseQuibError(TQuibMessage::CompressionError, "libdeflate_zlib_compress");
  return std::span<const std::byte>(FOutput).first(size);
}

}  // namespace quib
