/*
 * Holds font, pen and brush values that report their own changes. A setter hands its new value to
 * Store, which writes it only when it differs, and Changed then runs the owner's hook; the font's
 * resolution is the exception and changes silently. Assign collects the results of its Store calls
 * first, so the hook runs at most once and sees the finished object. Fonts convert between pixels
 * and points through MulDiv.
 */
#include "platform/graphics/GraphicObjects.h"

#include <cstdint>
#include <cstdlib>
#include <limits>

namespace platform {

int MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  const std::int64_t product = static_cast<std::int64_t>(number) * numerator;
  const std::int64_t divisor = std::llabs(denominator);
  const bool negative = (product < 0) != (denominator < 0);
  // Half the divisor is added to the magnitude and the sign put back last, so halves round alike
  // on both sides: MulDiv(-5, 1, 2) gives (5 + 1) / 2 = 3, then -3.
  const std::int64_t magnitude = (std::llabs(product) + divisor / 2) / divisor;
  if (magnitude > std::numeric_limits<int>::max()) return -1;
  return static_cast<int>(negative ? -magnitude : magnitude);
}

void TGraphicsObject::Changed() const {
  // A copy: the hook may replace or detach itself.
  if (const ChangeHook hook = onChange_) hook();
}

// The object must outlive this guard. Changes made meanwhile are not reported later, and a hook
// set meanwhile is overwritten by the saved one.
DetachedChangeHook::DetachedChangeHook(TGraphicsObject& object) : object_(object), saved_(object.OnChange()) {
  object_.SetOnChange(nullptr);
}

DetachedChangeHook::~DetachedChangeHook() { object_.SetOnChange(std::move(saved_)); }

namespace {

// Stores `value` and reports whether it changed.
template <typename T>
bool Store(T& field, const T& value) {
  if (field == value) return false;
  field = value;
  return true;
}

}  // namespace

// --- TFont -------------------------------------------------------------------

void TFont::Assign(const TFont& source) {
  bool changed = Store(name_, source.name_);
  // Height is converted to this font's own resolution, which Assign leaves alone: -27 at 192
  // pixels per inch is 10 points and arrives here as -13 at 96. The |= does not short-circuit, so
  // each Store runs.
  changed |= Store(height_, source.HeightAt(pixelsPerInch_));
  changed |= Store(style_, source.style_);
  changed |= Store(charset_, source.charset_);
  changed |= Store(color_, source.color_);
  changed |= Store(pitch_, source.pitch_);
  changed |= Store(orientation_, source.orientation_);
  if (changed) Changed();
}

void TFont::SetName(std::string_view name) {
  if (!name.empty() && Store(name_, std::string(name))) Changed();
}

int TFont::Size() const { return -MulDiv(height_, 72, pixelsPerInch_); }

void TFont::SetSize(int points) { SetHeight(-MulDiv(points, pixelsPerInch_, 72)); }

void TFont::SetHeight(int pixels) {
  if (Store(height_, pixels)) Changed();
}

void TFont::SetPixelsPerInch(int pixelsPerInch) {
  // Zero and negatives are refused because Size divides by this value.
  if (pixelsPerInch > 0) pixelsPerInch_ = pixelsPerInch;
}

int TFont::HeightAt(int pixelsPerInch) const {
  // The same resolution skips the trip through whole points, which would lose pixels: -14 at 96
  // rounds to 11 points and would come back as -15.
  return pixelsPerInch == pixelsPerInch_ ? height_ : -MulDiv(Size(), pixelsPerInch, 72);
}

void TFont::SetStyle(TFontStyles style) {
  if (Store(style_, style)) Changed();
}

void TFont::SetCharset(TFontCharset charset) {
  if (Store(charset_, charset)) Changed();
}

void TFont::SetColor(TColor color) {
  if (Store(color_, color)) Changed();
}

void TFont::SetPitch(TFontPitch pitch) {
  if (Store(pitch_, pitch)) Changed();
}

void TFont::SetOrientation(int tenthsOfDegree) {
  if (Store(orientation_, tenthsOfDegree)) Changed();
}

bool TFont::SameAs(const TFont& other) const {
  return name_ == other.name_ && height_ == other.HeightAt(pixelsPerInch_) && style_ == other.style_ &&
         charset_ == other.charset_ && color_ == other.color_ && pitch_ == other.pitch_ &&
         orientation_ == other.orientation_;
}

// --- TPen --------------------------------------------------------------------

void TPen::Assign(const TPen& source) {
  bool changed = Store(color_, source.color_);
  changed |= Store(width_, source.width_);
  changed |= Store(style_, source.style_);
  changed |= Store(mode_, source.mode_);
  if (changed) Changed();
}

void TPen::SetColor(TColor color) {
  if (Store(color_, color)) Changed();
}

void TPen::SetWidth(int width) {
  if (width >= 0 && Store(width_, width)) Changed();
}

void TPen::SetStyle(TPenStyle style) {
  if (Store(style_, style)) Changed();
}

void TPen::SetMode(TPenMode mode) {
  if (Store(mode_, mode)) Changed();
}

bool TPen::SameAs(const TPen& other) const {
  return color_ == other.color_ && width_ == other.width_ && style_ == other.style_ && mode_ == other.mode_;
}

// --- TBrush ------------------------------------------------------------------

void TBrush::Assign(const TBrush& source) {
  // Copies the fields directly; going through SetColor would turn a clear source solid.
  bool changed = Store(color_, source.color_);
  changed |= Store(style_, source.style_);
  if (changed) Changed();
}

void TBrush::SetColor(TColor color) {
  bool changed = Store(color_, color);
  // Counts as a change even when the colour is equal. To end with a clear brush, set the colour
  // first and the style after it.
  if (style_ == TBrushStyle::bsClear) {
    style_ = TBrushStyle::bsSolid;
    changed = true;
  }
  if (changed) Changed();
}

void TBrush::SetStyle(TBrushStyle style) {
  if (Store(style_, style)) Changed();
}

bool TBrush::SameAs(const TBrush& other) const { return color_ == other.color_ && style_ == other.style_; }

}  // namespace platform
