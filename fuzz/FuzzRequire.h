#pragma once
// A property a fuzz target checks itself, beyond what the sanitizers see: a
// broken one says what broke and aborts, so that libFuzzer keeps the input
// and the corpus test fails.

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace fuzz {

inline void Require(bool aHolds, std::string_view aWhat) {
  if (aHolds) return;
  std::fprintf(stderr, "fuzz target check failed: %.*s\n", static_cast<int>(aWhat.size()), aWhat.data());
  std::abort();
}

}  // namespace fuzz
