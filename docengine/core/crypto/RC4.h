#pragma once
// The RC4 stream cipher, as the PDF standard security handler uses it.
// Encrypting and decrypting are the same operation.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace quib {

// XORs source with the key stream of `key` into destination, which may be
// the very same bytes as source and must be at least as long. Each call
// starts a fresh key stream. An empty key or a short destination raises "006".
void RC4Crypt(std::span<const std::byte> source, std::span<std::byte> destination, std::string_view key);
std::string RC4Crypt(std::string_view data, std::string_view key);

}  // namespace quib
