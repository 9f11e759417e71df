#pragma once
// The slide-show settings of pages: how long a page is shown and how the
// viewer moves to the next one.

#include <cstdint>

namespace quib {

class TQuib;

enum class TSlideTransitionStyle : std::uint8_t {
  tnRandom,
  tnNone,
  tnBlinds,
  tnWipe,
  tnDissolve,
  tnGlitter,
  tnPush,
  tnCover,
  tnUncover,
  tnFade,
  tnSplitIn,
  tnSplitOut,
  tnBoxIn,
  tnBoxOut,
  tnFlyIn,
  tnFlyOut,
};

enum class TSlideTransitionSpeed : std::uint8_t { spVerySlow, spSlow, spNormal, spFast, spVeryFast };

class TSlideParams {
 public:
  // Five seconds a page, a random transition, very slow, first direction.
  explicit TSlideParams(TQuib& aQuib) : FQuib(&aQuib) {}

  TQuib& Quib() const { return *FQuib; }

  std::uint8_t Direction() const { return FDirection; }
  void SetDirection(std::uint8_t value) { FDirection = value; }
  std::int32_t SlideDuration() const { return FSlideDuration; }
  void SetSlideDuration(std::int32_t value) { FSlideDuration = value; }
  TSlideTransitionStyle TransitionStyle() const { return FTransitionStyle; }
  void SetTransitionStyle(TSlideTransitionStyle value) { FTransitionStyle = value; }
  TSlideTransitionSpeed TransitionSpeed() const { return FTransitionSpeed; }
  void SetTransitionSpeed(TSlideTransitionSpeed value) { FTransitionSpeed = value; }
  // Seconds the transition takes at its speed: 3, 2, 1, 0.7 or 0.4.
  double TransitionDuration() const;

 private:
  TQuib* FQuib;  // the component whose pages these are (not owned)
  std::uint8_t FDirection = 0;
  std::int32_t FSlideDuration = 5;
  TSlideTransitionStyle FTransitionStyle = TSlideTransitionStyle::tnRandom;
  TSlideTransitionSpeed FTransitionSpeed = TSlideTransitionSpeed::spVerySlow;
};

}  // namespace quib
