#pragma once
// The 49 style parameters: one table that makes the enumeration, the keys
// of style definition texts, the defaults, how each value is read and
// written as text, and which built objects a change makes stale. The key of
// a parameter is its name without "st"; the ordinals are stored in recorded
// documents, so parameters are only ever appended.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "docengine/core/styles/StyleKinds.h"

namespace quib {

// How a parameter's value is held and written.
enum class TStyleParamKind : std::uint8_t {
  Model,        // a named style copied in; no value of its own
  StyleName,    // the parent style
  Text,
  Integer,
  Boolean,      // 0 or 1
  Color,        // with its extended colour value beside it
  Charset,
  Enumeration,  // an ordinal, written by name
  FourSides,    // all four sides of a margin set (the four parameters after it)
};

// The built objects that a change of a parameter makes stale.
enum TStyleEffect : std::uint8_t {
  seNone = 0,
  seFont = 1,     // the built font (and the font manager cached with it)
  seMetrics = 2,  // the font ascent and descent
  sePen = 4,
  seBrush = 8,
  seFontAndMetrics = seFont | seMetrics,
};

inline constexpr std::span<const std::string_view> NoNames{};

// clang-format off
// X(name, kind, default number, default text, effects, names, ordinals, stored in)
// `ordinals`: how many ordinals an enumeration takes from an integer (its
// names cover the first ones); 0 when it is given by name only. `stored in`:
// the parameter whose value this one reads and writes.
#define QUIB_STYLE_PARAMS(X) \
  X(Model,              Model,       0,        u"",      seNone,           NoNames,            0, Model) \
  X(Parent,             StyleName,   0,        u"",      seNone,           NoNames,            0, Parent) \
  X(BaseStyle,          StyleName,   0,        u"",      seNone,           NoNames,            0, Parent) \
  X(FontName,           Text,        0,        u"Arial", seFontAndMetrics, NoNames,            0, FontName) \
  X(FontSize,           Integer,     10,       u"",      seFontAndMetrics, NoNames,            0, FontSize) \
  X(FontCharset,        Charset,     1,        u"",      seFontAndMetrics, NoNames,            0, FontCharset) \
  X(FontColor,          Color,       0,        u"",      seFont,           NoNames,            0, FontColor) \
  X(FontBold,           Boolean,     0,        u"",      seFontAndMetrics, NoNames,            0, FontBold) \
  X(FontItalic,         Boolean,     0,        u"",      seFontAndMetrics, NoNames,            0, FontItalic) \
  X(FontUnderline,      Boolean,     0,        u"",      seFontAndMetrics, NoNames,            0, FontUnderline) \
  X(FontStrikeOut,      Boolean,     0,        u"",      seFontAndMetrics, NoNames,            0, FontStrikeOut) \
  X(FontCase,           Enumeration, 0,        u"",      seNone,           FontCaseNames,      0, FontCase) \
  X(CharacterSpacing,   Integer,     0,        u"",      seNone,           NoNames,            0, CharacterSpacing) \
  X(LineSpacing,        Integer,     0,        u"",      seNone,           NoNames,            0, LineSpacing) \
  X(FontDegreeAngle,    Integer,     0,        u"",      seMetrics,        NoNames,            0, FontDegreeAngle) \
  X(Alignment,          Enumeration, 4,        u"",      seNone,           HorzAlignmentNames, 5, Alignment) \
  X(VertAlignment,      Enumeration, 0,        u"",      seNone,           VertAlignmentNames, 3, VertAlignment) \
  X(SpaceBefore,        Integer,     0,        u"",      seNone,           NoNames,            0, SpaceBefore) \
  X(SpaceAfter,         Integer,     0,        u"",      seNone,           NoNames,            0, SpaceAfter) \
  X(BaselineOffset,     Integer,     0,        u"",      seNone,           NoNames,            0, BaselineOffset) \
  X(Bullet,             Text,        0,        u"",      seNone,           NoNames,            0, Bullet) \
  X(BulletStyle,        Text,        0,        u"",      seNone,           NoNames,            0, BulletStyle) \
  X(BookmarkLevel,      Integer,     0,        u"",      seNone,           NoNames,            0, BookmarkLevel) \
  X(TextDirection,      Enumeration, 0,        u"",      seNone,           TextDirectionNames, 3, TextDirection) \
  X(TitleStyle,         Text,        0,        u"",      seNone,           NoNames,            0, TitleStyle) \
  X(ChildrenStyle,      Text,        0,        u"",      seNone,           NoNames,            0, ChildrenStyle) \
  X(Margins,            FourSides,   0,        u"",      seNone,           NoNames,            0, LeftMargin) \
  X(LeftMargin,         Integer,     0,        u"",      seNone,           NoNames,            0, LeftMargin) \
  X(TopMargin,          Integer,     0,        u"",      seNone,           NoNames,            0, TopMargin) \
  X(RightMargin,        Integer,     0,        u"",      seNone,           NoNames,            0, RightMargin) \
  X(BottomMargin,       Integer,     0,        u"",      seNone,           NoNames,            0, BottomMargin) \
  X(Indent,             Integer,     0,        u"",      seNone,           NoNames,            0, LeftIndent) \
  X(LeftIndent,         Integer,     0,        u"",      seNone,           NoNames,            0, LeftIndent) \
  X(RightIndent,        Integer,     0,        u"",      seNone,           NoNames,            0, RightIndent) \
  X(FirstIndent,        Integer,     0,        u"",      seNone,           NoNames,            0, FirstIndent) \
  X(BrushColor,         Color,       0xFFFFFF, u"",      seBrush,          NoNames,            0, BrushColor) \
  X(BrushStyle,         Enumeration, 1,        u"",      seBrush,          BrushStyleNames,    8, BrushStyle) \
  X(PenColor,           Color,       0,        u"",      sePen,            NoNames,            0, PenColor) \
  X(PenStyle,           Enumeration, 0,        u"",      sePen,            PenStyleNames,      7, PenStyle) \
  X(PenWidth,           Integer,     1,        u"",      sePen,            NoNames,            0, PenWidth) \
  X(FillColor,          Color,       0xFFFFFF, u"",      seNone,           NoNames,            0, FillColor) \
  X(BorderColor,        Color,       0,        u"",      seNone,           NoNames,            0, BorderColor) \
  X(BorderStyle,        Enumeration, 0,        u"",      seNone,           BorderStyleNames,   0, BorderStyle) \
  X(BorderWidth,        Integer,     1,        u"",      seNone,           NoNames,            0, BorderWidth) \
  X(BorderMargins,      FourSides,   0,        u"",      seNone,           NoNames,            0, BorderLeftMargin) \
  X(BorderLeftMargin,   Integer,     0,        u"",      seNone,           NoNames,            0, BorderLeftMargin) \
  X(BorderTopMargin,    Integer,     0,        u"",      seNone,           NoNames,            0, BorderTopMargin) \
  X(BorderRightMargin,  Integer,     0,        u"",      seNone,           NoNames,            0, BorderRightMargin) \
  X(BorderBottomMargin, Integer,     0,        u"",      seNone,           NoNames,            0, BorderBottomMargin)
// clang-format on

enum class TStyleParam : std::uint8_t {
#define QUIB_STYLE_PARAM_ENUM(name, kind, number, text, effects, names, ordinals, storage) st##name,
  QUIB_STYLE_PARAMS(QUIB_STYLE_PARAM_ENUM)
#undef QUIB_STYLE_PARAM_ENUM
};

inline constexpr std::size_t StyleParamCount = 0
#define QUIB_STYLE_PARAM_ONE(name, kind, number, text, effects, names, ordinals, storage) +1
    QUIB_STYLE_PARAMS(QUIB_STYLE_PARAM_ONE)
#undef QUIB_STYLE_PARAM_ONE
    ;
static_assert(StyleParamCount == 49);

struct TStyleParamInfo {
  std::string_view Key;
  TStyleParamKind Kind;
  std::int32_t DefaultNumber;  // every kind but Text: the number the value is held as
  std::u16string_view DefaultText;
  std::uint8_t Effects;  // TStyleEffect bits
  std::span<const std::string_view> Names;
  int Ordinals;
  TStyleParam Storage;
};

inline constexpr std::array<TStyleParamInfo, StyleParamCount> StyleParamTable = {{
#define QUIB_STYLE_PARAM_INFO(name, kind, number, text, effects, names, ordinals, storage)              \
  {#name, TStyleParamKind::kind, static_cast<std::int32_t>(number), text, effects, names, ordinals, \
   TStyleParam::st##storage},
    QUIB_STYLE_PARAMS(QUIB_STYLE_PARAM_INFO)
#undef QUIB_STYLE_PARAM_INFO
}};

constexpr std::size_t ParamIndex(TStyleParam param) { return static_cast<std::size_t>(param); }
constexpr const TStyleParamInfo& StyleParamInfo(TStyleParam param) { return StyleParamTable[ParamIndex(param)]; }

// The parameter of a key, matched without regard to letter case.
std::optional<TStyleParam> FindStyleParam(std::u16string_view key);

// The four side parameters of a FourSides parameter: left, top, right, bottom.
constexpr std::array<TStyleParam, 4> SidesOf(TStyleParam param) {
  const auto first = ParamIndex(StyleParamInfo(param).Storage);
  return {static_cast<TStyleParam>(first), static_cast<TStyleParam>(first + 1),
          static_cast<TStyleParam>(first + 2), static_cast<TStyleParam>(first + 3)};
}

// The keys that only form fields read, kept as key=value lines beside the
// parameters.
inline constexpr std::array<std::string_view, 15> ExtraStyleKeys = {
    "AllowOutOfList", "CanExport",     "CanPrint",     "CheckMark",    "LabelFontBold",
    "LabelFontCharset", "LabelFontColor", "LabelFontItalic", "LabelFontName", "LabelFontSize",
    "MaxLength",      "Password",      "ReadOnly",     "Required",     "Visible",
};

}  // namespace quib
