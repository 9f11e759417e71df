#pragma once
// The font, pen and brush values that styles build and canvases draw with,
// as the platform's graphics objects hold them. Each calls its change hook
// after a change of one of its values, so that the object owning it can
// follow (record the change, rebuild what depends on it). A copy carries the
// values, never the hook: the hook belongs to the object's owner.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/text/FontCharsets.h"

namespace platform {

// 0x00BBGGRR; values with the high bit are system colours.
using TColor = std::uint32_t;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;

// a × b / c computed in 64 bits and rounded to the nearest integer, halves
// away from zero; -1 for a zero divisor or a result beyond an int, as the
// platform's MulDiv answers.
int MulDiv(int number, int numerator, int denominator);

class TGraphicsObject {
 public:
  using ChangeHook = std::function<void()>;

  const ChangeHook& OnChange() const { return onChange_; }
  void SetOnChange(ChangeHook hook) { onChange_ = std::move(hook); }

 protected:
  TGraphicsObject() = default;
  TGraphicsObject(const TGraphicsObject&) {}
  TGraphicsObject& operator=(const TGraphicsObject&) { return *this; }
  ~TGraphicsObject() = default;

  void Changed() const;

 private:
  ChangeHook onChange_;
};

// Detaches an object's change hook for its lifetime and gives it back at the
// end (building an object from values that are already recorded).
class DetachedChangeHook {
 public:
  explicit DetachedChangeHook(TGraphicsObject& object);
  ~DetachedChangeHook();
  DetachedChangeHook(const DetachedChangeHook&) = delete;
  DetachedChangeHook& operator=(const DetachedChangeHook&) = delete;

 private:
  TGraphicsObject& object_;
  TGraphicsObject::ChangeHook saved_;
};

enum class TFontStyle : std::uint8_t { fsBold, fsItalic, fsUnderline, fsStrikeOut };

class TFontStyles {
 public:
  constexpr TFontStyles() = default;
  constexpr TFontStyles(std::initializer_list<TFontStyle> styles) {
    for (const TFontStyle style : styles) Include(style);
  }

  constexpr bool Contains(TFontStyle style) const { return (bits_ & Bit(style)) != 0; }
  constexpr TFontStyles& Include(TFontStyle style) {
    bits_ = static_cast<std::uint8_t>(bits_ | Bit(style));
    return *this;
  }
  constexpr TFontStyles& Exclude(TFontStyle style) {
    bits_ = static_cast<std::uint8_t>(bits_ & ~Bit(style));
    return *this;
  }
  constexpr TFontStyles With(TFontStyle style, bool included) const {
    TFontStyles styles = *this;
    return included ? styles.Include(style) : styles.Exclude(style);
  }
  constexpr bool Empty() const { return bits_ == 0; }

  friend constexpr bool operator==(TFontStyles, TFontStyles) = default;

 private:
  static constexpr std::uint8_t Bit(TFontStyle style) {
    return static_cast<std::uint8_t>(1u << static_cast<unsigned>(style));
  }
  std::uint8_t bits_ = 0;
};

enum class TFontPitch : std::uint8_t { fpDefault, fpVariable, fpFixed };

class TFont : public TGraphicsObject {
 public:
  static constexpr int DefaultPixelsPerInch = 96;

  // Arial, 10 points at 96 pixels per inch, black, default charset.
  TFont() = default;
  TFont(const TFont&) = default;
  TFont& operator=(const TFont&) = default;

  // Takes every value of `source` and calls the hook once when one changed.
  // The size in points is kept when the two fonts count pixels differently.
  void Assign(const TFont& source);

  // The family name (UTF-8). An empty name is ignored.
  const std::string& Name() const { return name_; }
  void SetName(std::string_view name);

  // Points: -MulDiv(Height, 72, PixelsPerInch).
  int Size() const;
  void SetSize(int points);

  // Pixels at PixelsPerInch: negative for the height of the em (the
  // character height), positive for the height of the character cell.
  int Height() const { return height_; }
  void SetHeight(int pixels);

  // The resolution that Height counts in. Changing it keeps Height (and so
  // changes Size) and is not a change of the look.
  int PixelsPerInch() const { return pixelsPerInch_; }
  void SetPixelsPerInch(int pixelsPerInch);

  // The Height of this font's size on a device of `pixelsPerInch`.
  int HeightAt(int pixelsPerInch) const;

  TFontStyles Style() const { return style_; }
  void SetStyle(TFontStyles style);

  TFontCharset Charset() const { return charset_; }
  void SetCharset(TFontCharset charset);

  TColor Color() const { return color_; }
  void SetColor(TColor color);

  TFontPitch Pitch() const { return pitch_; }
  void SetPitch(TFontPitch pitch);

  // Angle of the baseline in tenths of a degree, counter-clockwise.
  int Orientation() const { return orientation_; }
  void SetOrientation(int tenthsOfDegree);

  // Equal values (the hook is not a value).
  bool SameAs(const TFont& other) const;

 private:
  std::string name_ = "Arial";
  int height_ = -13;  // 10 points at 96 pixels per inch
  int pixelsPerInch_ = DefaultPixelsPerInch;
  TFontStyles style_;
  TFontCharset charset_ = DEFAULT_CHARSET;
  TColor color_ = clBlack;
  TFontPitch pitch_ = TFontPitch::fpDefault;
  int orientation_ = 0;
};

// The ordinals are the platform's pen style numbers.
enum class TPenStyle : std::uint8_t { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };

enum class TPenMode : std::uint8_t {
  pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot,
  pmMergeNotPen, pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor,
};

class TPen : public TGraphicsObject {
 public:
  TPen() = default;
  TPen(const TPen&) = default;
  TPen& operator=(const TPen&) = default;

  void Assign(const TPen& source);

  TColor Color() const { return color_; }
  void SetColor(TColor color);
  // Logical units; a negative width is ignored.
  int Width() const { return width_; }
  void SetWidth(int width);
  TPenStyle Style() const { return style_; }
  void SetStyle(TPenStyle style);
  TPenMode Mode() const { return mode_; }
  void SetMode(TPenMode mode);

  bool SameAs(const TPen& other) const;

 private:
  TColor color_ = clBlack;
  int width_ = 1;
  TPenStyle style_ = TPenStyle::psSolid;
  TPenMode mode_ = TPenMode::pmCopy;
};

// The hatch styles follow bsClear in the platform's hatch order.
enum class TBrushStyle : std::uint8_t {
  bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross,
};

class TBrush : public TGraphicsObject {
 public:
  TBrush() = default;
  TBrush(const TBrush&) = default;
  TBrush& operator=(const TBrush&) = default;

  void Assign(const TBrush& source);

  // A colour given to a clear brush makes it solid: a colour is asked to be
  // seen.
  TColor Color() const { return color_; }
  void SetColor(TColor color);
  TBrushStyle Style() const { return style_; }
  void SetStyle(TBrushStyle style);

  bool SameAs(const TBrush& other) const;

 private:
  TColor color_ = clWhite;
  TBrushStyle style_ = TBrushStyle::bsSolid;
};

}  // namespace platform
