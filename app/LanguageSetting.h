#pragma once
// The per-user setting that remembers the interface language.

#include <cstdint>

namespace dz {

// Reads the language index; a missing value is written as 0 (English) and a
// value outside 0 to 4 gives 0 without being rewritten.
std::uint8_t ReadLanguageSetting();

void WriteLanguageSetting(std::uint8_t index);

}  // namespace dz
