#pragma once
// The enumerations a style holds besides the platform's pen and brush
// styles, with the names style definition texts give them. Their ordinals
// are stored in recorded documents, so values are only ever appended.

#include <array>
#include <cstdint>
#include <string_view>

namespace quib {

enum class THorzAlignment : std::uint8_t { haLeft, haRight, haCenter, haFullJustify, haAuto };

enum class TVertAlignment : std::uint8_t { vaTop, vaBottom, vaCenter };

enum class TQuibBorderStyle : std::uint8_t {
  brNone, brLeft, brTop, brRight, brBottom, brLeftRight, brTopBottom, brRect, brRoundRect, brShadow, brDashed,
  brBeveled, brInset,
};

// The alignment of a paragraph as a rich-text control and an image
// placement give it.
enum class TAlignment : std::uint8_t { taLeftJustify, taRightJustify, taCenter };

// Names in ordinal order.
inline constexpr std::array<std::string_view, 5> HorzAlignmentNames = {"Left", "Right", "Center", "FullJustify",
                                                                       "Auto"};
inline constexpr std::array<std::string_view, 3> VertAlignmentNames = {"Top", "Bottom", "Center"};
inline constexpr std::array<std::string_view, 13> BorderStyleNames = {
    "None", "Left", "Top", "Right", "Bottom", "LeftRight", "TopBottom", "Rect", "RoundRect", "Shadow", "Dashed",
    "Beveled", "Inset",
};
inline constexpr std::array<std::string_view, 5> FontCaseNames = {"Neutral", "Upper", "Lower", "FirstUpper",
                                                                  "EveryFirstUpper"};
inline constexpr std::array<std::string_view, 3> TextDirectionNames = {"LeftToRight", "RightToLeft", "Auto"};
// The platform's pen styles and its two plain brush styles (the hatches
// that follow have no names).
inline constexpr std::array<std::string_view, 7> PenStyleNames = {"Solid", "Dash",  "Dot",        "DashDot",
                                                                  "DashDotDot", "Clear", "InsideFrame"};
inline constexpr std::array<std::string_view, 2> BrushStyleNames = {"Solid", "Clear"};

}  // namespace quib
