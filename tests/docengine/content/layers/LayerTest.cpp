// Layers on pages of real PDF documents made by the concrete component:
// drawing collected while a layer is active and placed with an opacity, a
// drop shadow, another layer as mask and layer groups; the refusals of a
// layer's settings; their records and replays. Files are checked with
// qpdf, drawn by pdftoppm, pdftocairo and mutool draw, and read back with
// pdftotext.

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "docengine/content/canvas/ContentClasses.h"
#include "docengine/content/images/Image.h"
#include "docengine/content/layers/Layer.h"
#include "docengine/core/environment/QuibEnvironment.h"
#include "docengine/core/objects/QuibGraphics.h"
#include "docengine/core/recording/QuibDocument.h"
#include "docengine/core/recording/RecordDump.h"
#include "docengine/core/resources/LayerGroups.h"
#include "docengine/core/resources/LayerResource.h"
#include "docengine/core/text/AnsiText.h"
#include "platform/images/Bitmap.h"
#include "tests/docengine/support/PdfCairoRender.h"
#include "tests/docengine/support/PdfRenderSupport.h"
#include "tests/docengine/support/RecorderTestSupport.h"
#include "tests/docengine/support/TovrelTestSupport.h"

namespace quib::testing {
namespace {

using TStatus = TQuibVisualObjectStatus;

constexpr platform::TColor Red = 0x0000FF;
constexpr platform::TColor Blue = 0xFF0000;
constexpr platform::TColor White = 0xFFFFFF;

// The message a call raised; number 0 for none.
struct TRaised {
  int Number = 0;
  std::string Param;
};
TRaised RaisedBy(const std::function<void()>& aCall) {
  try {
    aCall();
  } catch (const EQuibError& error) {
    return {error.ErrorNo(), error.Param1()};
  }
  return {};
}

// Red, green and blue at a point of a colour page.
struct TRgb {
  int R;
  int G;
  int B;
};
TRgb RgbAt(const TRenderedPage& aPage, int aX, int aY) {
  return {aPage.At(aX, aY, 0), aPage.At(aX, aY, 1), aPage.At(aX, aY, 2)};
}
::testing::AssertionResult Near(TRgb aActual, TRgb aExpected, int aTolerance = 4) {
  if (std::abs(aActual.R - aExpected.R) <= aTolerance && std::abs(aActual.G - aExpected.G) <= aTolerance &&
      std::abs(aActual.B - aExpected.B) <= aTolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "(" << aActual.R << "," << aActual.G << "," << aActual.B << ") instead of ("
                                       << aExpected.R << "," << aExpected.G << "," << aExpected.B << ")";
}

class LayerTest : public TovrelTest {
 protected:
  LayerTest() {
    RegisterContentClasses();
    savedLibraryPath_ = QuibEnvironment().LibraryPath;
    QuibEnvironment().LibraryPath = QUIB_TEST_INSTALLED_DIR;
    tovrel.SetPDFVersion(TPDFVersion::vsPDF15);
  }
  ~LayerTest() override { QuibEnvironment().LibraryPath = savedLibraryPath_; }

  TQuibCanvas& Canvas() { return tovrel.Canvas(); }
  void FillRect(const TRect& aRect, platform::TColor aColor) {
    Canvas().SetBrushStyle(TBrushStyle::bsSolid);
    Canvas().SetBrushColor(aColor);
    Canvas().FillRect(aRect);
  }
  // The page drawn in colour at 72 pixels per inch, a pixel a point.
  TRenderedPage Drawn(TRenderer aRenderer, const std::string& aName) {
    TRenderedPage page = RenderPage(aRenderer, File(aName), 72, true);
    EXPECT_GT(page.Width, 0) << RendererName(aRenderer) << page.Messages;
    EXPECT_TRUE(page.Messages.empty()) << RendererName(aRenderer) << page.Messages;
    return page;
  }
  // The page as poppler's own rasteriser, its cairo backend and mupdf draw
  // it, each with its name.
  std::vector<std::pair<std::string, TRenderedPage>> DrawnByEveryReader(const std::string& aName) {
    std::vector<std::pair<std::string, TRenderedPage>> pages;
    for (const TRenderer renderer : {TRenderer::Poppler, TRenderer::MuPdf}) {
      pages.emplace_back(RendererName(renderer), Drawn(renderer, aName));
    }
    pages.emplace_back("pdftocairo", RenderPageWithCairo(File(aName), 72));
    return pages;
  }
  std::string Json(const std::string& aName) { return RunTool("qpdf --json " + Quoted(File(aName))).Output; }
  // The recording replayed into another file draws the same page.
  void ExpectReplayDrawsTheSame() {
    tovrel.SetFileName(File("again.pdf").string());
    tovrel.Replay(TOutputChannel::chPDF);
    for (const TRenderer renderer : {TRenderer::Poppler, TRenderer::MuPdf}) {
      EXPECT_EQ(Drawn(renderer, "out.pdf").Pixels, Drawn(renderer, "again.pdf").Pixels) << RendererName(renderer);
    }
  }
  std::string Dump() const {
    const auto code = tovrel.Recorder()->Code();
    return DumpRecordedCode(std::vector<std::byte>(code.begin(), code.end()), CurrentFormatVersion);
  }

 private:
  std::string savedLibraryPath_;
};

TEST_F(LayerTest, ARedRectangleAtHalfOpacityIsPinkAndItsTextStaysText) {
  tovrel.BeginDoc();
  TQuibLayer& layer = Canvas().CreateLayer();
  // A new layer: fully opaque, no mask, shadow or groups, the active one,
  // the text at the page's top margin.
  EXPECT_EQ(layer.Opacity(), 100);
  EXPECT_EQ(layer.Mask(), nullptr);
  EXPECT_EQ(layer.ShadowLayer(), nullptr);
  EXPECT_TRUE(layer.LayerResource().Groups().empty());
  EXPECT_FALSE(layer.HasAlphaChannel());
  EXPECT_EQ(Canvas().ActiveLayer(), &layer);
  EXPECT_FALSE(Canvas().ParaStarted());
  FillRect({100, 100, 300, 200}, Red);
  Canvas().TextOut(100, 300, u"Inside the layer");
  layer.SetOpacity(50);
  EXPECT_TRUE(layer.HasAlphaChannel());
  EXPECT_EQ(layer.Put(), TStatus::stOk);
  EXPECT_EQ(Canvas().ActiveLayer(), nullptr);
  // Drawn on the page again, beside the layer.
  FillRect({400, 100, 500, 200}, Red);
  tovrel.EndDoc();

  CheckPdf(File("out.pdf"));
  for (const TRenderer renderer : {TRenderer::Poppler, TRenderer::MuPdf}) {
    SCOPED_TRACE(RendererName(renderer));
    const TRenderedPage page = Drawn(renderer, "out.pdf");
    EXPECT_TRUE(Near(RgbAt(page, 200, 150), {255, 128, 128}));
    EXPECT_TRUE(Near(RgbAt(page, 450, 150), {255, 0, 0}));
    EXPECT_TRUE(Near(RgbAt(page, 350, 150), {255, 255, 255}));
  }
  EXPECT_NE(PdfText(File("out.pdf")).find("Inside the layer"), std::string::npos);
  const std::string json = Json("out.pdf");
  EXPECT_NE(json.find("\"/Subtype\": \"/Form\""), std::string::npos);
  EXPECT_NE(json.find("\"/S\": \"/Transparency\""), std::string::npos);
  EXPECT_NE(json.find("\"/ca\": 0.5"), std::string::npos) << json;
}

TEST_F(LayerTest, SettingsAreRefusedAsTheyShouldAndChangeNothing) {
  tovrel.CreateRecorder();
  tovrel.BeginDoc();
  TQuibLayer& other = Canvas().CreateLayer();
  other.Complete();
  TQuibLayer& layer = Canvas().CreateLayer();
  struct TCase {
    const char* Name;
    std::function<void()> Call;
    int Number;
    std::string Param;
  };
  const std::vector<TCase> cases = {
      {"opacity above 100", [&] { layer.SetOpacity(101); }, 42, "Opacity"},
      {"opacity below 0", [&] { layer.SetOpacity(-1); }, 42, "Opacity"},
      {"darkness above 100", [&] { layer.DropShadow(5, 5, 101); }, 42, "Opacity"},
      {"the layer as its own mask", [&] { layer.SetMask(&layer); }, 46, ""},
      {"a group nobody defined", [&] { layer.RegisterInGroup(u"Nowhere"); }, 57, "Nowhere"},
      {"a link", [&] { layer.SetLink(u"http://example.org"); }, 54, "\r\nLayer"},
      {"a source", [&] { layer.Assign(TQuibVariant::UString(u"text")); }, 70, "\r\nLayer"},
      {"a clone", [&] { layer.CreateClone({}); }, 43, "TQuibLayer.CreateClone"},
      {"a completed layer's opacity", [&] { other.SetOpacity(50); }, 56, "\r\nLayer"},
      {"a completed layer's opacity as it is", [&] { other.SetOpacity(100); }, 56, "\r\nLayer"},
      {"a completed layer's mask", [&] { other.SetMask(&layer); }, 56, "\r\nLayer"},
      {"a completed layer's shadow", [&] { other.DropShadow(1, 1, 50); }, 56, "\r\nLayer"},
      {"a completed layer's groups", [&] { other.RegisterInGroup(u"Print only"); }, 56, "\r\nLayer"},
      {"a put into a rectangle", [&] { layer.Put(TRect{0, 0, 100, 100}); }, 72, "\r\nLayer"},
      {"a put of another layer while this one is active", [&] { other.Put(); }, 25, "TQuibLayer.Put"},
      {"a layer inside a layer", [&] { Canvas().CreateLayer(); }, 25, "Layer"},
  };
  const std::size_t recorded = tovrel.Recorder()->CodeSize();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TRaised raised = RaisedBy(c.Call);
    EXPECT_EQ(raised.Number, c.Number);
    EXPECT_EQ(raised.Param, c.Param);
  }
  EXPECT_EQ(tovrel.Recorder()->CodeSize(), recorded);
  EXPECT_EQ(layer.Opacity(), 100);
  EXPECT_EQ(layer.Mask(), nullptr);
  EXPECT_EQ(layer.ShadowLayer(), nullptr);
  EXPECT_TRUE(layer.LayerResource().Groups().empty());
  EXPECT_FALSE(layer.HasAlphaChannel());
  EXPECT_EQ(Canvas().ActiveLayer(), &layer);
  layer.Complete();
  tovrel.EndDoc();
}

TEST_F(LayerTest, VersionsAndPdfAGateTheFeaturesThatNeedThem) {
  // Opacity 100 blends nothing and needs no PDF 1.4; groups need PDF 1.5.
  tovrel.SetPDFVersion(TPDFVersion::vsPDF14);
  tovrel.BeginDoc();
  TQuibLayer& layer = Canvas().CreateLayer();
  layer.SetOpacity(50);
  layer.SetOpacity(100);
  EXPECT_EQ(layer.Opacity(), 100);
  const TRaised groups = RaisedBy([&] { layer.RegisterInGroup(u"Print only"); });
  EXPECT_EQ(groups.Number, 51);
  EXPECT_EQ(groups.Param, "RegisterInGroup");
  layer.Complete();
  tovrel.EndDoc();

  tovrel.SetPDFVersion(TPDFVersion::vsPDF13);
  tovrel.BeginDoc();
  EXPECT_EQ(RaisedBy([&] { Canvas().CreateLayer(); }).Number, 51);
  EXPECT_EQ(Canvas().ActiveLayer(), nullptr);
  tovrel.EndDoc();

  tovrel.SetPDFVersion(TPDFVersion::vsPDF14);
  tovrel.SetPDF_A(true);
  tovrel.BeginDoc();
  EXPECT_EQ(RaisedBy([&] { Canvas().CreateLayer(); }).Number, 52);
  tovrel.EndDoc();
}

TEST_F(LayerTest, AShadowFallsBelowAndRightOfItsLayerAndItsDrawingReplaysTheSame) {
  tovrel.CreateRecorder();
  tovrel.BeginDoc();
  // On the page before the layer: a red square the shadow partly covers.
  FillRect({190, 190, 260, 260}, Red);
  TQuibLayer& layer = Canvas().CreateLayer();
  FillRect({100, 100, 200, 200}, Blue);
  layer.DropShadow(0, 0, 50);
  // An offset of 0 takes 2 mm.
  const std::int32_t twoMillimetres = tovrel.TenthToUnit(20);
  EXPECT_EQ(layer.LayerResource().ShadowOffset(), (TPoint{twoMillimetres, twoMillimetres}));
  TQuibLayer* shadow = layer.ShadowLayer();
  ASSERT_NE(shadow, nullptr);
  EXPECT_EQ(shadow->Opacity(), 50);
  EXPECT_EQ(shadow->Parent(), &layer);
  EXPECT_EQ(Canvas().ActiveLayer(), &layer);
  // A second call changes the shadow it made.
  layer.DropShadow(20, 30, 60);
  EXPECT_EQ(layer.ShadowLayer(), shadow);
  EXPECT_EQ(shadow->Opacity(), 60);
  EXPECT_EQ(layer.LayerResource().ShadowOffset(), (TPoint{20, 30}));
  EXPECT_TRUE(layer.HasAlphaChannel());
  layer.SetOpacity(100);
  EXPECT_EQ(layer.Put(), TStatus::stOk);
  tovrel.EndDoc();

  CheckPdf(File("out.pdf"));
  const std::string dump = Dump();
  EXPECT_NE(dump.find("DropShadow 0 0 50"), std::string::npos) << dump;
  EXPECT_NE(dump.find("DropShadow 20 30 60"), std::string::npos) << dump;
  // The shadow's opacity is the shadow's own business, never recorded;
  // the layer's own is, even as it was.
  const std::regex opacity("Opacity [0-9]+");
  EXPECT_EQ(std::distance(std::sregex_iterator(dump.begin(), dump.end(), opacity), std::sregex_iterator()), 1)
      << dump;
  EXPECT_NE(dump.find("Opacity 100"), std::string::npos) << dump;
  // Poppler's own rasteriser, its cairo backend and mupdf draw it alike.
  for (const auto& [name, page] : DrawnByEveryReader("out.pdf")) {
    SCOPED_TRACE(name);
    ASSERT_GT(page.Width, 0) << page.Messages;
    EXPECT_TRUE(Near(RgbAt(page, 150, 150), {0, 0, 255}));
    EXPECT_TRUE(Near(RgbAt(page, 110, 120), {0, 0, 255}));
    // Where only the shadow lies: black at 60 % over white, and over the
    // red square drawn before.
    EXPECT_TRUE(Near(RgbAt(page, 130, 215), {102, 102, 102}, 6));
    EXPECT_TRUE(Near(RgbAt(page, 210, 220), {102, 0, 0}, 6));
    // What the shadow does not cover keeps its colours.
    EXPECT_TRUE(Near(RgbAt(page, 240, 245), {255, 0, 0}));
    EXPECT_TRUE(Near(RgbAt(page, 300, 300), {255, 255, 255}));
  }

  ExpectReplayDrawsTheSame();
}

// The shadow belongs to its layer: shown and hidden with the layer's
// groups, as the readers' optional content has it at start.
TEST_F(LayerTest, HidingTheLayersGroupHidesItsShadowToo) {
  for (const bool shown : {true, false}) {
    SCOPED_TRACE(shown ? "group shown" : "group hidden");
    tovrel.BeginDoc();
    Canvas().DefineLayerGroup(u"Walls", u"", shown);
    TQuibLayer& layer = Canvas().CreateLayer();
    FillRect({100, 100, 200, 200}, Blue);
    layer.DropShadow(20, 20, 50);
    layer.RegisterInGroup(u"Walls");
    layer.Put();
    tovrel.EndDoc();

    CheckPdf(File("out.pdf"));
    for (const auto& [name, page] : DrawnByEveryReader("out.pdf")) {
      SCOPED_TRACE(name);
      ASSERT_GT(page.Width, 0) << page.Messages;
      const TRgb white{255, 255, 255};
      EXPECT_TRUE(Near(RgbAt(page, 150, 150), shown ? TRgb{0, 0, 255} : white));
      EXPECT_TRUE(Near(RgbAt(page, 210, 210), shown ? TRgb{128, 128, 128} : white, 6));
    }
  }
}

TEST_F(LayerTest, AnOpacityIsRecordedEvenUnchangedAndAMaskReplaysAsTheLayerItNames) {
  tovrel.CreateRecorder();
  tovrel.BeginDoc();
  // The mask: white over the left half of the red square, black elsewhere.
  TQuibLayer& mask = Canvas().CreateLayer();
  FillRect({100, 100, 150, 200}, White);
  mask.Complete();
  TQuibLayer& layer = Canvas().CreateLayer();
  FillRect({100, 100, 200, 200}, Red);
  layer.SetOpacity(80);
  layer.SetOpacity(80);
  // Under a mask this mupdf applies the opacity twice; the page is
  // judged at full opacity.
  layer.SetOpacity(100);
  layer.SetMask(&mask);
  EXPECT_EQ(layer.Mask(), &mask);
  layer.Put();
  tovrel.EndDoc();

  const std::string dump = Dump();
  const std::regex opacity("Opacity 80");
  EXPECT_EQ(std::distance(std::sregex_iterator(dump.begin(), dump.end(), opacity), std::sregex_iterator()), 2)
      << dump;
  EXPECT_NE(dump.find("Opacity 100"), std::string::npos) << dump;
  EXPECT_NE(dump.find("Complete"), std::string::npos) << dump;
  CheckPdf(File("out.pdf"));
  for (const TRenderer renderer : {TRenderer::Poppler, TRenderer::MuPdf}) {
    SCOPED_TRACE(RendererName(renderer));
    const TRenderedPage page = Drawn(renderer, "out.pdf");
    // The half under the mask's white shows, the other not; the mask
    // itself is never drawn.
    EXPECT_TRUE(Near(RgbAt(page, 125, 150), {255, 0, 0}));
    EXPECT_TRUE(Near(RgbAt(page, 175, 150), {255, 255, 255}));
  }
  ExpectReplayDrawsTheSame();
}

TEST_F(LayerTest, GroupsGiveTheFileItsOptionalContentAndPrintOnlyHidesOnScreen) {
  tovrel.CreateRecorder();
  tovrel.BeginDoc();
  Canvas().DefineLayerTopic(u"Views", true);
  Canvas().DefineLayerGroup(u"Walls", u"Views", true);
  Canvas().DefineLayerGroup(u"Ceilings", u"Views", true);
  TQuibLayer& both = Canvas().CreateLayer();
  FillRect({100, 100, 200, 200}, Red);
  both.RegisterInGroup(u"Walls");
  both.RegisterInGroup(u"walls");
  both.RegisterInGroup(u"");
  both.RegisterInGroup(u"Ceilings");
  EXPECT_TRUE(both.BelongsToGroup(u"CEILINGS"));
  EXPECT_EQ(both.LayerResource().Groups().size(), 2U);
  both.Put();
  TQuibLayer& printed = Canvas().CreateLayer();
  FillRect({300, 100, 400, 200}, Blue);
  printed.RegisterInGroup(u"PRINT ONLY");
  printed.Put();
  tovrel.EndDoc();

  // Only the group shown last of an exclusive topic shows at start.
  EXPECT_FALSE(Canvas().FindLayerGroup(u"Walls").ShowAtStart());
  EXPECT_TRUE(Canvas().FindLayerGroup(u"Ceilings").ShowAtStart());
  const std::string dump = Dump();
  EXPECT_NE(dump.find("RegisterInGroup \"\""), std::string::npos) << dump;
  CheckPdf(File("out.pdf"));
  const std::string json = Json("out.pdf");
  EXPECT_NE(json.find("\"/OCProperties\""), std::string::npos);
  EXPECT_NE(json.find("\"/Type\": \"/OCMD\""), std::string::npos) << json;
  EXPECT_NE(json.find("\"/P\": \"/AllOn\""), std::string::npos);
  EXPECT_NE(json.find("\"/PrintState\": \"/ON\""), std::string::npos);
  EXPECT_NE(json.find("\"/ViewState\": \"/OFF\""), std::string::npos);
  EXPECT_NE(json.find("\"/RBGroups\""), std::string::npos);
  const std::string file = TestFolder::ReadBytes(File("out.pdf"));
  EXPECT_NE(file.find("/OC<</Type/OCMD/P/AllOn/OCGs["), std::string::npos);
  // The print-only layer never shows on screen.
  for (const TRenderer renderer : {TRenderer::Poppler, TRenderer::MuPdf}) {
    SCOPED_TRACE(RendererName(renderer));
    const TRenderedPage page = Drawn(renderer, "out.pdf");
    EXPECT_TRUE(Near(RgbAt(page, 350, 150), {255, 255, 255}));
  }
  // The layer of two groups shows only while both are on, and Walls is
  // off at start. This mupdf reads membership dictionaries the other way
  // round (all on for a group that is off), so poppler alone judges it.
  EXPECT_TRUE(Near(RgbAt(Drawn(TRenderer::Poppler, "out.pdf"), 150, 150), {255, 255, 255}));
}

TEST_F(LayerTest, AMaskLaidOverAnImageMakesItTransparentWhereTheMaskIsDark) {
  // The image: red, 40 x 20 pixels; the mask: white on its left half,
  // black on its right.
  platform::TBitmap red(40, 20, platform::TPixelFormat::pf24bit);
  platform::TBitmap half(40, 20, platform::TPixelFormat::pf24bit);
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 40; ++x) {
      red.SetPixel(x, y, Red);
      half.SetPixel(x, y, x < 20 ? White : 0x000000);
    }
  }
  const auto save = [&](const std::string& aName, const platform::TBitmap& aBitmap) {
    const std::vector<std::uint8_t> bmp = aBitmap.ToBmp();
    TestFolder::WriteBytes(File(aName), std::string(bmp.begin(), bmp.end()));
    return TQuibVariant::UString(Utf8ToUnicode(File(aName).string()));
  };
  const TQuibVariant image = save("red.bmp", red);
  const TQuibVariant maskFile = save("half.bmp", half);

  tovrel.BeginDoc();
  TQuibImage& masked = Canvas().CreateImage();
  masked.Assign(image);
  masked.ApplyMask(maskFile, 0, 0, TImageMaskMode::mkLuminosity, 100);
  masked.CheckAndLoad();
  const std::unique_ptr<TBitmap> pixels = masked.GetBitmap();
  EXPECT_EQ(pixels->Bitmap().Alpha(5, 5), 255);
  EXPECT_EQ(pixels->Bitmap().Alpha(35, 5), 0);
  // Stretched over the right half, inverted, at half the opacity.
  TQuibImage& inverted = Canvas().CreateImage();
  inverted.Assign(image);
  inverted.ApplyMask(maskFile, 20, 0, 40, 20, TImageMaskMode::mkInvertedLuminosity, 50);
  inverted.CheckAndLoad();
  const std::unique_ptr<TBitmap> second = inverted.GetBitmap();
  EXPECT_EQ(second->Bitmap().Alpha(5, 5), 128);
  EXPECT_EQ(second->Bitmap().Alpha(25, 5), 0);
  EXPECT_EQ(second->Bitmap().Alpha(35, 5), 128);

  TQuibLayer& layer = Canvas().CreateLayer();
  EXPECT_EQ(masked.Put(TRect{100, 100, 300, 200}), TStatus::stOk);
  // The layer knows it holds a transparent image.
  EXPECT_TRUE(layer.HasAlphaChannel());
  layer.Put();
  tovrel.EndDoc();

  CheckPdf(File("out.pdf"));
  for (const TRenderer renderer : {TRenderer::Poppler, TRenderer::MuPdf}) {
    SCOPED_TRACE(RendererName(renderer));
    const TRenderedPage page = Drawn(renderer, "out.pdf");
    EXPECT_TRUE(Near(RgbAt(page, 150, 150), {255, 0, 0}));
    EXPECT_TRUE(Near(RgbAt(page, 250, 150), {255, 255, 255}));
  }
}

}  // namespace
}  // namespace quib::testing
