// LZW encoding of PDF and TIFF streams: 9- to 12-bit codes with early change.

#include <unordered_map>

#include "companions/ImageEncoders.h"

namespace quib::companions {
namespace {

constexpr std::uint32_t ClearTable = 256;
constexpr std::uint32_t EndOfData = 257;
constexpr std::uint32_t FirstFreeCode = 258;
// The table starts again before a code would need 13 bits, at the point
// every decoder of 12-bit LZW still has room for the entry it adds.
constexpr std::uint32_t TableLimit = 4094;

// Codes packed most significant bit first.
class TCodeWriter {
 public:
  explicit TCodeWriter(std::vector<std::uint8_t>& out) : FOut(out) {}
  void Put(std::uint32_t code, int width) {
    FBits = FBits << width | code;
    FCount += width;
    while (FCount >= 8) {
      FCount -= 8;
      FOut.push_back(static_cast<std::uint8_t>(FBits >> FCount));
    }
    FBits &= (1U << FCount) - 1;
  }
  void Flush() {
    if (FCount > 0) FOut.push_back(static_cast<std::uint8_t>(FBits << (8 - FCount)));
    FCount = 0;
    FBits = 0;
  }

 private:
  std::vector<std::uint8_t>& FOut;
  std::uint32_t FBits = 0;
  int FCount = 0;
};

// With early change the decoder widens its codes when the next code it
// would assign, plus one, needs the wider width: the encoder widens as soon
// as its own next free code (one ahead of the decoder's) gets there.
int CodeWidth(std::uint32_t nextCode) {
  if (nextCode < 512) return 9;
  if (nextCode < 1024) return 10;
  if (nextCode < 2048) return 11;
  return 12;
}

}  // namespace

std::vector<std::uint8_t> EncodeLzw(std::span<const std::uint8_t> data) {
  std::vector<std::uint8_t> out;
  out.reserve(data.size() / 2 + 16);
  TCodeWriter writer(out);
  // (prefix code << 8 | next byte) -> code of the longer string.
  std::unordered_map<std::uint32_t, std::uint32_t> table;
  table.reserve(TableLimit);
  std::uint32_t nextCode = FirstFreeCode;
  writer.Put(ClearTable, CodeWidth(nextCode));
  if (data.empty()) {
    writer.Put(EndOfData, CodeWidth(nextCode));
    writer.Flush();
    return out;
  }
  std::uint32_t prefix = data[0];
  for (std::size_t i = 1; i < data.size(); ++i) {
    const std::uint32_t key = prefix << 8 | data[i];
    if (const auto found = table.find(key); found != table.end()) {
      prefix = found->second;
      continue;
    }
    writer.Put(prefix, CodeWidth(nextCode));
    table.emplace(key, nextCode++);
    if (nextCode >= TableLimit) {
      writer.Put(ClearTable, CodeWidth(nextCode));
      table.clear();
      nextCode = FirstFreeCode;
    }
    prefix = data[i];
  }
  writer.Put(prefix, CodeWidth(nextCode));
  // The decoder adds an entry on reading that last code, so it reads the
  // end of data one entry further on.
  writer.Put(EndOfData, CodeWidth(nextCode + 1));
  writer.Flush();
  return out;
}

}  // namespace quib::companions
