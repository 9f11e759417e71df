#pragma once
// The appearance forms of form fields in a PDF file. Every widget carries
// the look it is drawn with, so that every reader draws a field alike,
// also one that draws only the appearances a file holds (a signed or a
// PDF/A file asks no reader to make them). Readers that make their own
// (the form asks for that outside PDF/A) draw from the same entries, and
// the forms follow the conventions they do: the background in the fill
// colour of the characteristics (none for white), the border in their
// border colour at the width and in the style of the border style entry,
// and the value in the default appearance's font, size and colour, two
// points in from the border, aligned as the field's quadding says; a
// single line centred from top to bottom, the lines of a memo and the
// options of a list from the top, the chosen options light on dark.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quib {

class TPdfCanvas;
class TQuib;
class TQuibControl;
class TRenderingManager;

// The border of a widget: its width in points and the letter of its style
// in a border style dictionary ("S" solid, "D" dashed, "B" beveled, "I"
// inset, "U" underlined).
struct TFieldBorder {
  double Width = 0;
  char Style = 'S';
};

// The border a widget has: none at the width 0; for a text or list field
// none without a border style either, while a check box or radio button
// (aFramed) is framed solid when its style names none.
std::optional<TFieldBorder> FieldBorder(const TQuib& aQuib, const TRenderingManager& aStyle, bool aFramed);

// A "/BS" entry of that border.
std::string FieldBorderEntry(const TFieldBorder& aBorder);

enum class TFrameShape : std::uint8_t { fsRectangle, fsCircle };

// The content that paints a widget's background and border in a box of
// aWidth by aHeight points: the fill colour unless white, the border
// colour unless the pen is clear; a circle inscribed in the box for
// fsCircle.
std::string FieldFrameContent(const TPdfCanvas& aPdf, const TRenderingManager& aStyle,
                              const std::optional<TFieldBorder>& aBorder, double aWidth, double aHeight,
                              TFrameShape aShape);

// Appends a closed path of the ellipse of centre (aX, aY) and radii aRadiusX
// and aRadiusY, in four curves from its rightmost point.
void AppendEllipsePath(std::string& aText, double aX, double aY, double aRadiusX, double aRadiusY);

// The width and height in points of a widget's client rectangle, worked out
// in 64 bits (a recorded stream may put it anywhere).
struct TWidgetSize {
  double Width = 0;
  double Height = 0;
  std::int64_t UnitWidth = 0;
  std::int64_t UnitHeight = 0;
};
TWidgetSize WidgetSize(const TQuibControl& aWidget);

// Writes the reserved form aObjNo of the widget's size with aContent, which
// names its fonts and colour space from the document's shared resources;
// its stream deflated under the high compression policy. In PDF/A the
// content first selects the sRGB colour space.
void WriteWidgetForm(TPdfCanvas& aPdf, std::int32_t aObjNo, const TQuibControl& aWidget, std::string_view aContent);

// What a widget that shows text shows.
struct TFieldText {
  enum class TKind : std::uint8_t {
    SingleLine,  // a text field or a combo box: its value on one line
    MultiLine,   // a memo: its value broken at its line ends and where a line is full
    List,        // a list box: its options from the top, those equal to the value chosen
    Caption,     // a push button: its caption in the middle
  };
  TKind Kind = TKind::SingleLine;
  std::u16string Text;
  std::vector<std::u16string> Items;
};

// The normal appearance of a widget that shows text.
class TFieldAppearance {
 public:
  void Reserve(TPdfCanvas& aPdf);
  // The widget's "/AP" entry.
  void WriteEntry(TPdfCanvas& aPdf) const;
  // The form: background and border, then the text in the field's font
  // (its characters count as used), clipped to the inside of the border.
  void Write(TPdfCanvas& aPdf, TQuibControl& aField, const TFieldText& aText) const;

 private:
  std::int32_t FObjNo = 0;
};

}  // namespace quib
