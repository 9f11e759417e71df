// TNewScrollBar: pixel ranges mapped onto the platform's scroll bar through
// a scale factor.
#include "docengine/viewer/NewScrollBar.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include <QSignalBlocker>

#include "docengine/core/errors/QuibError.h"

namespace quib {

namespace {

int ClampToInt(std::int64_t aValue) {
  return static_cast<int>(std::clamp<std::int64_t>(aValue, 0, INT_MAX));
}

}  // namespace

TNewScrollBar::TNewScrollBar(Qt::Orientation aOrientation, QWidget* aParent) : QScrollBar(aOrientation, aParent) {
  connect(this, &QAbstractSlider::valueChanged, this, [this] { PlatformValueChanged(); });
  connect(this, &QAbstractSlider::actionTriggered, this, [this] { PlatformMoved(); });
  // The platform's bar starts with a range of its own until the bar sets
  // one.
  FPlatformMaximum = maximum();
  FPlatformPageStep = pageStep();
  UpdateRanges();
}

void TNewScrollBar::SetFullRange(std::int32_t value) {
  FFullRange = std::max(1, value);
  UpdateRanges();
}

void TNewScrollBar::SetVisibleRange(std::int32_t value) {
  FVisibleRange = std::max(1, value);
  UpdateRanges();
}

std::int32_t TNewScrollBar::Position() const {
  return static_cast<std::int32_t>(std::nearbyint(static_cast<double>(value()) / FScaleFactor));
}

void TNewScrollBar::SetPosition(std::int32_t value) { setValue(ClampToInt(std::int64_t{value} * FScaleFactor)); }

std::int32_t TNewScrollBar::SmallChange() const { return FSmallChange; }

void TNewScrollBar::SetSmallChange(std::int32_t value) {
  FSmallChange = std::max(0, value);
  // The platform keeps the step as a 16-bit value.
  setSingleStep(static_cast<int>(std::min<std::int64_t>(std::int64_t{FSmallChange} * FScaleFactor, PlatformLimit)));
}

void TNewScrollBar::SetHideWhenFullyVisible(bool value) {
  FHideWhenFullyVisible = value;
  UpdateRanges();
}

bool TNewScrollBar::AtFullStroke() const { return value() >= FRealMax; }

void TNewScrollBar::ScrollTo(std::int32_t aValue, bool OnBoundary) {
  std::int64_t target = aValue;
  if (!OnBoundary) {
    const double nearEnd = 0.9 * FVisibleRange;
    if (aValue < nearEnd) {
      target = 0;
    } else if (aValue > FFullRange - nearEnd) {
      target = FFullRange;
    } else {
      target = static_cast<std::int64_t>(std::nearbyint(aValue - FVisibleRange / 2.0));
    }
  }
  SetPosition(static_cast<std::int32_t>(std::clamp<std::int64_t>(target, 0, FFullRange)));
}

void TNewScrollBar::UpdateRanges() {
  setVisible(!FHideWhenFullyVisible || FVisibleRange < FFullRange);
  FScaleFactor = static_cast<std::int32_t>(std::max(
      1.0, std::min<double>(MaxScaleFactor, std::nearbyint(static_cast<double>(PlatformLimit) / FVisibleRange))));
  FRealMax = std::int64_t{std::max(0, FFullRange - FVisibleRange)} * FScaleFactor;
  SetSmallChange(FSmallChange);
  const std::int64_t largeChange =
      std::max<std::int64_t>(singleStep(), std::int64_t{FVisibleRange - FSmallChange} * FScaleFactor);
  // The platform's maximum and page size are kept a little short of the
  // pixel ranges times the factor, so that the thumb's end meets RealMax.
  // Everything visible leaves no range to divide.
  std::int64_t platformMax = 0;
  std::int64_t pageSize = 0;
  if (FRealMax > 0) {
    const double x = FScaleFactor * static_cast<double>(FRealMax - 1) / static_cast<double>(FRealMax);
    platformMax = static_cast<std::int64_t>(std::nearbyint(x * FFullRange));
    pageSize = std::min(platformMax, static_cast<std::int64_t>(std::nearbyint(x * FVisibleRange)));
  }
  // Positions run from 0 to maximum - page size + 1, as on the platform.
  FPlatformMaximum = ClampToInt(std::min(platformMax - pageSize + 1, FRealMax));
  FPlatformPageStep = ClampToInt(std::max<std::int64_t>(largeChange, pageSize));
  SetPlatformRange();
}

void TNewScrollBar::SetPlatformRange() {
  const QSignalBlocker quiet(this);
  FSettingPlatformRange = true;
  QAbstractSlider::setRange(0, FPlatformMaximum);
  QAbstractSlider::setPageStep(FPlatformPageStep);
  FSettingPlatformRange = false;
}

void TNewScrollBar::sliderChange(SliderChange aChange) {
  const bool ownRange = minimum() == 0 && maximum() == FPlatformMaximum && pageStep() == FPlatformPageStep;
  if (!FSettingPlatformRange && !ownRange &&
      (aChange == SliderRangeChange || aChange == SliderStepsChange)) {
    // Pixels would no longer map onto the platform's positions: the range
    // the bar worked out comes back before the caller hears of it.
    SetPlatformRange();
    RaiseQuibError(TQuibMessage::InternalError, "TNewScrollBar.SetInvalidProp");
  }
  QScrollBar::sliderChange(aChange);
}

void TNewScrollBar::ClampToRealMax() {
  if (value() <= FRealMax) return;
  const QSignalBlocker quiet(this);
  setValue(ClampToInt(FRealMax));
}

void TNewScrollBar::PlatformValueChanged() {
  ClampToRealMax();
  if (OnChange) OnChange();
}

void TNewScrollBar::PlatformMoved() {
  ClampToRealMax();
  if (OnScroll) OnScroll();
}

void TNewScrollBar::focusInEvent(QFocusEvent* aEvent) {
  QScrollBar::focusInEvent(aEvent);
  if (OnEnter) OnEnter();
}

}  // namespace quib
