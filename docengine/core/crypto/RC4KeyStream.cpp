/*
 * Builds the permuted state from the key, then draws one key stream byte per data byte.
 */
#include "docengine/core/crypto/RC4KeyStream.h"

#include <utility>

namespace quib {

TRC4KeyStream::TRC4KeyStream(std::string_view aKey) {
  for (std::size_t i = 0; i < FState.size(); ++i) FState[i] = static_cast<std::uint8_t>(i);
  std::uint8_t j = 0;
  for (std::size_t i = 0; i < FState.size(); ++i) {
    // Short keys repeat, and the cast wraps j modulo 256.
    j = static_cast<std::uint8_t>(j + FState[i] + static_cast<std::uint8_t>(aKey[i % aKey.size()]));
    std::swap(FState[i], FState[j]);
  }
}

void TRC4KeyStream::Apply(std::span<const std::byte> aSource, std::span<std::byte> aDestination) {
  for (std::size_t n = 0; n < aSource.size(); ++n) {
    // Both indexes persist between calls, so a second Apply continues the stream where the first
    // stopped.
    FI = static_cast<std::uint8_t>(FI + 1);
    FJ = static_cast<std::uint8_t>(FJ + FState[FI]);
    std::swap(FState[FI], FState[FJ]);
    aDestination[n] = aSource[n] ^ std::byte{FState[static_cast<std::uint8_t>(FState[FI] + FState[FJ])]};
  }
}

}  // namespace quib
