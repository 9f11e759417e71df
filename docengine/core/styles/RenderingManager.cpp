/*
 * Implements one style in a tree of styles. Each parameter has a value of the style's own and a
 * flag that says whether it is assigned; EffectiveValue climbs the parent links from an unassigned
 * one to the nearest style that assigns it. The Store methods set value and flag, then Invalidate
 * marks the built font, pen, brush and metrics of the style and its descendants as stale, and the
 * getters rebuild them on the next request. LinkParent keeps FParent and FChildren in step.
 * Measuring needs the canvas of the shared context.
 */
#include "docengine/core/styles/RenderingManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <string>

#include "docengine/core/errors/QuibError.h"
#include "docengine/core/settings/DocumentHost.h"
#include "docengine/core/styles/StyleContext.h"
#include "docengine/core/text/AnsiText.h"
#include "docengine/core/values/ColorNames.h"
#include "platform/fonts/FontDeviceContext.h"

namespace quib {

TRenderingManager::TRenderingManager(TStyleContext& aContext, std::u16string aName)
    : FContext(aContext), FName(std::move(aName)) {
  Reset();
}

// Each child that detaches removes itself from FChildren, which ends the loop. The style's own
// parent link is cut last, because a detaching child may copy values that this style itself
// inherits.
TRenderingManager::~TRenderingManager() {
  while (!FChildren.empty()) FChildren.back()->DetachFromParent();
  LinkParent(nullptr);
}

TQuib& TRenderingManager::Quib() const { return FContext.Quib(); }

// Only the flag changes. Clearing it keeps the own value in FValues, hidden behind the parent's,
// and setting it again brings that value back.
void TRenderingManager::SetParamAssigned(TStyleParam aParam, bool aValue) {
  bool& assigned = FAssigned[ParamIndex(aParam)];
  if (assigned == aValue) return;
  assigned = aValue;
  Invalidate(StyleParamInfo(aParam).Effects);
}

// ---- Values ------------------------------------------------------------------

const std::u16string& TRenderingManager::TSharedText::NoText() {
  static const std::u16string none;
  return none;
}

// A style without a parent answers with its own stored value even when the flag is off, so the
// climb always ends in a value. DetachFromParent builds on this.
const TRenderingManager::TStyleValue& TRenderingManager::EffectiveValue(TStyleParam aParam) const {
  const std::size_t index = ParamIndex(aParam);
  const TRenderingManager* style = this;
  while (!style->FAssigned[index] && style->FParent != nullptr) style = style->FParent;
  return style->FValues[index];
}

// Saves the style's own value and flag, not the inherited value. The text is not part of it, so a
// text stored in between survives RestoreParam.
TRenderingManager::TSavedParam TRenderingManager::SaveParam(TStyleParam aParam) const {
  const TStyleValue& value = FValues[ParamIndex(aParam)];
  return {aParam, value.Number, value.ColorEx, FAssigned[ParamIndex(aParam)]};
}

void TRenderingManager::RestoreParam(const TSavedParam& aSaved) {
  TStyleValue& value = Own(aSaved.Param);
  value.Number = aSaved.Number;
  value.ColorEx = aSaved.ColorEx;
  FAssigned[ParamIndex(aSaved.Param)] = aSaved.Assigned;
  Invalidate(StyleParamInfo(aSaved.Param).Effects);
}

// Invalidates even when the flag was already set, since the value behind it may have changed;
// SetParamAssigned would return early in that case.
void TRenderingManager::MarkAssigned(TStyleParam aParam) {
  FAssigned[ParamIndex(aParam)] = true;
  Invalidate(StyleParamInfo(aParam).Effects);
}

void TRenderingManager::StoreNumber(TStyleParam aParam, std::int32_t aValue) {
  Own(aParam).Number = aValue;
  MarkAssigned(aParam);
}

void TRenderingManager::StoreText(TStyleParam aParam, std::u16string_view aValue) {
  Own(aParam).Text = aValue;
  MarkAssigned(aParam);
}

// A colour is held in two forms, Number and ColorEx, which have to be written together so that
// readers of either see the same colour.
void TRenderingManager::StoreColor(TStyleParam aParam, TColor aValue) {
  TStyleValue& value = Own(aParam);
  value.Number = static_cast<std::int32_t>(aValue);
  value.ColorEx = ColorToRGB(aValue);
  MarkAssigned(aParam);
}

void TRenderingManager::StoreColorEx(TStyleParam aParam, TColorEx aValue) {
  // Converted first: a value that is no colour ("035") changes nothing.
  const TColor color = ColorExToColor(aValue);
  TStyleValue& value = Own(aParam);
  value.Number = static_cast<std::int32_t>(color);
  value.ColorEx = aValue;
  MarkAssigned(aParam);
}

// The values come in the order of SidesOf. The group parameter gets its flag as well, beside those
// of its four sides.
void TRenderingManager::StoreSides(TStyleParam aSides, const std::array<std::int32_t, 4>& aValues) {
  const std::array<TStyleParam, 4> sides = SidesOf(aSides);
  for (std::size_t i = 0; i < sides.size(); ++i) StoreNumber(sides[i], aValues[i]);
  MarkAssigned(aSides);
}

// Sides of 10, 10, 10, 10 give 10, and 10, 10, 10, 5 give -1. Four sides of -1 cannot be told from
// mixed ones.
std::int32_t TRenderingManager::CommonSide(TStyleParam aSides) const {
  const std::array<TStyleParam, 4> sides = SidesOf(aSides);
  const std::int32_t first = Get<std::int32_t>(sides[0]);
  const bool same = std::all_of(sides.begin() + 1, sides.end(),
                                [&](TStyleParam side) { return Get<std::int32_t>(side) == first; });
  return same ? first : -1;
}

// A size of 0 or less is ignored: the earlier size stays and the parameter does not become
// assigned.
void TRenderingManager::SetFontSize(std::int32_t aValue) {
  if (aValue > 0) StoreNumber(TStyleParam::stFontSize, aValue);
}

TFontStyles TRenderingManager::FontStyle() const {
  TFontStyles styles;
  if (FontBold()) styles.Include(TFontStyle::fsBold);
  if (FontItalic()) styles.Include(TFontStyle::fsItalic);
  if (FontUnderline()) styles.Include(TFontStyle::fsUnderline);
  if (FontStrikeOut()) styles.Include(TFontStyle::fsStrikeOut);
  return styles;
}

// Sets all four flags, so a style missing from the set is switched off rather than left as it was.
void TRenderingManager::SetFontStyle(TFontStyles aValue) {
  SetFontBold(aValue.Contains(TFontStyle::fsBold));
  SetFontItalic(aValue.Contains(TFontStyle::fsItalic));
  SetFontStrikeOut(aValue.Contains(TFontStyle::fsStrikeOut));
  SetFontUnderline(aValue.Contains(TFontStyle::fsUnderline));
}

// Right and bottom are positions on the page, not widths: a page 2100 wide with a right margin of
// 100 gives 2000.
TRect TRenderingManager::MarginsRect() const {
  const TDocumentHost& quib = FContext.Host();
  return {LeftMargin(), TopMargin(), quib.PageWidth() - RightMargin(), quib.PageHeight() - BottomMargin()};
}

void TRenderingManager::SetBrushColor(TColor aValue) {
  StoreColor(TStyleParam::stBrushColor, aValue);
  if (BrushStyle() == TBrushStyle::bsClear) Set(TStyleParam::stBrushStyle, TBrushStyle::bsSolid);
}

// StoreColorEx comes first, so a value it refuses leaves the brush style unchanged too.
void TRenderingManager::SetBrushColorEx(TColorEx aValue) {
  StoreColorEx(TStyleParam::stBrushColor, aValue);
  if (BrushStyle() == TBrushStyle::bsClear) Set(TStyleParam::stBrushStyle, TBrushStyle::bsSolid);
}

// A colour that is already white is not stored, so clearing the brush does not make the colour
// assigned in that case.
void TRenderingManager::SetBrushStyle(TBrushStyle aValue) {
  // A clear brush over a colour would hide it: the colour goes back to
  // white, without the rule that a colour makes the brush solid.
  if (aValue == TBrushStyle::bsClear && BrushColor() != platform::clWhite) {
    StoreColor(TStyleParam::stBrushColor, platform::clWhite);
  }
  Set(TStyleParam::stBrushStyle, aValue);
}

// Only marks things as stale; the work waits for the next getter. The recursion also reaches
// children that assign the parameter themselves, which costs them no more than a rebuild. It ends
// because CheckNotAncestor keeps cycles out of the tree.
void TRenderingManager::Invalidate(std::uint8_t aEffects) {
  if (aEffects == seNone) return;
  if ((aEffects & seFont) != 0) FFontValid = false;
  if ((aEffects & seMetrics) != 0) FFontMetricsValid = false;
  if ((aEffects & sePen) != 0) FPenValid = false;
  if ((aEffects & seBrush) != 0) FBrushValid = false;
  // What a child builds from inherited values is stale too.
  for (TRenderingManager* child : FChildren) child->Invalidate(aEffects);
}

// ---- Parent links ------------------------------------------------------------

void TRenderingManager::CheckNotAncestor(const TRenderingManager* aParent) const {
  // Climbs from the proposed parent; meeting this style on the way means the link would close a
  // loop. A style proposed as its own parent is caught at the first step, and null passes.
  for (const TRenderingManager* style = aParent; style != nullptr; style = style->FParent) {
    if (style == this) RaiseQuibError(TQuibMessage::CircularStyleReference, UnicodeToUtf8(aParent->FName));
  }
}

// Changes only the links: it neither looks for cycles nor invalidates, which is left to the
// callers. The early return keeps a child from being listed twice under the same parent.
void TRenderingManager::LinkParent(TRenderingManager* aParent) {
  if (FParent == aParent) return;
  if (FParent != nullptr) std::erase(FParent->FChildren, this);
  FParent = aParent;
  if (FParent != nullptr) FParent->FChildren.push_back(this);
}

// The check comes first, so a refused parent changes nothing. Passing null drops the inherited
// values, whereas DetachFromParent keeps them.
void TRenderingManager::SetParentStyle(TRenderingManager* aParent) {
  CheckNotAncestor(aParent);
  LinkParent(aParent);
  Invalidate(seFontAndMetrics | sePen | seBrush);
}

// Copies what the style inherits into its own fields, so that it looks the same without a parent.
// The flags stay off, so a parent set later supplies those parameters again. All the copying has
// to happen before LinkParent cuts the link it reads through.
void TRenderingManager::DetachFromParent() {
  if (FParent == nullptr) return;
  for (const TStyleParamInfo& info : StyleParamTable) {
    const std::size_t index = ParamIndex(info.Storage);
    // Several table entries can share one storage; only the entry at the storage's own index does
    // the copy. Assigned values are the style's own already.
    if (&info != &StyleParamTable[index] || FAssigned[index]) continue;
    FValues[index] = EffectiveValue(info.Storage);
  }
  if (FTabs.empty()) {
    // The 0 that GetTabStop returns past the last stop ends the loop. The copied stops become the
    // style's own and hide those of a later parent.
    for (int i = 0; const std::int32_t stop = FParent->GetTabStop(i); ++i) FTabs.push_back(stop);
  }
  TParamLines extraParams;
  MakeFullExtraParams(extraParams);
  FExtraParams = std::move(extraParams);
  LinkParent(nullptr);
  Invalidate(seFontAndMetrics | sePen | seBrush);
}

// ---- Tab stops ---------------------------------------------------------------

void TRenderingManager::DefineTab(std::int32_t aX) {
  // 0 ends the list of stops and a stop left of the text edge means
  // nothing; neither is kept.
  if (aX <= 0) return;
  // Keeps the stops ascending and without duplicates: adding 200 to 100, 300 gives 100, 200, 300.
  // NextTabPos takes the first stop that is far enough and depends on this order.
  const auto at = std::lower_bound(FTabs.begin(), FTabs.end(), aX);
  if (at == FTabs.end() || *at != aX) FTabs.insert(at, aX);
}

// An empty list means that the parent's stops apply again, not that there are none.
void TRenderingManager::ClearTabs() { FTabs.clear(); }

// Stops are inherited as a whole list: a single own stop hides all of the parent's. An index
// outside the list gives 0, which callers take as the end.
std::int32_t TRenderingManager::GetTabStop(int aIndex) const {
  if (FTabs.empty() && FParent != nullptr) return FParent->GetTabStop(aIndex);
  if (aIndex < 0 || static_cast<std::size_t>(aIndex) >= FTabs.size()) return 0;
  return FTabs[static_cast<std::size_t>(aIndex)];
}

namespace {

// The end of the default step after `distance`: the steps run every `step`
// from the origin.
std::int64_t DefaultTabDistance(std::int64_t distance, double step) {
  // With a step of 50, a distance of 120 gives 50 * (2 + 1) = 150, and 100 also gives 150, so a
  // text already on a stop moves on to the next.
  return static_cast<std::int64_t>(std::nearbyint(step * (std::trunc(static_cast<double>(distance) / step) + 1)));
}

std::int32_t ClampToInt(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

std::int32_t TRenderingManager::NextTabPos(std::int32_t aX, std::int32_t aOrigin) const {
  // Taken in 64 bits, since the difference of two 32-bit positions may not fit in 32. With origin
  // 50, position 180 and stops 100 and 200, the distance is 130 and the result 50 + 200 = 250.
  const std::int64_t distance = std::int64_t{aX} - aOrigin;
  for (int i = 0;; ++i) {
    const std::int32_t stop = GetTabStop(i);
    // Tested before the end marker: left of the origin the distance is negative, so even the 0 of
    // an empty list is greater, and the origin itself is returned.
    if (stop > distance) return ClampToInt(std::int64_t{aOrigin} + stop);
    if (stop == 0) return ClampToInt(aOrigin + DefaultTabDistance(distance, FContext.Host().InchToUnit(0.5)));
  }
}

// Mirrors NextTabPos, measuring leftwards from the origin: with origin 1000, position 870 and a
// stop at 200, the distance is 130 and the result 800.
std::int32_t TRenderingManager::NextTabPosRTL(std::int32_t aX, std::int32_t aOrigin) const {
  const std::int64_t distance = std::int64_t{aOrigin} - aX;
  for (int i = 0;; ++i) {
    const std::int32_t stop = GetTabStop(i);
    if (stop > distance) return ClampToInt(std::int64_t{aOrigin} - stop);
    if (stop == 0) return ClampToInt(aOrigin - DefaultTabDistance(distance, FContext.Host().InchToUnit(0.5)));
  }
}

// ---- Built objects and measures ----------------------------------------------

const platform::TFont& TRenderingManager::Font() {
  if (!FFontValid) {
    FFont.SetCharset(FontCharset());
    FFont.SetColor(FontColor());
    FFont.SetName(UnicodeToUtf8(FontName()));
    FFont.SetSize(FontSize());
    FFont.SetStyle(FontStyle());
    FFontValid = true;
    // The manager was found for the previous font. Dropping it here makes GetFontManager look one
    // up for the new font.
    FFontManager.reset();
    FFontManagerCanvas = nullptr;
  }
  return FFont;
}

const platform::TPen& TRenderingManager::Pen() {
  if (!FPenValid) {
    FPen.SetColor(PenColor());
    FPen.SetStyle(PenStyle());
    FPen.SetWidth(PenWidth());
    FPenValid = true;
  }
  return FPen;
}

const platform::TBrush& TRenderingManager::Brush() {
  if (!FBrushValid) {
    FBrush.SetColor(BrushColor());
    FBrush.SetStyle(BrushStyle());
    FBrushValid = true;
  }
  return FBrush;
}

std::shared_ptr<TFontManager> TRenderingManager::GetFontManager() {
  // Has to come before the cache is looked at, because rebuilding a stale font clears the cached
  // manager.
  const platform::TFont& font = Font();
  TStyleCanvas* canvas = FContext.Canvas();
  if (canvas == nullptr) return nullptr;
  if (canvas == FFontManagerCanvas) {
    // The style does not keep the manager alive. When it is gone, lock gives null and the canvas
    // is asked again.
    if (std::shared_ptr<TFontManager> cached = FFontManager.lock()) return cached;
  }
  std::shared_ptr<TFontManager> manager = canvas->FindFontManager(font);
  FFontManager = manager;
  FFontManagerCanvas = canvas;
  return manager;
}

std::int32_t TRenderingManager::GetFontAscent100() {
  if (!FFontMetricsValid) ComputeFontMetrics();
  return FFontAscent100;
}

std::int32_t TRenderingManager::GetFontDescent100() {
  if (!FFontMetricsValid) ComputeFontMetrics();
  return FFontDescent100;
}

// For measures that cannot do without a canvas; GetFontManager returns null in the same situation.
TStyleCanvas& TRenderingManager::RequireCanvas(std::string_view aOperation) const {
  TStyleCanvas* canvas = FContext.Canvas();
  if (canvas == nullptr) RaiseQuibError(TQuibMessage::InternalError, aOperation);
  return *canvas;
}

void TRenderingManager::ComputeFontMetrics() {
  TStyleCanvas& canvas = RequireCanvas("TRenderingManager.ComputeFontMetrics");
  const bool unicode = FContext.Host().TextEncoding() == TTextEncoding::tcUnicode;
  const std::string_view call = unicode ? "GetTextMetricsW" : "GetTextMetricsA";
  // The font at 100 times its size, so that the metrics keep two decimals.
  const std::int64_t size100 = std::int64_t{FontSize()} * 100;
  // The largest size that passes is 21474836; beyond it the cast to int below would lose digits.
  if (size100 > std::numeric_limits<std::int32_t>::max()) RaiseQuibError(TQuibMessage::InternalError, call);
  platform::TFont font;
  font.SetName(UnicodeToUtf8(FontName()));
  font.SetSize(static_cast<int>(size100));
  font.SetStyle(FontStyle());
  platform::TTextMetric metric;
  try {
    platform::FontDeviceContext& bitmap = canvas.WorkingBitmap();
    bitmap.SelectFont(font);
    metric = bitmap.TextMetrics(unicode ? platform::TextCoding::Unicode : platform::TextCoding::Ansi);
  } catch (const std::exception&) {
    RaiseQuibError(TQuibMessage::InternalError, call);
  }
  const double unitsPerPixel = canvas.WorkingBitmapXYPerPixel();
  // Measured at 100 times the size, the result is in hundredths of a unit: 900 pixels at 0.5 units
  // each give 450, which is 4.5 units.
  FFontAscent100 = static_cast<std::int32_t>(std::nearbyint(metric.tmAscent * unitsPerPixel));
  FFontDescent100 = static_cast<std::int32_t>(std::nearbyint(metric.tmDescent * unitsPerPixel));
  // Set last, so that a failure above leaves the metrics stale and the next request tries again.
  FFontMetricsValid = true;
}

std::int32_t TRenderingManager::LineHeight(bool IncludingLineSpacing) {
  TStyleCanvas& canvas = RequireCanvas("TRenderingManager.LineHeight");
  // The canvas measures with the style switched in, so RestoreStyle has to follow on both ways
  // out, also when TextHeight throws.
  canvas.SwitchStyle(*this);
  std::int32_t height = 0;
  try {
    height = canvas.TextHeight(u"A");
  } catch (...) {
    canvas.RestoreStyle();
    throw;
  }
  canvas.RestoreStyle();
  return IncludingLineSpacing ? height + LineSpacing() : height;
}

// A direction other than diAuto wins. With Unicode encoding the text decides; otherwise the font's
// charset alone does, so Latin text in a Hebrew charset counts as right-to-left. In that last case
// the conversion serves only as a test, and its bytes are dropped.
TTextDirection TRenderingManager::FindRealTextDirection(std::u16string_view aText) const {
  const TTextDirection direction = TextDirection();
  if (direction != TTextDirection::diAuto) return direction;
  if (FContext.Host().TextEncoding() == TTextEncoding::tcUnicode) {
    return HasRightToLeftText(aText) ? TTextDirection::diRightToLeft : TTextDirection::diLeftToRight;
  }
  const TFontCharset charset = FontCharset();
  if (charset != platform::HEBREW_CHARSET && charset != platform::ARABIC_CHARSET) return TTextDirection::diLeftToRight;
  // The font writes its text as bytes of the charset's code page, where the
  // Hebrew or Arabic letters are; a character beyond it has no byte there.
  if (std::string bytes; !TryUnicodeToAnsi(aText, CharsetToCodePage(charset), bytes)) {
    RaiseQuibError(TQuibMessage::AnsiStringRequired, UnicodeToUtf8(aText));
  }
  return TTextDirection::diRightToLeft;
}

}  // namespace quib
