/*
 * Checks the arguments and runs one fresh key stream over the data; the string form allocates an
 * equally long result and goes through the span form, so both share the checks.
 */
#include "docengine/core/crypto/RC4.h"

#include "docengine/core/crypto/RC4KeyStream.h"
#include "docengine/core/errors/QuibError.h"

namespace quib {

void RC4Crypt(std::span<const std::byte> source, std::span<std::byte> destination, std::string_view key) {
  // The key schedule takes indexes modulo the key length, so an empty key would divide by zero.
  if (key.empty()) RaiseQuibError(TQuibMessage::BadMethodParameters, "RC4Crypt", "empty key");
  if (destination.size() < source.size()) {
    RaiseQuibError(TQuibMessage::BadMethodParameters, "RC4Crypt", "destination too short");
  }
  TRC4KeyStream(key).Apply(source, destination);
}

std::string RC4Crypt(std::string_view data, std::string_view key) {
  std::string out(data.size(), '\0');
  RC4Crypt(std::as_bytes(std::span(data.data(), data.size())),
           std::as_writable_bytes(std::span(out.data(), out.size())), key);
  return out;
}

}  // namespace quib
