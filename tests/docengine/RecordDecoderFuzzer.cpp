// libFuzzer entry over the recorded-stream decoder; built with -DDZ_FUZZ=ON
// and clang.

#include <cstddef>
#include <cstdint>
#include <span>

#include "tests/docengine/RecordFuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quib::testing::DecodeUntrusted(std::as_bytes(std::span(data, size)));
  return 0;
}
