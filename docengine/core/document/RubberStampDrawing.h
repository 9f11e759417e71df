#pragma once
// How the canvas draws a rubber stamp: a text object of the content library
// shows the word in its frame and carries the stamp's note, and the library
// registers that drawing here while it is linked in.

#include <cstdint>
#include <string_view>
#include <utility>

#include "docengine/core/values/QuibRect.h"

namespace quib {

class TQuibCanvas;

// What the canvas settled of a stamp: the rectangle, the word, the note's
// text, and the font size and the margin inside the frame that make the
// word fill the rectangle.
struct TRubberStampLayout {
  TRect Frame;
  std::u16string_view Caption;
  std::u16string_view NoteText;
  std::int32_t FontSize = 0;
  std::int32_t BorderMargins = 0;
};

// Draws the stamp on aCanvas; the canvas does not record meanwhile.
using TRubberStampDrawing = void (*)(TQuibCanvas& aCanvas, const TRubberStampLayout& aStamp);

inline TRubberStampDrawing& RegisteredRubberStampDrawing() {
  static TRubberStampDrawing drawing = nullptr;
  return drawing;
}

// The registered drawing; nullptr when none is.
inline TRubberStampDrawing FindRubberStampDrawing() { return RegisteredRubberStampDrawing(); }

// Holds a drawing while it lives, and gives the place back to the one
// registered before.
class TRubberStampDrawingRegistration {
 public:
  explicit TRubberStampDrawingRegistration(TRubberStampDrawing aDrawing)
      : FPrevious(std::exchange(RegisteredRubberStampDrawing(), aDrawing)) {}
  ~TRubberStampDrawingRegistration() { RegisteredRubberStampDrawing() = FPrevious; }
  TRubberStampDrawingRegistration(const TRubberStampDrawingRegistration&) = delete;
  TRubberStampDrawingRegistration& operator=(const TRubberStampDrawingRegistration&) = delete;

 private:
  TRubberStampDrawing FPrevious;
};

}  // namespace quib
