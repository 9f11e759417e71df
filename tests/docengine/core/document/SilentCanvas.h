/*
 * Gives the drawing hooks of TQuibCanvas empty bodies, so that a test can take a canvas through
 * documents and pages without any drawing behind it. A derived canvas replaces just the hooks it
 * wants to observe, as FooterCanvas does with DoRectangle to count rectangles, and the others stay
 * silent. No state is added here, so whatever a test sees comes from TQuibCanvas or from the
 * derived class.
 */
#pragma once
// An output canvas that draws nothing: every hook written out with an
// empty body, for the tests of what the canvas does around its drawing.

#include <cstdint>
#include <span>
#include <string_view>

#include "docengine/core/document/QuibCanvas.h"

namespace quib::testing {

class SilentCanvas : public TQuibCanvas {
 public:
  using TQuibCanvas::TQuibCanvas;

 protected:
  // Each hook is marked override, so a signature changed in TQuibCanvas stops the build here
  // instead of leaving an unrelated empty method behind.
  void DoPaintInteractiveObject(TQuibInteractiveOutput&) override {}
  void DoPaintGraphic(TQuibResource*, TGraphic&, const TRect&) override {}
  void DoPaintLayer(TQuibLayer&) override {}
  void DoTextOut(std::int32_t, std::int32_t, std::u16string_view) override {}
  void DoArc(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
             std::int32_t) override {}
  void DoChord(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
               std::int32_t) override {}
  void DoPie(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
             std::int32_t) override {}
  void DoEllipse(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}
  void DoRectangle(const TRect&) override {}
  void DoRoundRect(const TRect&, std::int32_t, std::int32_t) override {}
  void DoFillRect(const TRect&) override {}
  void DoFrameRect(const TRect&) override {}
  void DoMoveTo(std::int32_t, std::int32_t) override {}
  void DoLineTo(std::int32_t, std::int32_t) override {}
  void DoPolyBezier(std::span<const TPoint>) override {}
  void DoPolygon(std::span<const TPoint>) override {}
  void DoPolyline(std::span<const TPoint>) override {}
  void DoBeginPath() override {}
  void DoCloseFigure() override {}
  void DoEndPath(TPathEndMode) override {}
  void DoResetClippingPath() override {}
  void DoSetLink(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::u16string_view) override {}
};

}  // namespace quib::testing
