#pragma once
// The RC4 key stream on its own, free of the engine's errors, so that the
// security library can share it: the PDF standard security handler makes
// its "/O" and "/U" values with it whichever cipher the file's data gets.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace quib {

class TRC4KeyStream {
 public:
  // aKey must not be empty.
  explicit TRC4KeyStream(std::string_view aKey);

  // XORs aSource with the next bytes of the key stream into aDestination,
  // which may be the very same bytes and is at least as long.
  void Apply(std::span<const std::byte> aSource, std::span<std::byte> aDestination);

 private:
  std::array<std::uint8_t, 256> FState{};
  std::uint8_t FI = 0;
  std::uint8_t FJ = 0;
};

}  // namespace quib
