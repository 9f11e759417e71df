// Images, layers, interactive objects and signature appearances on the PDF
// canvas, through small resources that stand for the real ones: where the
// drawing goes, how each is placed, and the graphic states and functions
// layers need.

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "docengine/core/document/InteractiveObjectOutput.h"
#include "docengine/core/resources/QuibResourceList.h"
#include "docengine/pdf/PdfXObject.h"
#include "docengine/pdf/PdfGraphicStates.h"
#include "tests/docengine/support/PdfContentTestSupport.h"
#include "tests/docengine/support/PdfRenderSupport.h"

namespace quib::testing {
namespace {

// The tests here call the canvas's painting hooks directly with small resource doubles, then
// compare the operators that reach the page and the objects in the finished file. A typical run
// opens a document, makes a resource and marks it in use, paints it, reads the new lines with
// Drawn, and then closes, saves and validates the file. Object numbers are read after the resource
// has been written, because SaveToPdf sets them. Layers, signatures and graphics are mere
// addresses of tokens, which the canvas may compare but nothing may dereference. The resources
// cast their canvas to the PDF one unchecked, so they work with no other canvas.
TPdfCanvas& PdfOf(const TQuibResource& resource) { return static_cast<TPdfCanvas&>(resource.Canvas()); }

// A raster image of 2 by 1 pixels.
class TestImage final : public TQuibResource, public TPdfImageXObject {
 public:
  explicit TestImage(TQuib& aQuib) : TQuibResource(aQuib) {}
  // The canvas adds a number to this root to name the resource in content streams, so the first
  // image becomes /Pic1.
  std::u16string_view ResIDRoot() const override { return u"Pic"; }
  // Counts the calls instead of encoding, so a test can see how often painting asks for the data.
  void EncodePdfData() override { ++encodings; }
  void SaveToPdf() override {
    TQuibResource::SaveToPdf();
    TPdfCanvas& pdf = PdfOf(*this);
    const std::int32_t objNo = pdf.BeginObject();
    pdf.EmitLine("/Type/XObject/Subtype/Image/Width 2/Height 1/ColorSpace/DeviceRGB/BitsPerComponent 8");
    TQuibMemoryStream pixels;
    // Two RGB pixels of three bytes each, FF 00 00 and 00 00 FF: red, then blue. The length must
    // match Width 2, Height 1 and 8 bits in the dictionary.
    const std::array<std::byte, 6> data{std::byte{255}, {}, {}, {}, {}, std::byte{255}};
    pixels.Write(data);
    pdf.WriteStreamObject(pixels, objNo, false);
    SetPdfObjNo(objNo);
  }
  int encodings = 0;
};

// A page-sized transparency group.
class TestLayer final : public TQuibResource, public TPdfLayerXObject {
 public:
  TestLayer(TQuib& aQuib, const TQuibLayer* aLayer) : TQuibResource(aQuib), layer(aLayer) {}
  std::u16string_view ResIDRoot() const override { return u"Layer"; }
  const TQuibLayer* Layer() const override { return layer; }
  TQuibMemoryStream& PdfCode() override { return code; }
  TRect ClientRect() const override { return clientRect; }
  int Opacity() const override { return opacity; }
  TPdfLayerXObject* Shadow() const override { return shadow; }
  const TQuibResource* Mask() const override { return mask; }
  const TQuibResource* Master() const override { return master; }
  void SaveToPdf() override {
    TQuibResource::SaveToPdf();
    TPdfCanvas& pdf = PdfOf(*this);
    // The group is an object of its own and is closed before the form begins, so that the form can
    // refer to it by number.
    const std::int32_t group = pdf.BeginObject();
    pdf.EmitLine("/Type/Group");
    pdf.EmitLine("/S/Transparency");
    pdf.EmitLine("/CS/DeviceRGB");
    pdf.EndDictObject();
    const std::int32_t objNo = pdf.BeginObject();
    pdf.EmitLine("/Type/XObject");
    pdf.EmitLine("/Subtype/Form");
    pdf.EmitLine("/BBox[0 0 600 800]");
    pdf.EmitLine("/Group " + ObjRef(group));
    // The form's content is whatever was drawn into code up to now, so the layer must be saved
    // after its drawing is complete.
    pdf.WriteStreamObject(code, objNo, false);
    SetPdfObjNo(objNo);
  }

  // Serves as the key by which the canvas finds this resource. It points at a token, not at a real
  // layer.
  const TQuibLayer* layer;
  TQuibMemoryStream code;
  TRect clientRect;
  int opacity = 100;
  // Shadow, mask and master are borrowed pointers to other resources. Null means the layer has
  // none.
  TPdfLayerXObject* shadow = nullptr;
  const TQuibResource* mask = nullptr;
  const TQuibResource* master = nullptr;
};

// Layers and signatures are only told apart by their addresses here.
struct Token {
  // Gives the token a plain member; what counts is that two living tokens never share an address.
  int unused = 0;
};
// The result is good for comparing only. The token must outlive every use of the pointer by the
// canvas.
const TQuibLayer* AsLayer(const Token& token) { return reinterpret_cast<const TQuibLayer*>(&token); }

// The PDF canvas with its painting hooks open to the tests, which stand in
// for the content objects that paint through them.
class PaintablePdfCanvas final : public TPdfCanvas {
 public:
  using TPdfCanvas::TPdfCanvas;
  using TPdfCanvas::DoPaintGraphic;
  using TPdfCanvas::DoPaintInteractiveObject;
  using TPdfCanvas::DoPaintLayer;
};

class PdfPlacedObjectTest : public PdfContentTest {
 protected:
  // Replaces the fixture's canvas before any document is opened. The unchecked cast in Paintable
  // depends on this.
  PdfPlacedObjectTest() { quib.SetCanvas(std::make_unique<PaintablePdfCanvas>(quib)); }
  PaintablePdfCanvas& Paintable() { return static_cast<PaintablePdfCanvas&>(Pdf()); }
  // Layers are numbered in the order they are made, so the first call gives /Layer1 and the second
  // /Layer2. The expected operators in the tests depend on that order.
  TestLayer& MakeLayer(const Token& token) {
    TestLayer& layer = quib.Resources().Make<TestLayer>(quib, AsLayer(token));
    layer.SetInUse(true);
    return layer;
  }
  // Hands over the layer's address, not the resource, so the canvas has to look up the matching
  // TestLayer itself, as it does in real painting.
  void Place(const TestLayer& layer) { Paintable().DoPaintLayer(*const_cast<TQuibLayer*>(layer.layer)); }
  // Fills the reference parameter of DoPaintGraphic with a token's address. It holds only as long
  // as painting an image reads nothing from the graphic.
  TGraphic& NoGraphic() { return *reinterpret_cast<TGraphic*>(&graphicToken_); }

 private:
  Token graphicToken_;
};

TEST_F(PdfPlacedObjectTest, AnImageIsScaledIntoItsRectangleLessOneUnitInAStateOfItsOwn) {
  Open();
  TestImage& image = quib.Resources().Make<TestImage>(quib);
  image.SetInUse(true);
  // The rectangle is 100 wide and 50 high, so the scale is 99 by 49. Its bottom edge at 250 from
  // the top becomes 800 - 250 = 550 from the bottom of the page.
  Paintable().DoPaintGraphic(&image, NoGraphic(), TRect{100, 200, 200, 250});
  EXPECT_EQ(Drawn(), (std::vector<std::string>{"q", "99 0 0 49 100 550 cm", "/Pic1 Do", "Q"}));
  EXPECT_EQ(Pdf().GraphicStateCount(), 0);
  Paintable().DoPaintGraphic(&image, NoGraphic(), TRect{10, 20, 20, 30});
  // The data is asked for at every painting, two here, while the page's resource dictionary below
  // still lists the image once.
  EXPECT_EQ(image.encodings, 2);
  const std::string file = Close();
  EXPECT_NE(file.find("/XObject <<\n/Pic1 " + std::to_string(image.PdfObjNo()) + " 0 R\n >>"), std::string::npos);
  ExpectValidPdf(Save(file));
}

TEST_F(PdfPlacedObjectTest, AGraphicThatIsNoImageAbandonsTheDocument) {
  quib.BeginDoc();
  // A plain resource does not implement TPdfImageXObject, so the canvas has nothing it could
  // place.
  TQuibResource& other = quib.Resources().Make<TQuibResource>(quib);
  const auto error = RaisedError([&] { Paintable().DoPaintGraphic(&other, NoGraphic(), TRect{0, 0, 10, 10}); });
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->ErrorNo(), 0);
  EXPECT_EQ(error->Param1(), "TPdfCanvas.DoPaintGraphic");
  // The error has already ended the document, so the test needs no Abort.
  EXPECT_FALSE(quib.Active());
}

TEST_F(PdfPlacedObjectTest, DrawingGoesIntoTheActiveLayerWhichIsPlacedWhereItWasPut) {
  Open();
  const Token token;
  TestLayer& layer = MakeLayer(token);
  Pdf().SetActiveLayer(const_cast<TQuibLayer*>(AsLayer(token)));
  // Top 10 and bottom 40 on a page 800 high give the lower edge 800 - 40 = 760, with width 50 and
  // height 30: "10 760 50 30 re".
  Pdf().Rectangle(10, 10, 60, 40);
  EXPECT_EQ(&Pdf().CurrentPdfCode(), &layer.code);
  Pdf().SetActiveLayer(nullptr);
  EXPECT_NE(&Pdf().CurrentPdfCode(), &layer.code);
  // Position is the number of bytes written so far and bounds the text, as the memory itself
  // carries no terminator.
  const std::string layerCode(reinterpret_cast<const char*>(layer.code.Memory().data()), layer.code.Position());
  EXPECT_NE(layerCode.find("10 760 50 30 re S"), std::string::npos) << layerCode;
  EXPECT_TRUE(Drawn().empty());

  Place(layer);
  // With the rectangle untouched no cm is written. Drawn returns what was added since its last
  // call, so the next check sees the second placing alone.
  EXPECT_EQ(Drawn(), (std::vector<std::string>{"q", "/Gs gs", "/Layer1 Do", "Q"}));
  // Left 30 and top 40 become a shift of 30 and -40, because PDF's y axis points up. The
  // rectangle's size does not scale the form.
  layer.clientRect = TRect{30, 40, 600, 800};
  Place(layer);
  EXPECT_EQ(Drawn(), (std::vector<std::string>{"q", "/Gs gs", "1 0 0 1 30 -40 cm", "/Layer1 Do", "Q"}));
  // One graphic state for both.
  ASSERT_EQ(Pdf().GraphicStateDics().Count(), 1u);
  const std::string file = Close();
  // At the default opacity of 100 the dictionary has no /ca or /CA, just the blend mode.
  EXPECT_EQ(Lines(ObjectText(file, Pdf().GraphicStateDics().Entries()[0].Object->ObjNo())),
            (std::vector<std::string>{std::to_string(Pdf().GraphicStateDics().Entries()[0].Object->ObjNo()) + " 0 obj",
                                      "<<", "/Type/ExtGState", "/BM/Normal", ">>", "endobj"}));
  EXPECT_NE(file.find("/ExtGState <<\n/Gs "), std::string::npos);
  ExpectValidPdf(Save(file));
}

TEST_F(PdfPlacedObjectTest, LayersWithEqualOpacityAndMaskShareTheirGraphicState) {
  Open();
  const Token maskToken, firstToken, secondToken;
  // Made first, the mask is /Layer1, which is the name that appears in the graphic state's name.
  // It is never painted by itself.
  TestLayer& mask = MakeLayer(maskToken);
  TestLayer& first = MakeLayer(firstToken);
  TestLayer& second = MakeLayer(secondToken);
  for (TestLayer* layer : {&first, &second}) {
    layer->opacity = 50;
    layer->mask = &mask;
  }
  Place(first);
  Place(second);
  // Dropping the mask changes the state's name to Gs:Op50, so a second dictionary is needed
  // although the opacity is the same.
  first.mask = nullptr;
  Place(first);
  EXPECT_EQ(Drawn(),
            (std::vector<std::string>{"q", "/Gs:Op50:Mask_Layer1 gs", "/Layer2 Do", "Q", "q", "/Gs:Op50:Mask_Layer1 gs",
                                      "/Layer3 Do", "Q", "q", "/Gs:Op50 gs", "/Layer2 Do", "Q"}));
  ASSERT_EQ(Pdf().GraphicStateDics().Count(), 2u);
  const std::string file = Close();
  // Entry 0 is the masked state, created by the first placing; the one without a mask came later.
  const std::int32_t masked = Pdf().GraphicStateDics().Entries()[0].Object->ObjNo();
  const std::string dictionary = ObjectText(file, masked);
  for (const std::string_view entry : {"/ca 0.5\n", "/CA 0.5\n", "/BM/Normal\n"}) {
    EXPECT_NE(dictionary.find(entry), std::string::npos) << entry;
  }
  // The soft mask is followed from the graphic state to its own object, which must name the mask
  // layer's form as its group.
  const std::string softMask = ObjectText(file, ReferenceAfter(dictionary, "/SMask "));
  EXPECT_NE(softMask.find("/Type/Mask\n/S/Luminosity\n/G " + std::to_string(mask.PdfObjNo()) + " 0 R\n"),
            std::string::npos);
  ExpectValidPdf(Save(file));
}

TEST_F(PdfPlacedObjectTest, AShadowGetsTheLayersDrawingAndIsPlacedFirstInTheStateItsFormSets) {
  Open();
  const Token layerToken, shadowToken;
  TestLayer& layer = MakeLayer(layerToken);
  TestLayer& shadow = MakeLayer(shadowToken);
  // The two are linked both ways: the layer knows its shadow, and the shadow its master.
  layer.shadow = &shadow;
  shadow.master = &layer;
  shadow.opacity = 40;
  shadow.clientRect = TRect{5, 5, 605, 805};
  // Written to the layer alone; Place has to carry it over to the shadow's stream.
  layer.code.WriteLine("0 0 10 10 re f");
  Place(layer);
  // No graphic state of the page's for the shadow, and no transfer
  // function: its form casts it through a soft mask of its own.
  EXPECT_EQ(Drawn(), (std::vector<std::string>{"q", "1 0 0 1 5 -5 cm", "/Layer2 Do", "Q", "q", "/Gs gs", "/Layer1 Do",
                                               "Q"}));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(shadow.code.Memory().data()), shadow.code.Size()),
            "0 0 10 10 re f");
  EXPECT_EQ(Pdf().Functions().Count(), 0u);
  // The one dictionary is the layer's own /Gs. The shadow's opacity of 40 adds none, and no
  // /Gs:Op40 appears among the operators.
  ASSERT_EQ(Pdf().GraphicStateDics().Count(), 1u);
  const std::string file = Close();
  EXPECT_EQ(file.find("/TR "), std::string::npos);
  ExpectValidPdf(Save(file));
}

// A half-transparent layer over white: its red comes out half as strong,
// with both renderers.
TEST_F(PdfPlacedObjectTest, AHalfOpaqueRedLayerIsPaleRedOnThePage) {
  Open();
  const Token token;
  TestLayer& layer = MakeLayer(token);
  layer.opacity = 50;
  Pdf().SetActiveLayer(const_cast<TQuibLayer*>(AsLayer(token)));
  // The low byte of the colour is red, so 0x0000FF is pure red, not blue.
  Pdf().SetBrushColor(0x0000FF);
  Pdf().FillRect({100, 100, 300, 200});
  Pdf().SetActiveLayer(nullptr);
  Place(layer);
  TPdfGraphicStateDictionary* state = Pdf().FindGraphicStateDictionary("Gs:Op50");
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(state->ResID(), "Gs:Op50");
  EXPECT_EQ(state->Opacity(), 50);
  EXPECT_EQ(state->BlendMode(), "Normal");
  EXPECT_EQ(state->TransferFunction(), nullptr);
  // One dictionary per name.
  const auto twice = RaisedError([&] { TPdfGraphicStateDictionary::Create(Pdf(), "gs:op50"); });
  // The second name differs from the existing one in case alone and is still refused, so names are
  // compared without regard to case. The document stays open and is closed normally below.
  ASSERT_TRUE(twice.has_value());
  EXPECT_EQ(twice->ErrorNo(), 0);

  const std::string file = Close();
  EXPECT_EQ(Lines(ObjectText(file, state->ObjNo())),
            (std::vector<std::string>{std::to_string(state->ObjNo()) + " 0 obj", "<<", "/Type/ExtGState", "/ca 0.5",
                                      "/CA 0.5", "/BM/Normal", ">>", "endobj"}));
  const fs::path path = Save(file);
  ExpectValidPdf(path);
  for (const TRenderer renderer : {TRenderer::Poppler, TRenderer::MuPdf}) {
    const TRenderedPage page = RenderPage(renderer, path, 72, true);
    ASSERT_FALSE(page.Pixels.empty()) << RendererName(renderer) << page.Messages;
    // Half of red over white keeps red at 255 and brings green and blue to 255 / 2, about 128. The
    // tolerance of 3 allows for the renderers' rounding.
    const int expected[] = {255, 128, 128};
    for (int channel = 0; channel < 3; ++channel) {
      EXPECT_NEAR(page.At(200, 150, channel), expected[channel], 3) << RendererName(renderer) << " " << channel;
      // This point lies outside the filled rectangle and must stay white, so the layer covers no
      // more than was drawn in it.
      EXPECT_EQ(page.At(50, 50, channel), 255) << RendererName(renderer);
    }
  }
}

TEST_F(PdfPlacedObjectTest, ALayerWithoutAResourceIsAnInternalError) {
  quib.BeginDoc();
  const Token token;
  // Setting a layer that has no resource is accepted; the error comes when code is first to be
  // written into it.
  Pdf().SetActiveLayer(const_cast<TQuibLayer*>(AsLayer(token)));
  const auto error = RaisedError([&] { Pdf().CurrentPdfCode(); });
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->Param1(), "TPdfCanvas.CurrentPdfCode");
  // Cleared before aborting, so that the canvas is not left holding the address of a local token.
  Pdf().SetActiveLayer(nullptr);
  quib.Abort();
}

// ---- Interactive objects and signatures --------------------------------------------------

// An embedded file that notes when it is written.
class TestEmbeddedFile final : public TQuibResource {
 public:
  TestEmbeddedFile(TQuib& aQuib, std::vector<std::string>& aLog) : TQuibResource(aQuib), log(aLog) {}
  void SaveToPdf() override {
    TQuibResource::SaveToPdf();
    // Noted before the check below, so the log counts calls and not just writings. A second call
    // at the end of the document would show up in it.
    log.emplace_back("file");
    // Number 0 means not written yet; any other number means the object is already in the file.
    if (PdfObjNo() != 0) return;
    TPdfCanvas& pdf = PdfOf(*this);
    SetPdfObjNo(pdf.BeginObject());
    pdf.EmitLine("/Type/Filespec");
    pdf.EmitLine("/F(notes.txt)");
    pdf.EndDictObject();
  }
  std::vector<std::string>& log;
};

// A text note, written as its driver would.
class TestNote final : public TQuibInteractiveOutput {
 public:
  TestNote(TPdfCanvas& aPdf, TQuibResource* aResource, std::vector<std::string>& aLog)
      : pdf(aPdf), resource(aResource), log(aLog) {}
  TQuibResource* InteractiveResource() const override { return resource; }
  // Takes the number ahead of the writing, so it is known before the object exists. WritePdf
  // relies on this having run first.
  void ReserveObjNo() override {
    objNo = pdf.NewObjNo();
    log.emplace_back("reserve");
  }
  void WritePdf() override {
    log.emplace_back("write");
    pdf.BeginReservedObject(objNo);
    // Enters the annotation in the current page's list, from which the page can refer to it; this
    // must happen before that page is finished.
    pdf.CurrentPageAnnotObjNos().push_back(objNo);
    pdf.EmitLine("/Type/Annot");
    pdf.EmitLine("/Subtype/Text");
    pdf.EmitLine("/Rect[" + pdf.PdfPointList(std::array<std::int32_t, 4>{10, 10, 30, 30}) + "]");
    pdf.EmitLine("/Contents" + pdf.PdfTextString(u"A note", objNo));
    // The file's number must be set by now, which is why the canvas saves the resource before it
    // has the note written.
    if (resource != nullptr) pdf.EmitLine("/FS " + ObjRef(resource->PdfObjNo()));
    pdf.EndDictObject();
  }
  TPdfCanvas& pdf;
  TQuibResource* resource;
  std::vector<std::string>& log;
  std::int32_t objNo = 0;
};

TEST_F(PdfPlacedObjectTest, AnInteractiveObjectWritesItsResourceThenReservesAndWritesItsAnnotation) {
  Open();
  std::vector<std::string> log;
  TestEmbeddedFile& file = quib.Resources().Make<TestEmbeddedFile>(quib, log);
  file.SetInUse(true);
  TestNote attached(Pdf(), &file, log);
  TestNote plain(Pdf(), nullptr, log);
  Paintable().DoPaintInteractiveObject(attached);
  Paintable().DoPaintInteractiveObject(plain);
  // The note without a resource adds no "file" entry and goes straight to reserving its number.
  EXPECT_EQ(log, (std::vector<std::string>{"file", "reserve", "write", "reserve", "write"}));
  EXPECT_EQ(Pdf().CurrentPageAnnotObjNos(), (std::vector<std::int32_t>{attached.objNo, plain.objNo}));
  const std::string written = Close();
  // Written once: the end of the document finds it saved.
  EXPECT_EQ(log.size(), 5u);
  EXPECT_NE(ObjectText(written, attached.objNo).find("/FS " + std::to_string(file.PdfObjNo()) + " 0 R"),
            std::string::npos);
  ExpectValidPdf(Save(written));
}

class TestSignatureAppearance final : public TQuibResource, public TPdfSignatureAppearance {
 public:
  TestSignatureAppearance(TQuib& aQuib, const TQuibSignature* aSignature)
      : TQuibResource(aQuib), signature(aSignature) {}
  const TQuibSignature* Signature() const override { return signature; }
  TQuibMemoryStream& PdfCode() override { return code; }
  void AssignAdvSecurityParams() override {}
  const TQuibSignature* signature;
  TQuibMemoryStream code;
};

TEST_F(PdfPlacedObjectTest, ASignaturesAppearanceIsPaintedIntoItsOwnStream) {
  Open();
  const Token token;
  const auto* signature = reinterpret_cast<const TQuibSignature*>(&token);
  auto& appearance = quib.Resources().Make<TestSignatureAppearance>(quib, signature);
  // Naming the signature does not redirect drawing by itself; that begins with
  // SetPaintingSignature and ends when it is given null.
  Pdf().SetSignature(const_cast<TQuibSignature*>(signature));
  // The signature's resource is not drawn into until its appearance is.
  EXPECT_NE(&Pdf().CurrentPdfCode(), &appearance.code);
  TFontManagerRefs fonts;
  // The canvas collects the fonts used by the appearance in this set, here Arial alone. The set
  // must live until painting is ended.
  Pdf().SetPaintingSignature(&fonts);
  Pdf().SetFontName(u"Arial");
  Pdf().TextOut(0, 0, u"Signed");
  Pdf().SetPaintingSignature(nullptr);
  EXPECT_EQ(appearance.code.Size() > 0, true);
  EXPECT_TRUE(Drawn().empty());
  EXPECT_EQ(fonts.size(), 1u);
  // The token is no real signature, so it is taken off before the document is closed.
  Pdf().SetSignature(nullptr);
  ExpectValidPdf(Save(Close()));
}

}  // namespace
}  // namespace quib::testing
