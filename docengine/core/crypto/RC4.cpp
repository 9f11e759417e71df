#include "docengine/core/crypto/RC4.h"

#include <array>
#include <cstdint>
#include <utility>

#include "docengine/core/errors/QuibError.h"

namespace quib {

void RC4Crypt(std::span<const std::byte> source, std::span<std::byte> destination, std::string_view key) {
  if (key.empty()) RaiseQuibError(TQuibMessage::BadMethodParameters, "RC4Crypt", "empty key");
  if (destination.size() < source.size()) {
    RaiseQuibError(TQuibMessage::BadMethodParameters, "RC4Crypt", "destination too short");
  }
  std::array<std::uint8_t, 256> s;
  for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<std::uint8_t>(i);
  std::uint8_t j = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    j = static_cast<std::uint8_t>(j + s[i] + static_cast<std::uint8_t>(key[i % key.size()]));
    std::swap(s[i], s[j]);
  }
  std::uint8_t i = 0;
  j = 0;
  for (std::size_t n = 0; n < source.size(); ++n) {
    i = static_cast<std::uint8_t>(i + 1);
    j = static_cast<std::uint8_t>(j + s[i]);
    std::swap(s[i], s[j]);
    destination[n] = source[n] ^ std::byte{s[static_cast<std::uint8_t>(s[i] + s[j])]};
  }
}

std::string RC4Crypt(std::string_view data, std::string_view key) {
  std::string out(data.size(), '\0');
  RC4Crypt(std::as_bytes(std::span(data.data(), data.size())),
           std::as_writable_bytes(std::span(out.data(), out.size())), key);
  return out;
}

}  // namespace quib
