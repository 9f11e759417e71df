// The page canvas's state: its place in the component, the recording
// decision and the recording-state stack, the per-document reset, font
// managers and units.

#include <limits>
#include <memory>
#include <stdexcept>
#include <string>

#include "docengine/core/fonts/FontManager.h"
#include "docengine/core/styles/StyleContext.h"
#include "tests/docengine/core/document/CanvasTestSupport.h"

namespace quib::testing {
namespace {

TEST_F(CanvasTest, TheComponentHoldsOneCanvasRegisteredWithItsStyles) {
  EXPECT_EQ(quib.StyleContext().Canvas(), &Canvas());

  // A new canvas replaces the old one and stays registered when the old one goes.
  auto next = std::make_unique<TestPageCanvas>(quib);
  TQuibCanvas* const nextCanvas = next.get();
  quib.SetCanvas(std::move(next));
  EXPECT_EQ(&Canvas(), nextCanvas);
  EXPECT_EQ(quib.StyleContext().Canvas(), nextCanvas);

  // A canvas made for another component is refused.
  CanvasQuib other;
  EXPECT_EQ(RaisedError([&] { quib.SetCanvas(std::make_unique<TestPageCanvas>(other)); })->Param1(),
            "TQuib.SetCanvas");
  EXPECT_EQ(&Canvas(), nextCanvas);

  quib.SetCanvas(nullptr);
  EXPECT_FALSE(quib.HasCanvas());
  EXPECT_EQ(quib.StyleContext().Canvas(), nullptr);
  EXPECT_EQ(RaisedError([&] { quib.Canvas(); })->Param1(), "TQuib.Canvas");
}

TEST_F(CanvasTest, ANewCanvasHasItsCreationState) {
  const TQuibCanvas& canvas = Canvas();
  EXPECT_TRUE(canvas.EnableOutput());
  EXPECT_FALSE(canvas.DummyOutput());
  EXPECT_TRUE(canvas.CanOutput());
  EXPECT_EQ(canvas.WorkingBitmapRes(), 96);
  EXPECT_EQ(canvas.ResX(), 96);
  EXPECT_EQ(canvas.ResY(), 96);
  EXPECT_EQ(canvas.SymbolicFonts(), (TSortedTexts{u"Symbol", u"Webdings", u"Wingdings"}));
  // Symbolic font names ignore letter case.
  EXPECT_EQ(canvas.SymbolicFonts().count(u"WINGDINGS"), 1u);
  // No document yet: the recording-state stack is empty.
  EXPECT_EQ(canvas.RecordingStates().Depth(), 0u);
}

TEST_F(CanvasTest, PixelFactorsAreValidBeforeTheFirstDocument) {
  // 254 tenths of a millimetre are an inch: 96 pixels of the working bitmap.
  EXPECT_NEAR(Canvas().WorkingBitmapXYPerPixel(), 254.0 / 96, 1e-12);
  EXPECT_EQ(Canvas().XToPixels(254), 96);
  EXPECT_EQ(Canvas().HeightToPixels(127), 48);
  EXPECT_EQ(Canvas().ScreenPixelToUnit(96), 254);
}

TEST_F(CanvasTest, UnitsFollowTheDeviceResolutionOfTheDocument) {
  quib.PageCanvas().SetResolution(600, 300);
  Canvas().OpenDocument();
  EXPECT_EQ(Canvas().XToPixels(254), 600);
  EXPECT_EQ(Canvas().WidthToPixels(-127), -300);
  EXPECT_EQ(Canvas().YToPixels(254), 300);
  EXPECT_DOUBLE_EQ(Canvas().PixelToPoint(600), 72);
  // Screen pixels stay those of the working bitmap.
  EXPECT_EQ(Canvas().ScreenPixelToUnit(48), 127);
  EXPECT_EQ(Canvas().TenthToUnit(10), 10);
  EXPECT_DOUBLE_EQ(Canvas().UnitToInch(254), 1);
  EXPECT_DOUBLE_EQ(Canvas().UnitToPoint(254), 72);

  // Halves go to the even neighbour: 127 units at 600 / 254 per unit are 300
  // pixels exactly; 1 unit at 96 dpi is 0.378 pixel.
  quib.SetLengthUnit(TLengthUnit::luPoint);
  quib.PageCanvas().SetResolution(144, 144);
  quib.Canvas().OpenDocument();
  EXPECT_EQ(Canvas().XToPixels(1), 2);
  EXPECT_EQ(Canvas().XToPixels(3), 6);
  quib.PageCanvas().SetResolution(36, 36);
  quib.Canvas().OpenDocument();
  EXPECT_EQ(Canvas().XToPixels(1), 0);  // 0.5
  EXPECT_EQ(Canvas().XToPixels(3), 2);  // 1.5

  EXPECT_EQ(RaisedError([&] { Canvas().XToPixels(std::numeric_limits<std::int32_t>::max()); }), std::nullopt);
  quib.PageCanvas().SetResolution(1000, 1000);
  quib.Canvas().OpenDocument();
  EXPECT_EQ(RaisedError([&] { Canvas().XToPixels(std::numeric_limits<std::int32_t>::max()); })->Param1(),
            "XToPixels");
  EXPECT_EQ(RaisedError([&] { quib.PageCanvas().SetResolution(0, 96); })->Param1(), "TQuibCanvas.SetResolution");
}

// ---- Recording decision ---------------------------------------------------------------

TEST_F(CanvasTest, AnEmptyRecordingStackRecordsNothing) {
  quib.CreateRecorder();
  TestContentObject text(quib, 0);
  quib.OpenDocument();  // active, but the canvas has not opened a document
  EXPECT_FALSE(Canvas().IsRecording(nullptr));
  EXPECT_FALSE(Canvas().IsRecording(&text));
  text.SetFontBold(true);
  quib.SetJpegQuality(40);
  EXPECT_EQ(quib.Recorder()->CodeSize(), 0u);
}

TEST_F(CanvasTest, TheCurrentObjectIsNamedOnceBeforeItsRecords) {
  StartRecordedDocument();
  TestContentObject text(quib, 0);
  EXPECT_EQ(Canvas().CurrentObject(), &Canvas());

  // A call for no particular object never names one.
  EXPECT_TRUE(Canvas().IsRecording(nullptr));
  EXPECT_EQ(Appended(), "");

  text.SetFontBold(true);
  text.SetFontItalic(true);
  EXPECT_TRUE(Canvas().IsRecording(nullptr));
  Canvas().SetPenWidth(3);
  EXPECT_EQ(Appended(), Hex("67 00000000 3B 01  3C 01  67 FFFFFFFF 2D 03000000"));
  EXPECT_EQ(Canvas().CurrentObject(), &Canvas());

  // Component settings are recorded through the canvas's decision.
  quib.SetJpegQuality(50);
  EXPECT_EQ(Appended(), Hex("1B 32000000"));

  // An object that goes is no longer current: whatever is recorded next
  // names its object, even the same address used again.
  {
    TestContentObject note(quib, 1);
    note.SetFontItalic(true);
    Canvas().ObjectFreed(note);
    EXPECT_EQ(Canvas().CurrentObject(), nullptr);
  }
  TestContentObject next(quib, 2);
  next.SetFontItalic(true);
  EXPECT_EQ(Appended(), Hex("67 01000000 3C 01  67 02000000 3C 01"));
}

TEST_F(CanvasTest, RecordingStatesNestAndTheTopOneDecides) {
  StartRecordedDocument();
  TQuibCanvas& canvas = Canvas();
  canvas.DisableRecording();
  EXPECT_FALSE(canvas.IsRecording(nullptr));
  canvas.SetPenWidth(4);
  canvas.EnableRecording();
  EXPECT_TRUE(canvas.IsRecording(nullptr));
  canvas.RestoreRecording();
  canvas.RestoreRecording();
  EXPECT_EQ(Appended(), "");
  EXPECT_EQ(canvas.RecordingStates().Depth(), 1u);

  canvas.RestoreRecording();
  EXPECT_FALSE(canvas.IsRecording(nullptr));
  EXPECT_EQ(RaisedError([&] { canvas.RestoreRecording(); })->Param1(), "TQuibCanvas.RestoreRecording");
}

TEST_F(CanvasTest, RecordingScopesPopTheirStateWhenAnErrorPassesThrough) {
  StartRecordedDocument();
  TQuibCanvas& canvas = Canvas();
  EXPECT_THROW(
      {
        const TRecordingScope off(canvas.RecordingStates(), false);
        const TRecordingScope on(canvas.RecordingStates(), true);
        EXPECT_EQ(canvas.RecordingStates().Depth(), 3u);
        throw std::runtime_error("handler failed");
      },
      std::runtime_error);
  EXPECT_EQ(canvas.RecordingStates().Depth(), 1u);
  EXPECT_TRUE(canvas.IsRecording(nullptr));

  // A new document inside the scope replaces the stack: the scope leaves
  // the new state alone.
  {
    const TRecordingScope off(canvas.RecordingStates(), false);
    canvas.OpenDocument();
  }
  EXPECT_EQ(canvas.RecordingStates().Depth(), 1u);
  EXPECT_TRUE(canvas.IsRecording(nullptr));
}

// ---- The per-document reset ----------------------------------------------------------

TEST_F(CanvasTest, ClearPutsEveryPerDocumentValueBack) {
  StartRecordedDocument();
  TQuibCanvas& canvas = Canvas();
  TestContentObject text(quib, 0);
  text.SetFontBold(true);  // the content object becomes current
  canvas.SetFontSize(30);
  canvas.SetParaNumber(7);
  canvas.TakeVisualObjectIndex();
  canvas.ReqLocations().insert(u"Chapter1");
  canvas.SetHasAttachments();
  canvas.SetHasNotes();
  canvas.SetHasLayerGroups();
  canvas.DisableRecording();
  const auto manager = canvas.FindFontManager(canvas.RenderingManager().Font());
  ASSERT_EQ(canvas.FontManagers().Count(), 1);

  canvas.Clear();
  EXPECT_EQ(canvas.FontManagers().Count(), 0);
  EXPECT_EQ(canvas.FontSize(), 10);
  EXPECT_FALSE(canvas.RenderingManager().GetParamAssigned(TStyleParam::stFontSize));
  EXPECT_EQ(canvas.CurrentObject(), &canvas);
  EXPECT_EQ(canvas.VisualObjectCount(), 0);
  EXPECT_TRUE(canvas.ReqLocations().empty());
  EXPECT_EQ(canvas.RecordingStates().Depth(), 1u);
  EXPECT_TRUE(canvas.RecordingStates().Recording());
  EXPECT_FALSE(canvas.HasAttachments());
  EXPECT_FALSE(canvas.HasNotes());
  EXPECT_FALSE(canvas.HasLayerGroups());
  EXPECT_EQ(canvas.ParaNumber(), 1);
  EXPECT_EQ(canvas.SmartHorzAlignment(), TAlignment::taCenter);
  EXPECT_EQ(canvas.SmartVertAlignment(), TVertAlignment::vaCenter);
  EXPECT_EQ(canvas.MetafileRes(), 600);
  EXPECT_EQ(canvas.PenPos(), (TPoint{0, 0}));
  EXPECT_EQ(canvas.Signature(), nullptr);
  // The defaults are not recorded: a replay starts from them by itself.
  EXPECT_EQ(Appended(), Hex("67 00000000 3B 01  67 FFFFFFFF 27 1E000000"));
}

TEST_F(CanvasTest, ClearWhileClosingFreesTheFontManagersAndLeavesTheRest) {
  StartRecordedDocument();
  TestPageCanvas& canvas = quib.PageCanvas();
  canvas.SetFontSize(30);
  canvas.SetParaNumber(7);
  canvas.TakeVisualObjectIndex();
  const std::weak_ptr<TFontManager> manager = canvas.FindFontManager(canvas.RenderingManager().Font());
  canvas.clearOnClose = true;
  quib.EndDocument();
  EXPECT_TRUE(manager.expired());
  EXPECT_EQ(canvas.FontSize(), 30);
  EXPECT_EQ(canvas.ParaNumber(), 7);
  EXPECT_EQ(canvas.VisualObjectCount(), 1);
  EXPECT_EQ(canvas.RecordingStates().Depth(), 1u);
  EXPECT_FALSE(canvas.Closing());
}

// ---- Font managers ----------------------------------------------------------------------

TEST_F(CanvasTest, OneFontManagerPerFontUntilTheNextDocument) {
  quib.BeginDocument();
  TQuibCanvas& canvas = Canvas();
  platform::TFont font;
  font.SetName("Arial");
  font.SetSize(12);
  auto first = canvas.FindFontManager(font);
  font.SetSize(20);  // another size, the same manager
  EXPECT_EQ(canvas.FindFontManager(font), first);
  font.SetStyle({platform::TFontStyle::fsBold});
  auto bold = canvas.FindFontManager(font);
  EXPECT_NE(bold, first);
  EXPECT_EQ(canvas.FontManagers().Count(), 2);
  EXPECT_EQ(first->PdfFontName(), "/F0");

  // While a signature is painted, each manager found joins its font list once.
  TFontManagerRefs signatureFonts;
  canvas.SetPaintingSignature(&signatureFonts);
  EXPECT_TRUE(canvas.PaintingSignature());
  canvas.FindFontManager(font);
  canvas.FindFontManager(font);
  font.SetStyle({});
  canvas.FindFontManager(font);
  EXPECT_EQ(signatureFonts, (TFontManagerRefs{bold, first}));
  quib.EndDocument();
  EXPECT_FALSE(canvas.PaintingSignature());

  // The styles' weak references see the managers go with the next document.
  const std::weak_ptr<TFontManager> held = canvas.GetFontManager();
  signatureFonts.clear();
  first.reset();
  bold.reset();
  ASSERT_FALSE(held.expired());
  quib.BeginDocument();
  EXPECT_TRUE(held.expired());
  EXPECT_EQ(canvas.FontManagers().Count(), 0);
}

TEST_F(CanvasTest, SymbolicFontsReachTheFontManagers) {
  quib.BeginDocument();
  Canvas().SymbolicFonts().insert(u"Liberation Serif");
  platform::TFont font;
  font.SetName("liberation serif");
  EXPECT_TRUE(Canvas().FindFontManager(font)->Symbolic());
}

}  // namespace
}  // namespace quib::testing
