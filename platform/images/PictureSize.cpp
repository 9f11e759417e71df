// Pixel sizes from picture file headers: the fixed places of BMP, PNG and
// GIF headers, and the frame header a JPEG file reaches through its
// segments.

#include "platform/images/PictureSize.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace platform {
namespace {

// Works from the last byte down, so the byte at `at` ends up lowest: 34 12 gives 0x1234. Bounds
// are not checked here or in Big; callers test the size first.
std::uint32_t Little(std::span<const std::uint8_t> b, std::size_t at, std::size_t count) {
  std::uint32_t value = 0;
  for (std::size_t i = count; i-- > 0;) value = value << 8 | b[at + i];
  return value;
}

std::uint32_t Big(std::span<const std::uint8_t> b, std::size_t at, std::size_t count) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < count; ++i) value = value << 8 | b[at + i];
  return value;
}

std::optional<TDeclaredSize> BmpSize(std::span<const std::uint8_t> b) {
  // 26 bytes reach the end of the 32-bit height at offset 22, and so cover the shorter 12-byte
  // header's 16-bit fields too.
  if (b.size() < 26) return std::nullopt;
  if (Little(b, 14, 4) == 12) return TDeclaredSize{Little(b, 18, 2), Little(b, 20, 2)};
  const auto height = static_cast<std::int32_t>(Little(b, 22, 4));
  // A negative height marks rows stored top down. The absolute value is taken in 64 bits because
  // that of -2147483648 does not fit in 32.
  return TDeclaredSize{static_cast<std::int32_t>(Little(b, 18, 4)), std::llabs(std::int64_t{height})};
}

std::optional<TDeclaredSize> JpegSize(std::span<const std::uint8_t> b) {
  std::size_t at = 2;
  while (at + 4 <= b.size()) {
    if (b[at] != 0xFF) return std::nullopt;
    const std::uint8_t marker = b[at + 1];
    // A marker may be preceded by extra FF bytes, so step one byte and look again.
    if (marker == 0xFF) {
      ++at;
      continue;
    }
    const std::size_t length = Big(b, at + 2, 2);
    // Start-of-frame markers: C0 to CF but C4 (tables), C8 and CC.
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
      // After marker and length come one byte of precision, the height at 5 and the width at 7,
      // ending at 9.
      if (at + 9 > b.size()) return std::nullopt;
      return TDeclaredSize{Big(b, at + 7, 2), Big(b, at + 5, 2)};
    }
    // The length counts its own two bytes but not the marker, hence the step of 2 + length.
    if (length < 2) return std::nullopt;
    at += 2 + length;
  }
  return std::nullopt;
}

}  // namespace

std::optional<TDeclaredSize> DeclaredPictureSize(std::span<const std::uint8_t> aHead) {
  const auto starts = [&](std::span<const std::uint8_t> signature) {
    return aHead.size() >= signature.size() && std::equal(signature.begin(), signature.end(), aHead.begin());
  };
  constexpr std::array<std::uint8_t, 8> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  constexpr std::array<std::uint8_t, 2> bmp{'B', 'M'};
  constexpr std::array<std::uint8_t, 3> gif{'G', 'I', 'F'};
  constexpr std::array<std::uint8_t, 2> jpeg{0xFF, 0xD8};
  if (starts(png)) {
    // Width and height are the first fields of the first chunk, at 16 and 20, after the signature
    // and the chunk's length and type.
    if (aHead.size() < 24) return std::nullopt;
    return TDeclaredSize{Big(aHead, 16, 4), Big(aHead, 20, 4)};
  }
  if (starts(bmp)) return BmpSize(aHead);
  if (starts(gif)) {
    if (aHead.size() < 10) return std::nullopt;
    return TDeclaredSize{Little(aHead, 6, 2), Little(aHead, 8, 2)};
  }
  if (starts(jpeg)) return JpegSize(aHead);
  return std::nullopt;
}

}  // namespace platform
