#pragma once
// The appearances of check boxes and radio buttons in a PDF file: a form
// for each state of the button's widget, both with the button's frame (a
// square, or a radio button's circle) in its border and fill colours, the
// chosen state with the mark drawn in the field's font colour, so that
// every reader shows a checked box or the chosen button as chosen and the
// others as boxes to choose, also one that draws only the appearances the
// file holds (a signed or PDF/A file, which asks no reader to make them).
// The mark is drawn as a path, not as a glyph of a symbol font that a
// reader may lack; the caption (the first character of the field's format)
// chooses its shape as it chooses the symbol-font glyph of readers that
// make their own.

#include <cstdint>
#include <string>
#include <string_view>

#include "docengine/content/forms/FieldAppearance.h"

namespace quib {

class TPdfCanvas;
class TQuibControl;
class TRenderingManager;

enum class TButtonMark : std::uint8_t { bmCheck, bmCross, bmCircle, bmSquare, bmDiamond, bmStar };

// The mark of a caption character: "4" a check, "8" a cross, "l" a disc,
// "n" a square, "u" a diamond, "H" a star; aDefault for any other.
TButtonMark ButtonMarkOf(char16_t aCaption, TButtonMark aDefault);

// The content that draws the mark centred in a box of aWidth by aHeight
// points, as large as the smaller side allows, with the colour operators
// given (filling and stroking).
std::string ButtonMarkContent(TButtonMark aMark, double aWidth, double aHeight, std::string_view aFillColor,
                              std::string_view aStrokeColor);

// How a button widget looks: its frame's shape and the style whose border
// and fill colours and border width it has (a radio button's group's, whose
// characteristics it shows), and its mark: the first character of
// CaptionFormat, DefaultMark without one, in the widget's font colour.
struct TButtonLook {
  const TQuibControl& Widget;
  const TRenderingManager& FrameStyle;
  TFrameShape Shape;
  std::u16string_view CaptionFormat;
  TButtonMark DefaultMark;
};

// The two appearance forms of a button widget: their numbers, reserved
// with the widget's, and what the widget and the file get of them.
class TButtonAppearances {
 public:
  void Reserve(TPdfCanvas& aPdf);
  // The widget's entries: the state shown (aOnState when aOn, else "Off")
  // and the appearance of each state.
  void WriteEntries(TPdfCanvas& aPdf, std::string_view aOnState, bool aOn) const;
  // The forms, both the size of the widget's client rectangle: the frame,
  // and in the chosen state the mark.
  void Write(TPdfCanvas& aPdf, const TButtonLook& aLook) const;

 private:
  std::int32_t FOnObjNo = 0;
  std::int32_t FOffObjNo = 0;
};

}  // namespace quib
