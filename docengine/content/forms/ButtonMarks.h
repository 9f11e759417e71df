#pragma once
// The appearances of check boxes and radio buttons in a PDF file: a form
// for each state of the button's widget, the mark drawn in the field's
// font colour for the chosen state and nothing for "Off", so that every
// reader shows a checked box or the chosen button as chosen, also one
// that draws only the appearances the file holds (a signed or PDF/A
// file, which asks no reader to make them). The mark is drawn as a path,
// not as a glyph of a symbol font that a reader may lack; the caption
// (the first character of the field's format) chooses its shape as it
// chooses the symbol-font glyph of readers that make their own.

#include <cstdint>
#include <string>
#include <string_view>

namespace quib {

class TPdfCanvas;
class TQuibControl;

enum class TButtonMark : std::uint8_t { bmCheck, bmCross, bmCircle, bmSquare, bmDiamond, bmStar };

// The mark of a caption character: "4" a check, "8" a cross, "l" a disc,
// "n" a square, "u" a diamond, "H" a star; aDefault for any other.
TButtonMark ButtonMarkOf(char16_t aCaption, TButtonMark aDefault);

// The content that draws the mark centred in a box of aWidth by aHeight
// points, as large as the smaller side allows, with the colour operators
// given (filling and stroking).
std::string ButtonMarkContent(TButtonMark aMark, double aWidth, double aHeight, std::string_view aFillColor,
                              std::string_view aStrokeColor);

// The two appearance forms of a button widget: their numbers, reserved
// with the widget's, and what the widget and the file get of them.
class TButtonAppearances {
 public:
  void Reserve(TPdfCanvas& aPdf);
  // The widget's entries: the state shown (aOnState when aOn, else "Off")
  // and the appearance of each state.
  void WriteEntries(TPdfCanvas& aPdf, std::string_view aOnState, bool aOn) const;
  // The forms: the mark of the caption, the first character of
  // aCaptionFormat (aDefault without one), in the widget's font colour for
  // the chosen state, and nothing for "Off", both the size of the widget's
  // client rectangle.
  void Write(TPdfCanvas& aPdf, const TQuibControl& aWidget, std::u16string_view aCaptionFormat,
             TButtonMark aDefault) const;

 private:
  std::int32_t FOnObjNo = 0;
  std::int32_t FOffObjNo = 0;
};

}  // namespace quib
