#pragma once
// The picture a signature shows when the program gives it none: a seal of
// two rings around a tick over a pen stroke, in ink blue on white, drawn
// here and handed over as a JPEG file.

#include <cstdint>
#include <vector>

namespace quib::companions {

// The JPEG file of the picture; the same bytes on every call. Empty when
// the encoder fails.
const std::vector<std::uint8_t>& DefaultSignaturePicture();

}  // namespace quib::companions
