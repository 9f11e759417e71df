/*
 * Checks the PDF writer from its smallest pieces up to whole documents: number and string
 * formatting, numbered objects, encryption, page content, shared resources, the outline and slide
 * transitions. Most tests open a document, drive the canvas through Pdf(), and take the finished
 * bytes from Close(). They then compare the exact text of single objects and often have the saved
 * file validated as well. Object numbers link the parts: a number can be reserved early, written
 * later and referred to from elsewhere, so many expectations are built from numbers read after
 * closing. Small test classes take the place of the security handler, resources, closing objects
 * and object writer, which lets a test see what the code under test asks of them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "docengine/core/errors/QuibError.h"
#include "docengine/core/resources/QuibResourceList.h"
#include "docengine/pdf/PdfBookmark.h"
#include "docengine/pdf/PdfFileIdentifier.h"
#include "docengine/pdf/PdfNumbers.h"
#include "docengine/pdf/PdfSlideEntries.h"
#include "docengine/pdf/PdfXObject.h"
#include "tests/docengine/support/PdfTestSupport.h"
#include "tests/platform/support/ScopedHandler.h"

namespace quib::testing {
namespace {

using platform::testing::ScopedHandler;

// ---- Numbers and identifiers ---------------------------------------------------------------

TEST(PdfNumberTest, AtMostThreeDecimalsWithoutTrailingZeros) {
  // Rounding comes first and trimming second: 841.889763 becomes 841.890 and then 841.89, and
  // 0.9996 becomes 1.000 and then 1. A negative value that rounds to zero must lose its sign too,
  // so -0.0004 and -0.0 both give a plain 0.
  const std::pair<double, std::string_view> cases[] = {
      {0.5, "0.5"},
      {1, "1"},
      {1.0 / 3, "0.333"},
      {2.0 / 3, "0.667"},
      {-1.25, "-1.25"},
      {0.0004, "0"},
      {-0.0004, "0"},
      {0.9996, "1"},
      {841.889763, "841.89"},
      {100, "100"},
      {1234567.5, "1234567.5"},
      {-0.0, "0"},
      {1e-9, "0"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(TPdfNumber(value).View(), text) << value;
  EXPECT_EQ(TPdfNumber(std::int64_t{-42}).View(), "-42");
  // Infinity and NaN have no PDF notation. 1e70 is finite but is refused as well, so the limit is
  // on magnitude and not only on special values.
  for (const double bad : {std::numeric_limits<double>::infinity(), std::nan(""), 1e70}) {
    EXPECT_TRUE(RaisedError([&] { TPdfNumber{bad}; }).has_value()) << bad;
  }
}

// The fields have fixed widths: 13 digits of milliseconds, 10 of process number and 20 of serial
// number, 43 in all, followed by the letters picked from the name. Backslashes that fall on a
// picked position are dropped, which is why only three letters remain here.
TEST(PdfFileIdentifierTest, TimeProcessSerialAndEveryThirdLetterOfTheName) {
  // 12:00 on day 1: 129600000 ms.
  const std::string identifier = ComposeFileIdentifier(1.5, "C:\\ab\\cdefgh.pdf", 4321, 7);
  // Positions 3, 6, 9, 12 and 15 hold two backslashes and e, h and d.
  EXPECT_EQ(identifier,
            "0000129600000"
            "0000004321"
            "00000000000000000007"
            "ehd");
  // A third of 1000 letters is 333, and with the 43 digits that would make 376 characters, so the
  // result has to be cut to 255.
  const std::string longName(1000, 'x');
  EXPECT_EQ(ComposeFileIdentifier(1.5, longName, 1, 1).size(), 255u);
  // Documents made in the same millisecond differ.
  EXPECT_NE(MakeFileIdentifier(1.5, "a.pdf"), MakeFileIdentifier(1.5, "a.pdf"));
}

// ---- Objects -------------------------------------------------------------------------------

class PdfObjectTest : public PdfStreamTest {
 protected:
  // A valid object to refer to: a form of 10 by 10 points.
  std::int32_t WriteForm() {
    // BeginObject opens the dictionary and WriteStreamObject adds the length, closes the
    // dictionary and ends the object. That is why no EndDictObject follows here.
    const std::int32_t objNo = Pdf().BeginObject();
    Pdf().EmitLine("/Type/XObject/Subtype/Form/BBox[0 0 10 10]");
    TQuibMemoryStream content;
    content.WriteLine("0 0 10 10 re f");
    Pdf().WriteStreamObject(content, objNo, false);
    return objNo;
  }
};

TEST_F(PdfObjectTest, AReservedObjectIsWrittenLaterWhereItsEntryPoints) {
  Open();
  // NewObjNo only hands out a number and writes nothing, so the next object begun gets the number
  // after it.
  const std::int32_t reserved = Pdf().NewObjNo();
  const std::int32_t written = Pdf().BeginObjectWithLine("[1 2 3]");
  // This object is an array, so it ends without the closing >> that EndDictObject would add.
  Pdf().EndObject({});
  EXPECT_EQ(written, reserved + 1);
  EXPECT_EQ(Pdf().BeginReservedObject(reserved), reserved);
  Pdf().EmitLine("/Kind/Late");
  Pdf().EndDictObject();
  // A second write would leave an orphan copy behind.
  const auto twice = RaisedError([&] { Pdf().BeginReservedObject(reserved); });
  ASSERT_TRUE(twice.has_value());
  EXPECT_EQ(twice->ErrorNo(), 0);
  // A number beyond the count was never handed out, so there is no reservation to fulfil.
  EXPECT_TRUE(RaisedError([&] { Pdf().BeginReservedObject(Pdf().ObjectCount() + 1); }).has_value());
  const std::string bytes = Close();
  EXPECT_EQ(ObjectText(bytes, written), std::to_string(written) + " 0 obj\n[1 2 3]\nendobj\n");
  EXPECT_EQ(ObjectText(bytes, reserved), std::to_string(reserved) + " 0 obj\n<<\n/Kind/Late\n>>\nendobj\n");
  // The lower number comes later in the file, because position follows the order of writing. The
  // leading line break keeps a search for object 1 from matching the tail of object 11.
  EXPECT_LT(bytes.find("\n" + std::to_string(written) + " 0 obj"),
            bytes.find("\n" + std::to_string(reserved) + " 0 obj"));
  ExpectValidPdf(Save(bytes));
}

TEST_F(PdfObjectTest, AReservedNumberNeverWrittenStillGetsAnObject) {
  Open();
  const std::int32_t forgotten = Pdf().NewObjNo();
  Pdf().EmitLine("");
  const std::string bytes = Close();
  // A reserved number may already be referred to, so closing fills the gap with a null object
  // instead of leaving the number without one.
  EXPECT_EQ(ObjectText(bytes, forgotten), std::to_string(forgotten) + " 0 obj\nnull\nendobj\n");
  ExpectValidPdf(Save(bytes));
}

TEST_F(PdfObjectTest, StreamsCarryTheirLengthAndOptionallyTheirFilter) {
  Open();
  TQuibMemoryStream data;
  // The large allocation unit gives the stream more room than its data needs, so that the size
  // check below can tell trimming from a lucky fit.
  data.SetAllocUnit(1000);
  data.WriteLine("abc");
  data.WriteLine("de");
  const std::int32_t plain = Pdf().BeginObject();
  Pdf().WriteStreamObject(data, plain, false);
  // Writing rewinds the stream and leaves its data in place, which is what lets the same stream be
  // written a second time below.
  EXPECT_EQ(data.Position(), 0u);
  // The line break stands between lines and not after the last one: 3 + 1 + 2 = 6 bytes, the same
  // number that /Length must give.
  EXPECT_EQ(data.Size(), 6u);  // trimmed to its data
  const std::int32_t deflated = Pdf().BeginObject();
  Pdf().WriteStreamObject(data, deflated, true);
  const std::string bytes = Close();
  EXPECT_EQ(ObjectText(bytes, plain),
            std::to_string(plain) + " 0 obj\n<<\n/Length 6\n>>\nstream\nabc\nde\nendstream\nendobj\n");
  EXPECT_NE(ObjectText(bytes, deflated).find("/Filter/FlateDecode\n>>\nstream\n"), std::string::npos);
  const fs::path file = Save(bytes);
  ExpectValidPdf(file);
  // The compressed bytes are not compared directly; qpdf undoes the filter, and the result must be
  // the original six bytes.
  EXPECT_EQ(
      RunTool("qpdf --show-object=" + std::to_string(deflated) + " --filtered-stream-data " + Quoted(file)).Output,
      "abc\nde");
}

TEST_F(PdfObjectTest, LiteralStringsEscapeWhatTheSyntaxReserves) {
  Open();
  // The second argument is the number of the object the string belongs to, with 0 for text outside
  // numbered objects. It matters once a security handler is set.
  EXPECT_EQ(Pdf().PdfLiteralString("a(b", 0), "(a\\(b)");
  EXPECT_EQ(Pdf().PdfLiteralString("\r\n", 0), "(\\r\\n)");
  // Only characters with a short escape, parentheses and the backslash are rewritten. Other
  // control bytes and bytes above 127 pass through raw, as 0x0B and 0xE9 show.
  EXPECT_EQ(Pdf().PdfLiteralString("\b\t\f)\\\x0B\xE9", 0), "(\\b\\t\\f\\)\\\\\x0B\xE9)");
  EXPECT_EQ(Pdf().PdfDate(FixedTime, 0), "(D:20240105090703)");
  EXPECT_EQ(Pdf().PdfLength(-12), "-12");
  // PDF measures y upwards from the bottom edge and the engine downwards from the top, so on this
  // page of 800 points y 100 becomes 800 - 100 = 700.
  EXPECT_EQ(Pdf().PdfY(100), "700");
  EXPECT_EQ(Pdf().PdfPoint(10, 800), "10 0");
  quib.Abort();
}

// Adds 1 to every byte; the dictionary names a filter of its own.
class ShiftingSecurity final : public TPdfSecurityHandler {
 public:
  // Works in place and keeps the length, so a /Length taken before or after encryption is the
  // same. A byte of 0xFF wraps round to 0.
  void EncryptObjectData(std::int32_t aObjNo, std::span<std::byte> aData) const override {
    objects.push_back(aObjNo);
    for (std::byte& b : aData) b = std::byte(static_cast<std::uint8_t>(b) + 1);
  }
  // The dictionary is an object of its own, and its number is returned so that the trailer's
  // /Encrypt entry can refer to it.
  std::int32_t WriteEncryptDictionary(TPdfCanvas& aCanvas) const override {
    const std::int32_t objNo = aCanvas.BeginObject();
    aCanvas.EmitLine("/Filter/Shift");
    aCanvas.EndDictObject();
    return objNo;
  }
  // Mutable because the encryption method is const but still has to record which objects it was
  // asked to encrypt.
  mutable std::vector<std::int32_t> objects;
};

TEST_F(PdfObjectTest, TheSecurityHandlerEncryptsStringsAndStreamsOfObjects) {
  Open();
  auto handler = std::make_unique<ShiftingSecurity>();
  // The reference is taken before ownership moves to the canvas. It is read after Close, so it
  // relies on the canvas still holding the handler then.
  const ShiftingSecurity& security = *handler;
  Pdf().SetSecurityHandler(std::move(handler));
  // Strings of content streams (object 0) stay as they are.
  EXPECT_EQ(Pdf().PdfLiteralString("a'", 0), "(a')");
  // Encryption comes before escaping: a' shifts to b( and the new parenthesis is then escaped. In
  // the other order a bare parenthesis would end up in the string and unbalance it.
  EXPECT_EQ(Pdf().PdfLiteralString("a'", 7), "(b\\()");
  TQuibMemoryStream data;
  data.WriteLine("xyz");
  const std::int32_t objNo = Pdf().BeginObject();
  Pdf().WriteStreamObject(data, objNo, false);
  EXPECT_EQ(data.ReadRawByteString(-1), "xyz");  // the caller's bytes are untouched
  const std::string bytes = Close();
  // Each byte is one higher: x, y, z become y, z and {, the character after z.
  EXPECT_NE(ObjectText(bytes, objNo).find("stream\nyz{\nendstream"), std::string::npos);
  EXPECT_NE(security.objects.size(), 0u);
  EXPECT_NE(bytes.find("/Encrypt "), std::string::npos);
  // The identifier is never encrypted.
  EXPECT_NE(bytes.find("/ID[(" + Pdf().FileIdentifier() + ")("), std::string::npos);
}

// ---- Page content --------------------------------------------------------------------------

TEST_F(PdfObjectTest, EveryGraphicStateSavedOnAPageIsRestoredBeforeItEnds) {
  Open();
  Pdf().SaveGraphicState();
  Pdf().SaveGraphicState();
  Pdf().CurrentPdfCode().WriteLine("0 0 100 100 re W n");
  EXPECT_EQ(Pdf().GraphicStateCount(), 2);
  // Ending the page closes both open states with one line, "Q Q", and sets the count back to 0.
  // The next page therefore starts with nothing left to restore.
  quib.NewPage();
  EXPECT_EQ(Pdf().GraphicStateCount(), 0);
  Pdf().SaveGraphicState();
  Pdf().RestoreGraphicStates();
  Pdf().RestoreGraphicStates();  // nothing open: an empty line
  const std::string bytes = Close();
  EXPECT_NE(bytes.find("stream\nq\nq\n0 0 100 100 re W n\nQ Q\nendstream"), std::string::npos);
  EXPECT_NE(bytes.find("stream\nq\nQ\n\nendstream"), std::string::npos);
  ExpectValidPdf(Save(bytes));
}

TEST_F(PdfObjectTest, APageListsItsAnnotations) {
  Open();
  const std::int32_t annotation = Pdf().BeginObject();
  Pdf().EmitLine("/Type/Annot/Subtype/Text/Rect[10 10 30 30]/Contents(note)");
  Pdf().EndDictObject();
  // The canvas does not notice annotation objects by itself. Their numbers must be in this list
  // before the page ends, since the page's /Annots array is made from it.
  Pdf().CurrentPageAnnotObjNos().push_back(annotation);
  quib.NewPage();
  EXPECT_TRUE(Pdf().CurrentPageAnnotObjNos().empty());
  const std::string bytes = Close();
  const std::int32_t firstPage = Pdf().PageObjNos()[0];
  EXPECT_NE(ObjectText(bytes, firstPage).find("/Annots [\n" + std::to_string(annotation) + " 0 R\n]\n>>"),
            std::string::npos);
  // A page with an empty list gets no /Annots key at all, rather than an empty array.
  EXPECT_EQ(ObjectText(bytes, Pdf().PageObjNos()[1]).find("/Annots"), std::string::npos);
  ExpectValidPdf(Save(bytes));
}

// ---- Shared resources ----------------------------------------------------------------------

TEST_F(PdfObjectTest, OnlyFontsThatWroteAnObjectAreNamedInTheResources) {
  Open();
  platform::TFont font;
  font.SetName("Arial");
  const auto measured = Pdf().FindFontManager(font);
  // Font managers are told apart by style as well as by name, so the bold font gets a second
  // manager, named F1 after the first one's F0.
  font.SetStyle({platform::TFontStyle::fsBold});
  const auto drawn = Pdf().FindFontManager(font);
  const std::int32_t fontObjNo = Pdf().BeginObject();
  Pdf().EmitLine("/Type/Font/Subtype/Type1/BaseFont/Helvetica-Bold");
  Pdf().EndDictObject();
  // A font counts as written once its manager has an object number. The test writes the font
  // object itself and sets the number by hand.
  drawn->SetPdfObjNo(fontObjNo);
  Pdf().CurrentPdfCode().WriteLine("BT /F1 12 Tf 10 10 Td (Hi) Tj ET");
  const std::string bytes = Close();
  EXPECT_NE(bytes.find("/ProcSet[/PDF/Text/ImageC]\n/Font<<\n/F1 " + std::to_string(fontObjNo) + " 0 R\n>>\n>>"),
            std::string::npos);
  EXPECT_EQ(bytes.find("/F0"), std::string::npos);
  // A reference to object 0 would mean that a font without an object had slipped into the
  // resources.
  EXPECT_EQ(bytes.find(" 0 0 R"), std::string::npos);
  ExpectValidPdf(Save(bytes));
  EXPECT_EQ(measured->PdfObjNo(), 0);

  // A document whose fonts only measured names no fonts at all.
  out.str({});
  Open();
  Pdf().FindFontManager(font);
  EXPECT_EQ(Close().find("/Font"), std::string::npos);
}

// A resource that counts how often it is saved and lets a test choose its group, its name root,
// its soft mask and whether it gets an object.
class TestXObject final : public TQuibResource, public TPdfXObjectResource {
 public:
  TestXObject(TQuib& aQuib, TPdfXObjectGroup aGroup, std::u16string aRoot)
      : TQuibResource(aQuib), FGroup(aGroup), FRoot(std::move(aRoot)) {}
  std::u16string_view ResIDRoot() const override { return FRoot; }
  TPdfXObjectGroup XObjectGroup() const override { return FGroup; }
  std::int32_t SoftMaskObjNo() const override { return softMask; }
  void SaveToPdf() override {
    TQuibResource::SaveToPdf();
    ++saved;
    // Only reserves a number and never writes the object, which is enough to be named in the
    // resources. With writes off the number stays 0, and the resource must then be left out. The
    // cast requires the document's canvas to be a PDF canvas.
    if (writes) SetPdfObjNo(static_cast<TPdfCanvas&>(Canvas()).NewObjNo());
  }
  std::int32_t softMask = 0;
  bool writes = true;
  int saved = 0;

 private:
  TPdfXObjectGroup FGroup;
  std::u16string FRoot;
};

TEST_F(PdfObjectTest, ExternalObjectsInUseAreNamedImagesFirst) {
  Open();
  TQuibResources& resources = quib.Resources();
  // The layer is made before the images on purpose: the expected text lists it last, so the order
  // comes from the group and not from creation.
  auto& layer = resources.Make<TestXObject>(quib, TPdfXObjectGroup::Layer, u"Lay");
  auto& image = resources.Make<TestXObject>(quib, TPdfXObjectGroup::Image, u"Pic");
  auto& unused = resources.Make<TestXObject>(quib, TPdfXObjectGroup::Image, u"Pic");
  auto& empty = resources.Make<TestXObject>(quib, TPdfXObjectGroup::Image, u"Pic");
  layer.SetInUse(true);
  image.SetInUse(true);
  empty.SetInUse(true);
  // In use but without an object, so it is saved and yet must not appear in the list, unlike the
  // unused one, which is not saved at all.
  empty.writes = false;
  // A soft mask other than 0 adds a second entry, named like the image with Mask appended. It
  // refers to a real object here.
  image.softMask = WriteForm();
  const std::string bytes = Close();
  EXPECT_EQ(layer.saved, 1);
  EXPECT_EQ(unused.saved, 0);
  const std::string expected = "/XObject <<\n/Pic1 " + ObjRef(image.PdfObjNo()) + "\n/Pic1Mask " +
                               ObjRef(image.softMask) + "\n/Lay1 " + ObjRef(layer.PdfObjNo()) + "\n >>\n>>";
  EXPECT_NE(bytes.find(expected), std::string::npos) << bytes;
  // Reserved by the resources and not written: null objects.
  ExpectValidPdf(Save(bytes));
}

TEST_F(PdfObjectTest, NoResourceIsWrittenInTheCountingPass) {
  quib.SetWantPageCount(true);
  std::vector<int> savedDuringCount;
  TestXObject* resource = nullptr;
  const ScopedHandler newPageHeard(quib.OnNewPage, [&](TQuib& q) {
    // Keeps a pointer past the end of the handler. The resource belongs to the document's list,
    // and the checks below need it to be there still after the document has ended.
    resource = &q.Resources().Make<TestXObject>(q, TPdfXObjectGroup::Image, u"Pic");
    resource->SetInUse(true);
    resource->writes = false;
  });
  Produce(1);
  // The second pass replays the page without its events; the resource made
  // in the counting pass was kept for it and written once.
  ASSERT_NE(resource, nullptr);
  EXPECT_EQ(resource->saved, 1);
  ExpectValidPdf(File());
}

// Writes a dictionary and notes the order objects were written in.
class TestClosingObject final : public TPdfClosingObject {
 public:
  // Holds references to the canvas and the log, so both must outlive the closing of the document,
  // which is when Write is called.
  TestClosingObject(TPdfCanvas& aCanvas, std::string aEntry, std::vector<std::string>& aLog)
      : FCanvas(aCanvas), FEntry(std::move(aEntry)), FLog(aLog) {}
  void Write() override {
    // The number is stored before anything else is written, because the resource dictionary looks
    // it up later to refer to this object.
    SetObjNo(FCanvas.BeginObject());
    FCanvas.EmitLine(FEntry);
    FCanvas.EndDictObject();
    FLog.push_back(FEntry);
  }

 private:
  TPdfCanvas& FCanvas;
  std::string FEntry;
  std::vector<std::string>& FLog;
};

TEST_F(PdfObjectTest, FunctionsAndGraphicStatesAreWrittenOnceAtTheEnd) {
  Open();
  std::vector<std::string> log;
  // Added before the function but written after it: functions go first as a group, and within a
  // group the order of adding is kept. The log further down shows both.
  Pdf().GraphicStateDics().Add("Gs:Op50", std::make_unique<TestClosingObject>(Pdf(), "/Type/ExtGState/ca 0.5", log));
  Pdf().Functions().Add("Hm", std::make_unique<TestClosingObject>(Pdf(), "/FunctionType 2/Domain[0 1]/N 1", log));
  Pdf().GraphicStateDics().Add("Gs", std::make_unique<TestClosingObject>(Pdf(), "/Type/ExtGState", log));
  EXPECT_NE(Pdf().GraphicStateDics().Find("gs:op50"), nullptr);
  // Names are compared without regard to case, so HM collides with Hm and is refused. The lookup
  // of gs:op50 above succeeds for the same reason.
  EXPECT_TRUE(RaisedError([&] {
                Pdf().Functions().Add("HM", std::make_unique<TestClosingObject>(Pdf(), "", log));
              }).has_value());
  Pdf().CurrentPdfCode().WriteLine("/Gs:Op50 gs");
  const std::string bytes = Close();
  EXPECT_EQ(log,
            (std::vector<std::string>{"/FunctionType 2/Domain[0 1]/N 1", "/Type/ExtGState/ca 0.5", "/Type/ExtGState"}));
  const std::string gs50 = ObjRef(Pdf().GraphicStateDics().Find("Gs:Op50")->ObjNo());
  const std::string gs = ObjRef(Pdf().GraphicStateDics().Find("Gs")->ObjNo());
  // The resources give each name in the spelling it was added with, although lookups ignore case.
  EXPECT_NE(bytes.find("/ExtGState <<\n/Gs:Op50 " + gs50 + "\n/Gs " + gs + "\n>>\n"), std::string::npos);
  ExpectValidPdf(Save(bytes));
}

// ---- Outline -------------------------------------------------------------------------------

TEST_F(PdfObjectTest, TheOutlineCountsWhatIsVisibleAtStart) {
  Open();
  // The arguments are x, y, title, level and whether the entry starts open. The y of 20 turns up
  // below as 800 - 20 = 780 in the /XYZ destination.
  Pdf().SetBookmark(10, 20, u"A", 1, true);
  Pdf().SetBookmark(10, 30, u"A.1", 2, false);
  Pdf().SetBookmark(10, 40, u"A.2", 2, false);
  quib.NewPage();
  Pdf().SetBookmark(0, 0, u"B (closed)", 1, false);
  Pdf().SetBookmark(0, 50, u"B.1", 2, true);
  const std::string bytes = Close();
  // Root, A, A.1, A.2, B, B.1: consecutive numbers after the pages.
  const auto& root = static_cast<const TPdfBookmark&>(Pdf().RootBookmark());
  // Numbers follow the outline depth first, so offsets from the root are 1 for A, 2 for A.1, 3 for
  // A.2, 4 for B and 5 for B.1.
  const std::int32_t r = root.ObjNo();
  const std::vector<std::string> pages = {ObjRef(Pdf().PageObjNos()[0]), ObjRef(Pdf().PageObjNos()[1])};
  const auto ref = [&](int offset) { return ObjRef(r + offset); };
  // Four entries are visible: A, its two children and B. B.1 is hidden because B starts closed.
  // /Last names B, the last direct child, and not the last entry written.
  EXPECT_EQ(ObjectText(bytes, r),
            std::to_string(r) + " 0 obj\n<<\n/Count 4\n/First " + ref(1) + "\n/Last " + ref(4) + "\n>>\nendobj\n");
  EXPECT_EQ(ObjectText(bytes, r + 1), std::to_string(r + 1) + " 0 obj\n<<\n/Title (A)\n/Dest[" + pages[0] +
                                          " /XYZ 10 780 0]\n/Parent " + ref(0) + "\n/Next " + ref(4) +
                                          "\n/Count 2\n/First " + ref(2) + "\n/Last " + ref(3) + "\n>>\nendobj\n");
  EXPECT_NE(ObjectText(bytes, r + 3).find("/Prev " + ref(2) + "\n/Count 0\n>>"), std::string::npos);
  // A closed entry carries its count as a negative number: one descendant would appear on opening
  // B, hence -1.
  EXPECT_NE(ObjectText(bytes, r + 4)
                .find("/Title (B \\(closed\\))\n/Dest[" + pages[1] + " /XYZ 0 800 0]\n/Parent " + ref(0) + "\n/Prev " +
                      ref(1) + "\n/Count -1\n"),
            std::string::npos);
  EXPECT_NE(bytes.find("/Type/Catalog\n/Pages " + ObjRef(Pdf().PageTreeObjNo()) + "\n/Outlines " + ref(0) + "\n"),
            std::string::npos);
  const fs::path file = Save(bytes);
  ExpectValidPdf(file);
  const ToolResult outline = RunTool("mutool show " + Quoted(file) + " outline");
  EXPECT_NE(outline.Output.find("A.2"), std::string::npos) << outline.Output;
}

TEST_F(PdfObjectTest, AVeryDeepOutlineIsWrittenWithoutRecursion) {
  Open();
  constexpr int Depth = 50000;
  TQuibBookmark* item = &Pdf().RootBookmark();
  // Each entry becomes the child of the one before, giving a chain 50000 levels deep. A writer
  // that called itself once per level could run out of stack here.
  for (int level = 1; level <= Depth; ++level) item = &item->AddDescendant(1, 0, 0, u"x", true);
  const std::string bytes = Close();
  const auto& root = static_cast<const TPdfBookmark&>(Pdf().RootBookmark());
  // Every entry is open, so the root counts the whole chain, while the innermost entry, numbered
  // root plus 50000, has nothing below it and counts 0.
  EXPECT_NE(ObjectText(bytes, root.ObjNo()).find("/Count " + std::to_string(Depth) + "\n"), std::string::npos);
  EXPECT_NE(ObjectText(bytes, root.ObjNo() + Depth).find("/Count 0\n"), std::string::npos);
}

TEST_F(PdfObjectTest, NoOutlineWithoutBookmarks) {
  Open();
  EXPECT_EQ(Close().find("/Outlines"), std::string::npos);
}

// ---- Slide shows ---------------------------------------------------------------------------

// Collects the lines a writer is given.
class LineWriter final : public TPdfObjectWriter {
 public:
  std::int32_t NewObjNo() override { return 0; }
  std::int32_t BeginObject() override { return 0; }
  std::int32_t BeginReservedObject(std::int32_t aObjNo) override { return aObjNo; }
  // Copies the text, since the view it is given may point to a string that is gone once the call
  // returns.
  void EmitLine(std::string_view aLine) override { lines.emplace_back(aLine); }
  void EndDictObject() override {}
  std::span<const std::int32_t> PageObjNos() const override { return {}; }
  // Lengths and positions pass through unscaled and unflipped, unlike on the canvas, so expected
  // lines can be written without regard to a page height.
  std::string PdfLength(std::int32_t x) const override { return std::to_string(x); }
  std::string PdfY(std::int32_t y) const override { return std::to_string(y); }
  std::string PdfLiteralString(std::string_view aBytes, std::int32_t) const override {
    return "(" + std::string(aBytes) + ")";
  }
  std::string PdfTextString(std::u16string_view, std::int32_t) const override { return "()"; }
  std::string PdfNameTextString(std::u16string_view, std::int32_t) const override { return "()"; }
  void WriteLinkAction(std::u16string_view, std::int32_t) override {}
  std::vector<std::string> lines;
};

TEST_F(PdfObjectTest, SlideParametersBecomeTheTransitionEntries) {
  struct Case {
    TSlideTransitionStyle Style;
    TSlideTransitionSpeed Speed;
    std::uint8_t Direction;
    std::vector<std::string> Lines;
  };
  // The duration of 5 is the default, as no case sets one. The speeds map to 3, 2, 1, 0.7 and 0.4
  // seconds from very slow to very fast. What a direction number means depends on the style: 7 is
  // angle 0 for a wipe, 4 is 315 for glitter, and 1 is vertical for blinds.
  const Case cases[] = {
      {TSlideTransitionStyle::tnNone, TSlideTransitionSpeed::spNormal, 0, {"/Dur 5"}},
      {TSlideTransitionStyle::tnWipe,
       TSlideTransitionSpeed::spVerySlow,
       7,
       {"/Dur 5", "/Trans<</Type/Trans/D 3/S/Wipe/Di 0>>"}},
      {TSlideTransitionStyle::tnFlyOut,
       TSlideTransitionSpeed::spFast,
       3,
       {"/Dur 5", "/Trans<</Type/Trans/D 0.7/S/Fly/M/O/Di 270/SS 1.5>>"}},
      {TSlideTransitionStyle::tnBlinds,
       TSlideTransitionSpeed::spVeryFast,
       1,
       {"/Dur 5", "/Trans<</Type/Trans/D 0.4/S/Blinds/Dm/V>>"}},
      {TSlideTransitionStyle::tnBoxIn,
       TSlideTransitionSpeed::spSlow,
       0,
       {"/Dur 5", "/Trans<</Type/Trans/D 2/S/Box/M/I/Dm/H>>"}},
      {TSlideTransitionStyle::tnGlitter,
       TSlideTransitionSpeed::spNormal,
       4,
       {"/Dur 5", "/Trans<</Type/Trans/D 1/S/Glitter/Di 315>>"}},
      {TSlideTransitionStyle::tnDissolve,
       TSlideTransitionSpeed::spNormal,
       0,
       {"/Dur 5", "/Trans<</Type/Trans/D 1/S/Dissolve>>"}},
  };
  for (const Case& c : cases) {
    TSlideParams params(quib);
    params.SetTransitionStyle(c.Style);
    params.SetTransitionSpeed(c.Speed);
    params.SetDirection(c.Direction);
    LineWriter writer;
    CompletePageDictionary(params, writer);
    // The whole list is compared, so a style without a transition must yield the /Dur line alone
    // and no empty /Trans entry.
    EXPECT_EQ(writer.lines, c.Lines);
  }
  // The style is left as constructed, and this one has no transition entry to stand for it, so an
  // error is raised instead of writing a page without its transition.
  TSlideParams random(quib);
  LineWriter writer;
  EXPECT_TRUE(RaisedError([&] { CompletePageDictionary(random, writer); }).has_value());
}

TEST_F(PdfObjectTest, SlideShowPagesCarryTheirTransitions) {
  quib.SetViewerShowMode(TViewerShowMode::shSlideShow);
  // Set before the document opens, this applies to its first page. The second call comes after
  // NewPage and still reaches page two, because a page's dictionary is completed only when the
  // page ends.
  quib.SlideShow(4, TSlideTransitionStyle::tnSplitOut, TSlideTransitionSpeed::spNormal, 1);
  Open();
  quib.NewPage();
  quib.SlideShow(9, TSlideTransitionStyle::tnFade, TSlideTransitionSpeed::spSlow, 0);
  const std::string bytes = Close();
  const std::span<const std::int32_t> pages = Pdf().PageObjNos();
  EXPECT_NE(ObjectText(bytes, pages[0]).find("/Dur 4\n/Trans<</Type/Trans/D 1/S/Split/M/O/Dm/V>>\n>>"),
            std::string::npos);
  EXPECT_NE(ObjectText(bytes, pages[1]).find("/Dur 9\n/Trans<</Type/Trans/D 2/S/Fade>>\n>>"), std::string::npos);
  ExpectValidPdf(Save(bytes));
}

}  // namespace
}  // namespace quib::testing
