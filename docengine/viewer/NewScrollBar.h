#pragma once
// TNewScrollBar, a scroll bar that works in pixels over ranges far larger
// than the platform's bar holds: positions are kept as pixels times a scale
// factor small enough for the whole range to fit, and the bar hides itself
// while everything is visible. Its platform range is its own: a maximum,
// minimum or page step set on the platform's bar from outside is put back
// and refused with "000" naming "TNewScrollBar.SetInvalidProp".

#include <cstdint>
#include <functional>

#include <QScrollBar>

namespace quib {

class TNewScrollBar : public QScrollBar {
 public:
  // The most the platform's position may reach.
  static constexpr std::int32_t PlatformLimit = 32767;
  // The factor used while the visible range is small.
  static constexpr std::int32_t MaxScaleFactor = 100;

  TNewScrollBar(Qt::Orientation aOrientation, QWidget* aParent);

  // The whole length in pixels, at least 1 (default 100).
  std::int32_t FullRange() const { return FFullRange; }
  void SetFullRange(std::int32_t value);
  // The visible length in pixels, at least 1 (default 1).
  std::int32_t VisibleRange() const { return FVisibleRange; }
  void SetVisibleRange(std::int32_t value);
  // The position in pixels.
  std::int32_t Position() const;
  void SetPosition(std::int32_t value);
  // The step of the arrows in pixels.
  std::int32_t SmallChange() const;
  void SetSmallChange(std::int32_t value);
  bool HideWhenFullyVisible() const { return FHideWhenFullyVisible; }
  void SetHideWhenFullyVisible(bool value);
  std::int32_t ScaleFactor() const { return FScaleFactor; }
  // The largest platform position the bar accepts.
  std::int64_t RealMax() const { return FRealMax; }

  // At the end of its range.
  bool AtFullStroke() const;
  // Scrolls so that aValue (pixels) shows: with OnBoundary at the window's
  // start; otherwise values near either end go to that end and others are
  // centred in the window.
  void ScrollTo(std::int32_t aValue, bool OnBoundary);
  // Visibility, scale factor and the platform's range after a change of
  // the full or visible range.
  void UpdateRanges();

  // Runs after each change of the position, by the user or in code.
  std::function<void()> OnChange;
  // Runs when the user moves the bar.
  std::function<void()> OnScroll;
  // Runs when the bar takes the keyboard focus.
  std::function<void()> OnEnter;

  // The platform's range is the bar's own business: set through the pixel
  // ranges only. Through the platform's class they are refused.
  void setMaximum(int) = delete;
  void setMinimum(int) = delete;
  void setRange(int, int) = delete;
  void setPageStep(int) = delete;

 protected:
  void focusInEvent(QFocusEvent* aEvent) override;
  // Where a change of the platform's range from outside is caught.
  void sliderChange(SliderChange aChange) override;

 private:
  // A platform position beyond RealMax goes back to it, unnoticed, before
  // anybody hears of the change.
  void PlatformValueChanged();
  void PlatformMoved();
  void ClampToRealMax();
  // Gives the platform's bar the range and page step the bar worked out.
  void SetPlatformRange();

  std::int32_t FFullRange = 100;
  std::int32_t FVisibleRange = 1;
  std::int32_t FScaleFactor = MaxScaleFactor;
  std::int64_t FRealMax = 0;
  // Kept in pixels, so that a new scale factor does not change the step.
  std::int32_t FSmallChange = 1;
  bool FHideWhenFullyVisible = true;
  // The platform's range and page step as the bar set them, and whether it
  // is setting them now.
  int FPlatformMaximum = 0;
  int FPlatformPageStep = 1;
  bool FSettingPlatformRange = false;
};

}  // namespace quib
