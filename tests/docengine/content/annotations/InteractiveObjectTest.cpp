// The annotation entries every interactive object writes (flags, colour,
// contents, the layer it was drawn on), its settings and their records,
// and what PDF/A refuses, through a small annotation class of the tests'
// own: a square over the rectangle it is put into. Files are checked with
// qpdf and both renderers.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "docengine/content/canvas/ContentClasses.h"
#include "docengine/content/annotations/InteractiveObject.h"
#include "docengine/content/layers/Layer.h"
#include "docengine/content/annotations/Note.h"
#include "docengine/core/recording/QuibDocument.h"
#include "docengine/core/recording/RecordDump.h"
#include "docengine/pdf/PdfCanvas.h"
#include "tests/docengine/support/PdfContentTestSupport.h"
#include "tests/docengine/support/RaisedError.h"

namespace quib::testing {
namespace {

using TStatus = TQuibVisualObjectStatus;

// Supplies the parts of the annotation that belong to the square alone, its subtype, rectangle and
// texts; the flags, colour and layer entries the tests look for come from the base class.
// SquareObject fixes the rectangle when it is put, and this driver writes that rectangle out. The
// fixture's Square() joins the two, and Annotation() finds the result in the closed file by the
// object number the driver holds.
class SquareDriver : public TQuibInteractiveObjectDriver {
 public:
  static const TQuibVisualObjectDriverClass ClassInfo;
  using TQuibInteractiveObjectDriver::TQuibInteractiveObjectDriver;
  const TQuibVisualObjectDriverClass& Class() const override { return ClassInfo; }
  // There is nothing to read from the source, so loading comes down to setting the status.
  void Load() override { VisualObject().SetStatus(TStatus::stLoaded); }
  void WriteSubtypeEntries() override {
    TPdfCanvas& pdf = PdfCanvas("SquareDriver");
    const TRect& r = VisualObject().ClientRect();
    pdf.EmitLine("/Subtype/Square");
    // A PDF rectangle is given here as lower left, then upper right. Canvas y grows downwards and
    // PDF y upwards, so Bottom goes with Left in the first point and Top with Right in the second.
    pdf.EmitLine("/Rect[" + pdf.PdfPoint(r.Left, r.Bottom) + " " + pdf.PdfPoint(r.Right, r.Top) + "]");
  }
  std::u16string GetContentsText() const override { return u"Square"; }
  std::u16string Hint() const override { return u"Square"; }
};
const TQuibVisualObjectDriverClass SquareDriver::ClassInfo{
    "SquareDriver", [](TQuibVisualObject& aObject) -> std::unique_ptr<TQuibVisualObjectDriver> {
      return std::make_unique<SquareDriver>(aObject);
    }};

class SquareObject : public TQuibInteractiveObject {
 public:
  static const TQuibVisualObjectClass ClassInfo;
  using TQuibInteractiveObject::TQuibInteractiveObject;
  const TQuibVisualObjectClass& Class() const override { return ClassInfo; }

 protected:
  // Takes the whole available rectangle before the base class does its part, so the rectangle
  // given to Put becomes the annotation's /Rect.
  bool ComputeClientRect() override {
    SetClientRect(GetAvailableRect());
    return TQuibInteractiveObject::ComputeClientRect();
  }
};
TQuibVisualObjectClass SquareClassInfo() {
  TQuibVisualObjectClass info;
  info.Name = "TQuibSquare";
  // The class ID is the note's; the name and the creating function are the square's own.
  info.ID = TQuibVisualObjectClassID::voQuibNote;
  info.Create = MakeVisualObject<SquareObject>;
  return info;
}
const TQuibVisualObjectClass SquareObject::ClassInfo = SquareClassInfo();

class InteractiveObjectTest : public PdfContentTest {
 protected:
  InteractiveObjectTest() { RegisterContentClasses(); }
  // Makes a square on the current canvas with its driver assigned but not yet put, so a test can
  // change settings first. The cast holds because the class info's Create makes a SquareObject.
  SquareObject& Square() {
    auto& square = static_cast<SquareObject&>(Pdf().CreateVisualObject(SquareObject::ClassInfo, nullptr, true, {}));
    // The driver class is passed outright, which ties the value to SquareDriver.
    square.DoAssign(TQuibVariant::UString(u"square"), nullptr, &SquareDriver::ClassInfo, TQuibVariant(),
                    TQuibVisualObjectSourceKind::srValue);
    return square;
  }
  // The annotation object the square wrote.
  static std::string Annotation(const std::string& aFile, const SquareObject& aSquare) {
    // The number comes from the driver, so the square must have been put; the tests ask for it
    // after Close, when the file's text is complete.
    return ObjectText(aFile, aSquare.GetDriver()->InteractiveObjNo());
  }
};

TEST_F(InteractiveObjectTest, FlagsFollowTheSettingsAndAWhiteFillWritesNoColour) {
  struct TCase {
    const char* Name;
    bool Printable, Zoomable, Visible, ReadOnly;
    const char* Flags;  // nullptr: no /F entry
  };
  // The /F values are sums of the PDF annotation flags: Print is 4, NoZoom 8, NoView 32 and
  // ReadOnly 64. The second case is not zoomable, not visible and read-only, so 8 + 32 + 64 = 104.
  // In the third no flag is set, the sum is 0 and the entry is left out.
  const TCase cases[] = {
      {"printable", true, true, true, false, "/F 4\n"},
      {"hidden, fixed and read-only", false, false, false, true, "/F 104\n"},
      {"plain", false, true, true, false, nullptr},
  };
  Open();
  std::vector<SquareObject*> squares;
  std::int32_t y = 100;
  for (const TCase& c : cases) {
    SquareObject& square = Square();
    square.SetPrintable(c.Printable);
    square.SetZoomable(c.Zoomable);
    square.SetVisible(c.Visible);
    square.SetReadOnly(c.ReadOnly);
    EXPECT_EQ(square.Put(TRect{100, y, 200, y + 50}), TStatus::stOk) << c.Name;
    squares.push_back(&square);
    y += 100;
  }
  SquareObject& red = Square();
  // Colours keep red in the lowest byte, so 0x0000FF is pure red and comes out as /C[1 0 0]. The
  // squares above keep their initial fill colour and must have no /C.
  red.SetFillColor(0x0000FF);
  red.Put(TRect{300, 100, 400, 150});
  const std::string file = Close();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].Name);
    const std::string annotation = Annotation(file, *squares[i]);
    EXPECT_NE(annotation.find("/Type/Annot\n"), std::string::npos) << annotation;
    EXPECT_NE(annotation.find("/Subtype/Square\n"), std::string::npos);
    EXPECT_EQ(annotation.find("/C["), std::string::npos);
    if (cases[i].Flags != nullptr) {
      EXPECT_NE(annotation.find(cases[i].Flags), std::string::npos) << annotation;
    } else {
      EXPECT_EQ(annotation.find("/F "), std::string::npos) << annotation;
    }
    EXPECT_NE(annotation.find("/Contents(Square)"), std::string::npos) << annotation;
  }
  EXPECT_NE(Annotation(file, red).find("/C[1 0 0]\n"), std::string::npos) << Annotation(file, red);
  // The page lists them, in the order they were put.
  std::string listed = "/Annots [\n";
  // The text is matched as one run from the opening to the closing bracket, so an extra annotation
  // or another order fails too.
  for (const SquareObject* square : squares) listed += ObjRef(square->GetDriver()->InteractiveObjNo()) + "\n";
  listed += ObjRef(red.GetDriver()->InteractiveObjNo()) + "\n]\n";
  EXPECT_NE(file.find(listed), std::string::npos) << listed;
  ExpectValidPdf(Save(file));
}

TEST_F(InteractiveObjectTest, SettingsAreRecordedOnceAndTextsIgnoreLetterCase) {
  quib.CreateRecorder();
  Open();
  // A note: the recorder numbers only the drivers the engine registers.
  auto& square = static_cast<TQuibNote&>(Pdf().CreateVisualObject(TQuibNote::ClassInfo, nullptr, true, {}));
  square.Assign(TQuibVariant::UString(u"text"));
  square.SetTitle(u"Plan");
  // Differs from the title before it only in case, so it counts as no change: the title stays
  // "Plan" and no second record is written.
  square.SetTitle(u"PLAN");
  square.SetDescription(u"Ground floor");
  square.SetAutoOpen(true);
  // Setting the value it already has must add no record, which the search for a second "AutoOpen
  // True" checks.
  square.SetAutoOpen(true);
  square.SetPrintable(false);
  EXPECT_EQ(square.Title(), u"Plan");
  // The text is recorded with the put that loads it.
  square.Put(100, 100);
  std::string param;
  // A note refuses a link with error 54, and the parameter names the object by its kind and text.
  EXPECT_EQ(ErrorOf([&] { square.SetLink(u"http://example.org"); }, &param), 54);
  EXPECT_EQ(param, "\r\nNote (\"text\")");
  Close();
  const auto code = quib.Recorder()->Code();
  const std::string dump = DumpRecordedCode(std::vector<std::byte>(code.begin(), code.end()), CurrentFormatVersion);
  for (const char* once :
       {"Title \"Plan\"", "Description \"Ground floor\"", "AutoOpen True", "Printable False", "NoteSource"}) {
    const std::size_t first = dump.find(once);
    EXPECT_NE(first, std::string::npos) << once << "\n" << dump;
    // If the text was not found at all, first + 1 wraps round to 0 and the whole dump is searched
    // again, which finds nothing; only the expectation above then fails.
    EXPECT_EQ(dump.find(once, first + 1), std::string::npos) << once << "\n" << dump;
  }
  EXPECT_EQ(dump.find("\"PLAN\""), std::string::npos) << dump;
}

TEST_F(InteractiveObjectTest, PdfARefusesWhatItForbidsAndAnAnnotationOnALayerCarriesItsGroup) {
  quib.SetPDF_A(true);
  Open();
  SquareObject& square = Square();
  // A new one is not zoomable under PDF/A.
  EXPECT_FALSE(square.Zoomable());
  std::string param;
  // Each refused put names one setting, which is put right before the next fault is made, so every
  // error has a single cause. The refusals leave the square usable: the last put succeeds.
  EXPECT_EQ(ErrorOf([&] { square.Put(TRect{100, 100, 200, 150}); }, &param), 52);
  EXPECT_EQ(param, "not Printable");
  square.SetPrintable(true);
  square.SetFillColor(0x00FF00);
  EXPECT_EQ(ErrorOf([&] { square.Put(TRect{100, 100, 200, 150}); }, &param), 52);
  EXPECT_EQ(param, "FillColor");
  // White is the fill that writes no colour entry, so PDF/A accepts it again.
  square.SetFillColor(0xFFFFFF);
  square.SetReadOnly(true);
  EXPECT_EQ(ErrorOf([&] { square.Put(TRect{100, 100, 200, 150}); }, &param), 52);
  EXPECT_EQ(param, "ReadOnly");
  square.SetReadOnly(false);
  EXPECT_EQ(square.Put(TRect{100, 100, 200, 150}), TStatus::stOk);
  const std::string file = Close();
  // 12 is Print (4) plus NoZoom (8). The test set only the first; the second comes from the
  // initial setting under PDF/A.
  EXPECT_NE(Annotation(file, square).find("/F 12\n"), std::string::npos) << Annotation(file, square);

  quib.SetPDF_A(false);
  // Optional content groups, which a layer registered in a group needs, came with PDF 1.5.
  quib.SetPDFVersion(TPDFVersion::vsPDF15);
  Open();
  TQuibLayer& layer = Pdf().CreateLayer();
  layer.RegisterInGroup(u"Print only");
  SquareObject& onLayer = Square();
  // Put after the layer is created and before the layer itself is put, which is what makes the
  // square part of it.
  onLayer.Put(TRect{100, 100, 200, 150});
  layer.Put();
  const std::string layered = Close();
  const std::string annotation = Annotation(layered, onLayer);
  // The group is the object that names "Print only".
  const std::size_t named = layered.find("/Type/OCG\n/Name(Print only)");
  ASSERT_NE(named, std::string::npos);
  // Finds the group's object number by going back from its name to the nearest object header, then
  // over the digits before it. With "12 0 obj", objectEnd is the space after 12 and objectStart
  // the 1, so the annotation must hold "/OC 12 0 R".
  const std::size_t objectEnd = layered.rfind(" 0 obj", named);
  ASSERT_NE(objectEnd, std::string::npos);
  const std::size_t objectStart = layered.find_last_not_of("0123456789", objectEnd - 1) + 1;
  EXPECT_NE(annotation.find("/OC " + layered.substr(objectStart, objectEnd - objectStart) + " 0 R\n"),
            std::string::npos)
      << annotation;
  ExpectValidPdf(Save(layered));
}

}  // namespace
}  // namespace quib::testing
