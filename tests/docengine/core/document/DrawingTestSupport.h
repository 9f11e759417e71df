#pragma once
// Shared set-up of the canvas drawing tests: an output canvas that writes
// every drawing it is asked for into a list of lines, a component with a
// settable output channel that produces real documents with it, and the
// replay that must draw the same lines and record the same bytes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "docengine/core/text/AnsiText.h"
#include "docengine/core/document/Quib.h"
#include "docengine/core/document/QuibCanvas.h"
#include "docengine/core/recording/QuibDocument.h"
#include "docengine/core/styles/StyleKinds.h"
#include "platform/ui/HeadlessUi.h"
#include "platform/system/Locale.h"
#include "tests/docengine/support/QuibSettingsFixture.h"
#include "tests/docengine/support/RecorderTestSupport.h"

namespace quib::testing {

inline constexpr std::int32_t ToTheLastPage = std::numeric_limits<std::int32_t>::max();

// Writes "Ellipse 10 20 50 60" for each drawing; with withStyle, a shape
// that strokes or fills is followed by the pen and brush it is drawn with
// (" pen Solid 3 000080 brush Clear FFFFFF", colours as 0xBBGGRR).
class DrawingLogCanvas : public TQuibCanvas {
 public:
  using TQuibCanvas::SetResolution;
  using TQuibCanvas::TQuibCanvas;

  void DoPaintInteractiveObject(TQuibInteractiveOutput&) override {}
  void DoPaintGraphic(TQuibResource*, TGraphic&, const TRect&) override {}
  void DoPaintLayer(TQuibLayer&) override {}
  void DoTextOut(std::int32_t aX, std::int32_t aY, std::u16string_view aText) override {
    drawn.push_back("TextOut " + Numbers({aX, aY}) + " " + UnicodeToUtf8(aText));
  }
  void BeginPage(bool aPageSetupChanged) override {
    TQuibCanvas::BeginPage(aPageSetupChanged);
    if (CanOutput()) drawn.push_back("page");
  }

  std::vector<std::string> drawn;
  bool withStyle = false;

 protected:
  void DoArc(std::int32_t aX1, std::int32_t aY1, std::int32_t aX2, std::int32_t aY2, std::int32_t aX3,
             std::int32_t aY3, std::int32_t aX4, std::int32_t aY4) override {
    Shape("Arc", {aX1, aY1, aX2, aY2, aX3, aY3, aX4, aY4});
  }
  void DoChord(std::int32_t aX1, std::int32_t aY1, std::int32_t aX2, std::int32_t aY2, std::int32_t aX3,
               std::int32_t aY3, std::int32_t aX4, std::int32_t aY4) override {
    Shape("Chord", {aX1, aY1, aX2, aY2, aX3, aY3, aX4, aY4});
  }
  void DoPie(std::int32_t aX1, std::int32_t aY1, std::int32_t aX2, std::int32_t aY2, std::int32_t aX3,
             std::int32_t aY3, std::int32_t aX4, std::int32_t aY4) override {
    Shape("Pie", {aX1, aY1, aX2, aY2, aX3, aY3, aX4, aY4});
  }
  void DoEllipse(std::int32_t aX1, std::int32_t aY1, std::int32_t aX2, std::int32_t aY2) override {
    Shape("Ellipse", {aX1, aY1, aX2, aY2});
  }
  void DoRectangle(const TRect& r) override { Shape("Rectangle", {r.Left, r.Top, r.Right, r.Bottom}); }
  void DoRoundRect(const TRect& r, std::int32_t aRadiusX, std::int32_t aRadiusY) override {
    Shape("RoundRect", {r.Left, r.Top, r.Right, r.Bottom, aRadiusX, aRadiusY});
  }
  void DoFillRect(const TRect& r) override { Shape("FillRect", {r.Left, r.Top, r.Right, r.Bottom}); }
  void DoFrameRect(const TRect& r) override { Shape("FrameRect", {r.Left, r.Top, r.Right, r.Bottom}); }
  // The pen position is still the point the pen comes from.
  void DoMoveTo(std::int32_t aX, std::int32_t aY) override {
    drawn.push_back("MoveTo " + Numbers({PenX(), PenY(), aX, aY}));
  }
  void DoLineTo(std::int32_t aX, std::int32_t aY) override { Shape("LineTo", {PenX(), PenY(), aX, aY}); }
  void DoPolyBezier(std::span<const TPoint> aPoints) override { Shape("PolyBezier", Coordinates(aPoints)); }
  void DoPolygon(std::span<const TPoint> aPoints) override { Shape("Polygon", Coordinates(aPoints)); }
  void DoPolyline(std::span<const TPoint> aPoints) override { Shape("Polyline", Coordinates(aPoints)); }
  void DoBeginPath() override { drawn.push_back(PathActive() ? "BeginPath" : "BeginPath outside a path"); }
  void DoCloseFigure() override { drawn.push_back("CloseFigure"); }
  void DoEndPath(TPathEndMode aMode) override {
    drawn.push_back("EndPath " + std::to_string(static_cast<int>(aMode)) + (PathActive() ? " inside a path" : ""));
  }
  void DoResetClippingPath() override { drawn.push_back("ResetClippingPath"); }
  void DoSetLink(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::u16string_view) override {}

 private:
  static std::string Numbers(const std::vector<std::int32_t>& values) {
    std::string text;
    for (const std::int32_t value : values) text += (text.empty() ? "" : " ") + std::to_string(value);
    return text;
  }
  static std::vector<std::int32_t> Coordinates(std::span<const TPoint> points) {
    std::vector<std::int32_t> values;
    for (const TPoint& point : points) {
      values.push_back(point.X);
      values.push_back(point.Y);
    }
    return values;
  }
  static std::string Colour(TColorEx colour) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string text;
    for (int shift = 20; shift >= 0; shift -= 4) text += Digits[(colour >> shift) & 0xF];
    return text;
  }
  void Shape(std::string_view name, const std::vector<std::int32_t>& values) {
    std::string line = std::string(name) + " " + Numbers(values);
    if (withStyle) {
      // Built as a device canvas builds them to draw with.
      (void)RenderingManager().Pen();
      (void)RenderingManager().Brush();
      const TRenderingManager& style = RenderingManager();
      line += " pen " + std::string(PenStyleNames[static_cast<std::size_t>(style.PenStyle())]) + " " +
              std::to_string(style.PenWidth()) + " " + Colour(style.PenColorEx()) + " brush " +
              std::string(BrushStyleNames[static_cast<std::size_t>(style.BrushStyle())]) + " " +
              Colour(style.BrushColorEx());
    }
    drawn.push_back(line);
  }
};

class DrawingQuib : public TQuib {
 public:
  DrawingQuib() { SetCanvas(std::make_unique<DrawingLogCanvas>(*this)); }

  DrawingLogCanvas& Drawing() { return static_cast<DrawingLogCanvas&>(Canvas()); }
  TOutputChannel Channel() const override { return channel; }

  TOutputChannel channel = TOutputChannel::chNone;
};

class DrawingTest : public ::testing::Test {
 protected:
  DrawingLogCanvas& Canvas() { return quib.Drawing(); }
  // What the output canvas was asked to draw since the document started
  // or ForgetDrawn.
  std::vector<std::string> Drawn() {
    const std::vector<std::string>& drawn = quib.Drawing().drawn;
    return {drawn.begin() + static_cast<std::ptrdiff_t>(std::min(drawnMark_, drawn.size())), drawn.end()};
  }
  void ForgetDrawn() { drawnMark_ = quib.Drawing().drawn.size(); }

  // A recorder and an open document on its first page; what was recorded
  // and drawn so far is not looked at.
  void StartRecordedDocument() {
    quib.CreateRecorder();
    Canvas().drawn.clear();
    quib.BeginDoc();
    Appended();
    ForgetDrawn();
  }
  // The bytes recorded since the last call.
  std::string Appended() {
    const auto code = quib.Recorder()->Code();
    if (mark_ > code.size()) mark_ = 0;
    const std::string hex = Hex(code.subspan(mark_));
    mark_ = code.size();
    return hex;
  }
  // Ends the document and replays its recording into a second component
  // that records afresh: the replay draws what the document drew and
  // records the same bytes. The second component is left for more checks.
  DrawingQuib& ReplayIntoAnotherComponent() {
    quib.EndDoc();
    const auto code = quib.Recorder()->Code();
    const std::vector<std::byte> recorded(code.begin(), code.end());
    replayed_ = std::make_unique<DrawingQuib>();
    replayed_->CreateRecorder();
    TQuibDocument player(replayed_.get());
    player.AssignCode(recorded);
    player.Play(*replayed_, 1, ToTheLastPage, /*ResetPlayer=*/true, /*ResetRecorder=*/false,
                /*ResetPageCounters=*/true, /*DoEndDoc=*/true);
    replayed_->FreePlayer();
    EXPECT_EQ(Hex(replayed_->Recorder()->Code()), Hex(recorded));
    EXPECT_EQ(replayed_->Drawing().drawn, quib.Drawing().drawn);
    return *replayed_;
  }

  platform::ScopedLocale locale{LocaleWithPaper(9)};
  platform::HeadlessUi ui{"Dezozoro"};
  platform::ScopedUi installed{ui};
  DrawingQuib quib;

 private:
  std::size_t mark_ = 0;
  std::size_t drawnMark_ = 0;
  std::unique_ptr<DrawingQuib> replayed_;
};

// "00 04000000 54657874": a string operand of 8-bit text.
inline std::string AnsiString(std::string_view text) {
  static constexpr char Digits[] = "0123456789ABCDEF";
  std::string hex = "00";
  const auto length = static_cast<std::uint32_t>(text.size());
  for (int i = 0; i < 4; ++i) {
    const unsigned byte = (length >> (8 * i)) & 0xFF;
    hex += Digits[byte >> 4];
    hex += Digits[byte & 0xF];
  }
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    hex += Digits[byte >> 4];
    hex += Digits[byte & 0xF];
  }
  return hex;
}

}  // namespace quib::testing
