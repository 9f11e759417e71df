// Fuzz target over the recorded-stream decoder: the input is walked as a
// stream of either format, listed, and read through the recorder's own
// readers.

#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz/RecordFuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quib::testing::DecodeUntrusted(std::as_bytes(std::span(data, size)));
  return 0;
}
