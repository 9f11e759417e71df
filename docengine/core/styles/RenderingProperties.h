#pragma once
// The style values a rendering object shows as properties, each with the
// one recording setter: an unchanged value does nothing; otherwise the
// style's setter takes it, then the change is recorded under the opcode of
// the same name, with the value as its one operand. Margins and FontStyle
// are not listed: Margins records even an unchanged value, and FontStyle
// sets its four flags one by one.
//
// Columns: name (the style's getter, "Set" + name its setter, the opcode),
// value type.

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "docengine/core/text/Charsets.h"
#include "docengine/core/values/ColorEx.h"
#include "docengine/core/styles/StyleKinds.h"
#include "docengine/core/text/TextCase.h"
#include "docengine/core/text/TextDirection.h"
#include "platform/graphics/GraphicObjects.h"

// clang-format off
#define QUIB_RENDERING_PROPERTIES(X) \
  X(CharacterSpacing,   std::int32_t) \
  X(LineSpacing,        std::int32_t) \
  X(FontCharset,        TFontCharset) \
  X(FontColor,          TColor) \
  X(FontDegreeAngle,    std::int32_t) \
  X(FontName,           std::u16string) \
  X(FontSize,           std::int32_t) \
  X(BrushColor,         TColor) \
  X(BrushStyle,         platform::TBrushStyle) \
  X(PenColor,           TColor) \
  X(PenStyle,           platform::TPenStyle) \
  X(PenWidth,           std::int32_t) \
  X(BrushColorEx,       TColorEx) \
  X(FontColorEx,        TColorEx) \
  X(PenColorEx,         TColorEx) \
  X(FillColor,          TColor) \
  X(FontBold,           bool) \
  X(FontItalic,         bool) \
  X(FontStrikeOut,      bool) \
  X(FontUnderline,      bool) \
  X(FontCase,           TFontCase) \
  X(BorderBottomMargin, std::int32_t) \
  X(BorderColor,        TColor) \
  X(BorderColorEx,      TColorEx) \
  X(BorderLeftMargin,   std::int32_t) \
  X(BorderMargins,      std::int32_t) \
  X(BorderRightMargin,  std::int32_t) \
  X(BorderStyle,        TQuibBorderStyle) \
  X(BorderTopMargin,    std::int32_t) \
  X(BorderWidth,        std::int32_t) \
  X(LeftMargin,         std::int32_t) \
  X(TopMargin,          std::int32_t) \
  X(RightMargin,        std::int32_t) \
  X(BottomMargin,       std::int32_t) \
  X(Alignment,          THorzAlignment) \
  X(VertAlignment,      TVertAlignment) \
  X(SpaceBefore,        std::int32_t) \
  X(SpaceAfter,         std::int32_t) \
  X(BaselineOffset,     std::int32_t) \
  X(LeftIndent,         std::int32_t) \
  X(RightIndent,        std::int32_t) \
  X(FirstIndent,        std::int32_t) \
  X(BulletStyle,        std::u16string) \
  X(Bullet,             std::u16string) \
  X(BookmarkLevel,      std::int32_t) \
  X(TitleStyle,         std::u16string) \
  X(ChildrenStyle,      std::u16string) \
  X(TextDirection,      TTextDirection)
// clang-format on

namespace quib {

// What a property's getter gives and its setter takes: texts are read by
// reference and written as views, every other value by value.
template <class T>
using TPropertyResult = std::conditional_t<std::is_same_v<T, std::u16string>, const std::u16string&, T>;
template <class T>
using TPropertyArg = std::conditional_t<std::is_same_v<T, std::u16string>, std::u16string_view, T>;

// The operand a property's value is recorded as: colours, extended colours
// and the charset as a 32-bit integer, enumerations as their ordinal byte,
// Booleans and texts as they are.
template <class T>
constexpr auto RecordOperand(T aValue) {
  if constexpr (std::is_same_v<T, bool> || std::is_enum_v<T> || std::is_same_v<T, std::u16string_view>) {
    return aValue;
  } else {
    static_assert(std::is_integral_v<T>, "a property value is a number, a Boolean, an enumeration or a text");
    return static_cast<std::int32_t>(aValue);
  }
}

}  // namespace quib
