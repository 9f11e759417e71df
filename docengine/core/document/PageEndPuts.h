#pragma once
// What the canvas puts as a page ends on behalf of the content library: the
// radio groups whose buttons were placed one by one, put once over the whole
// page. The library registers that put here while it is linked in.

namespace quib {

class TQuibCanvas;

using TPageEndPut = void (*)(TQuibCanvas& aCanvas);

// The registered put; nullptr when none is.
TPageEndPut FindPageEndPut();

// Holds a put while it lives, and gives the place back to the one
// registered before.
class TPageEndPutRegistration {
 public:
  explicit TPageEndPutRegistration(TPageEndPut aPut);
  ~TPageEndPutRegistration();
  TPageEndPutRegistration(const TPageEndPutRegistration&) = delete;
  TPageEndPutRegistration& operator=(const TPageEndPutRegistration&) = delete;

 private:
  TPageEndPut FPrevious;
};

}  // namespace quib
