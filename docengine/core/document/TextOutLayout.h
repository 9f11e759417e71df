#pragma once
// How the canvas draws TextOut text that does not run left to right: a text
// object of the content library lays it out (ordered, mirrored, aligned),
// and the library registers that layout here while it is linked in.

#include <cstdint>
#include <string_view>

namespace quib {

class TQuibCanvas;

// Draws aText at (aX, aY) on aCanvas without recording.
using TTextOutLayout = void (*)(TQuibCanvas& aCanvas, std::int32_t aX, std::int32_t aY, std::u16string_view aText);

// The registered layout; nullptr when none is.
TTextOutLayout FindTextOutLayout();

// Holds a layout while it lives, and gives the place back to the one
// registered before.
class TTextOutLayoutRegistration {
 public:
  explicit TTextOutLayoutRegistration(TTextOutLayout aLayout);
  ~TTextOutLayoutRegistration();
  TTextOutLayoutRegistration(const TTextOutLayoutRegistration&) = delete;
  TTextOutLayoutRegistration& operator=(const TTextOutLayoutRegistration&) = delete;

 private:
  TTextOutLayout FPrevious;
};

}  // namespace quib
