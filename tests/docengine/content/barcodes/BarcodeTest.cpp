// Barcodes in PDF documents: the symbols the advanced-features library draws,
// rendered at 300 dpi by both renderers and read back by a barcode reader,
// with no image in the file; the library's refusals as the engine's
// messages, leaving no earlier symbol behind; the default size; the
// settings, their records and their replay.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "docengine/content/tables/Band.h"
#include "docengine/content/barcodes/Barcode.h"
#include "docengine/content/barcodes/BarcodeDriver.h"
#include "docengine/content/tables/Cell.h"
#include "docengine/content/canvas/ContentClasses.h"
#include "docengine/content/images/MetafileGraphic.h"
#include "docengine/content/tables/Table.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/objects/TextSourceObjects.h"
#include "docengine/core/recording/QuibDocument.h"
#include "docengine/core/recording/RecordDump.h"
#include "docengine/core/styles/RenderingManager.h"
#include "docengine/core/text/AnsiText.h"
#include "platform/ui/TextControls.h"
#include "tests/docengine/support/PdfContentTestSupport.h"
#include "tests/docengine/support/PdfRenderSupport.h"
#include "tests/docengine/support/RaisedError.h"
#include "tests/docengine/support/TestFolder.h"

namespace quib::testing {
namespace {

using TStatus = TQuibVisualObjectStatus;

// A barcode the test can lock, as a put of it does.
class LockableBarcode : public TQuibBarcode {
 public:
  using TQuibBarcode::TQuibBarcode;
  // Makes the lock available to the test, which can then try settings on a locked barcode without
  // being in the middle of a put.
  void Lock(bool aValue) { SetPutLocked(aValue); }
};

// A copy of the barcode's class information with just the maker replaced, so the object is a
// LockableBarcode but has the ID and ancestry of an ordinary barcode.
TQuibVisualObjectClass LockableBarcodeClass() {
  TQuibVisualObjectClass info = TQuibBarcode::ClassInfo;
  info.Create = MakeVisualObject<LockableBarcode>;
  return info;
}

// The symbols a barcode reader finds in the image, "TYPE:data" each, sorted;
// what it says besides (it looks for a message bus) is left out.
std::set<std::string> ReadBarcodes(const fs::path& aImage) {
  // What the reader prints to its error stream is thrown away, so that the lines below are its
  // findings.
  const ToolResult read = RunTool("(zbarimg -q " + Quoted(aImage) + " 2>/dev/null)");
  // Being a set, it holds two equal symbols on a page once; a test cannot count symbols with it.
  std::set<std::string> found;
  for (const std::string& line : Lines(read.Output)) {
    if (!line.empty()) found.insert(line);
  }
  return found;
}

class BarcodeTest : public PdfContentTest {
 protected:
  BarcodeTest() { RegisterContentClasses(); }

  // Makes a barcode ready to be put. The value is not judged here: one that does not suit the type
  // is accepted and refused when it is drawn.
  TQuibBarcode& Barcode(const TQuibVariant& aValue, TBarcodeType aType, std::u16string_view aStyle = {}) {
    TQuibBarcode& barcode = Pdf().CreateBarcode(aStyle);
    barcode.SetBarcodeType(aType);
    barcode.Assign(aValue);
    return barcode;
  }
  static TQuibVariant Text(std::u16string aText) { return TQuibVariant::UString(std::move(aText)); }
  // Copies the recorder's code. It needs a call of CreateRecorder earlier in the test, since the
  // recorder is dereferenced without a check.
  std::vector<std::byte> RecordedCode() {
    const auto code = quib.Recorder()->Code();
    return {code.begin(), code.end()};
  }
};

TEST_F(BarcodeTest, ANewBarcodeIsCode39WithNormalBarsAndEverythingShown) {
  Open();
  TQuibBarcode& barcode = Pdf().CreateBarcode();
  EXPECT_EQ(barcode.BarcodeType(), TBarcodeType::bcCode39);
  EXPECT_EQ(barcode.BarThickness(), TBarThickness::btNormal);
  EXPECT_TRUE(barcode.AutoCheck());
  EXPECT_TRUE(barcode.ShowCheckDigit());
  EXPECT_TRUE(barcode.ShowMarginIndicator());
  EXPECT_TRUE(barcode.ShowText());
  EXPECT_EQ(barcode.Class().ID, TQuibVisualObjectClassID::voQuibBarcode);
  // A barcode is a kind of vector image, which is why a document with barcodes can do without
  // raster images.
  EXPECT_TRUE(barcode.Class().InheritsFrom(TQuibVectorImage::ClassInfo));
  Close();
}

TEST_F(BarcodeTest, SymbolsRenderedAt300DpiAreReadBackAndStayVectorGraphics) {
  struct Case {
    TBarcodeType type;
    std::u16string value;
    bool autoCheck;
    std::string read;  // what the reader gives
  };
  // Where the library adds a check digit, the reader's text is longer than the value: 1234567
  // comes back as 12345670. Code 39 goes without one, because the reader would otherwise give its
  // check character as part of the data.
  const std::vector<Case> cases{
      {TBarcodeType::bcCode39, u"12345", false, "CODE-39:12345"},
      {TBarcodeType::bcCode128, u"Dezozoro-42", true, "CODE-128:Dezozoro-42"},
      // The check digits come from the library.
      {TBarcodeType::bcEAN13, u"400638133393", true, "EAN-13:4006381333931"},
      {TBarcodeType::bcUPC_A, u"03600029145", true, "UPC-A:036000291452"},
      {TBarcodeType::bcInterleaved2Of5, u"1234567", true, "I2/5:12345670"},
      {TBarcodeType::bcCodabar, u"A40156B", false, "Codabar:A40156B"},
  };
  Open();
  // The symbols go down the page one under the other, each starting 40 below the border of the one
  // before, which leaves clear space for the reader to tell them apart.
  std::int32_t y = 30;
  for (const Case& c : cases) {
    TQuibBarcode& barcode = Barcode(Text(c.value), c.type, u"FontName=Arial;FontSize=10");
    barcode.SetAutoCheck(c.autoCheck);
    // At a point the barcode takes its symbol's own size.
    EXPECT_EQ(barcode.Put(60, y), TStatus::stOk);
    EXPECT_GT(barcode.ClientRect().Right - barcode.ClientRect().Left, 40);
    y = barcode.BorderRect().Bottom + 40;
  }
  const fs::path file = Save(Close(), "barcodes.pdf");
  ExpectValidPdf(file);
  const ToolResult images = RunTool("pdfimages -list " + Quoted(file));
  EXPECT_EQ(images.Status, 0) << images.Output;
  // The list starts with two heading lines, so exactly two line ends mean that the file holds no
  // image.
  EXPECT_EQ(std::count(images.Output.begin(), images.Output.end(), '\n'), 2) << images.Output;

  std::set<std::string> expected;
  for (const Case& c : cases) expected.insert(c.read);
  // zbar reports a UPC-A symbol as the EAN-13 it is part of unless asked.
  expected.erase("UPC-A:036000291452");
  // A UPC-A number becomes an EAN-13 by a 0 in front.
  expected.insert("EAN-13:0036000291452");
  const fs::path poppler = Dir() / "poppler.png";
  // With -singlefile, pdftoppm adds .png to the name it is given, so the name goes in without it
  // and poppler.png is what gets read.
  ASSERT_EQ(RunTool("pdftoppm -r 300 -gray -png -singlefile " + Quoted(file) + " " + Quoted(Dir() / "poppler")).Status,
            0);
  EXPECT_EQ(ReadBarcodes(poppler), expected);
  const fs::path mupdf = Dir() / "mupdf.png";
  ASSERT_EQ(RunTool("mutool draw -q -r 300 -c gray -o " + Quoted(mupdf) + " " + Quoted(file) + " 1").Status, 0);
  // Both renderers have to give a readable picture, so the result does not hang on how one of them
  // draws thin bars.
  EXPECT_EQ(ReadBarcodes(mupdf), expected);
  // The text under the bars is text of the page.
  const ToolResult text = RunTool("pdftotext " + Quoted(file) + " -");
  EXPECT_NE(text.Output.find("Dezozoro-42"), std::string::npos) << text.Output;
}

TEST_F(BarcodeTest, ValuesTheLibraryRefusesRaiseTheirMessagesAtDrawingTime) {
  struct Case {
    TBarcodeType type;
    std::u16string value;
    int errorNo;
    std::string text;
  };
  // Characters and length are told apart by the message: EANEIGHT has the eight characters of a
  // full EAN-8 and fails for its letters, while 123 has proper digits and fails for their number.
  const std::vector<Case> cases{
      {TBarcodeType::bcEAN8, u"12A4567", 8, "Invalid character in bar code"},
      {TBarcodeType::bcEAN8, u"EANEIGHT", 8, "Invalid character in bar code"},
      {TBarcodeType::bcEAN8, u"123", 72, "Invalid number of characters for specified bar code type"},
      {TBarcodeType::bcPostNet_A, u"1234", 72, "Invalid number of characters for specified bar code type"},
      {TBarcodeType::bcCode128C, u"12a4", 8, "Invalid character in bar code"},
      {TBarcodeType::bcCode93, u"lower", 8, "Invalid character in bar code"},
  };
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " " + UnicodeToUtf8(c.value));
    // Outside the guarded call on purpose: making the barcode and giving it the value must not
    // raise anything.
    TQuibBarcode& barcode = Barcode(Text(c.value), c.type);
    const std::optional<EQuibError> error = RaisedError([&] { barcode.Put(TRect{50, 50, 250, 150}); });
    // The optional is dereferenced below, so the test stops here if nothing was raised.
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->ErrorNo(), c.errorNo);
    EXPECT_EQ(error->StdMsg(), c.text);
    EXPECT_NE(error->Param1().find("Barcode"), std::string::npos) << error->Param1();
    barcode.Free();
  }
  // A value beyond 8-bit text.
  TQuibBarcode& wide = Barcode(Text(u"\u20AC12"), TBarcodeType::bcCode128);
  const std::optional<EQuibError> error = RaisedError([&] { wide.Put(TRect{50, 50, 250, 150}); });
  ASSERT_TRUE(error.has_value());
  // Such a value has an error number of its own and is not reported as an invalid character, which
  // would be 8.
  EXPECT_EQ(error->ErrorNo(), 83);
  wide.Free();
  Close();
}

TEST_F(BarcodeTest, ARefusedValueLeavesNoEarlierSymbolToDraw) {
  Open();
  // Seven digits are completed to an EAN-8, so there is a drawn symbol that the next value could
  // wrongly inherit.
  TQuibBarcode& barcode = Barcode(Text(u"1234567"), TBarcodeType::bcEAN8);
  ASSERT_EQ(barcode.Put(TRect{50, 50, 250, 150}), TStatus::stOk);
  ASSERT_NE(barcode.GetGraphic(), nullptr);
  EXPECT_FALSE(barcode.GetMetafile()->Empty());
  // The same object with letters: refused, and the drawn symbol is gone.
  barcode.Assign(Text(u"ABCDEFG"));
  const std::optional<EQuibError> error = RaisedError([&] { barcode.Put(TRect{50, 200, 250, 300}); });
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->ErrorNo(), 8);
  // The graphic is gone, while the metafile object is still there to be asked and is empty.
  EXPECT_EQ(barcode.GetGraphic(), nullptr);
  EXPECT_TRUE(barcode.GetMetafile()->Empty());
  Close();
}

TEST_F(BarcodeTest, TheDefaultSizeIsTheSymbolsOrFortyByTwentyMillimetres) {
  Open();
  // A value the library cannot size: 40 by 20 mm in points.
  TQuibBarcode& unsized = Barcode(Text(u"letters"), TBarcodeType::bcEAN13);
  // Laid out at that size, then refused at drawing time.
  const std::optional<EQuibError> refused = RaisedError([&] { unsized.Put(50, 50); });
  ASSERT_TRUE(refused.has_value());
  EXPECT_EQ(refused->ErrorNo(), 8);
  // Points per millimetre. 40 by 20 mm are 113.4 by 56.7 points, and the tolerance of 1 leaves
  // room for rounding to whole units.
  const double mm = 72 / 25.4;
  // The client rectangle was set before the refusal and can still be read after it.
  EXPECT_NEAR(unsized.ClientRect().Right - unsized.ClientRect().Left, 40 * mm, 1);
  EXPECT_NEAR(unsized.ClientRect().Bottom - unsized.ClientRect().Top, 20 * mm, 1);

  // Code 39 "12345" without check: 90 modules of 0.33 mm by about 59.
  TQuibBarcode& upright = Barcode(Text(u"12345"), TBarcodeType::bcCode39);
  // A check character would add another 13 modules to the 90 expected.
  upright.SetAutoCheck(false);
  EXPECT_EQ(upright.Put(50, 200), TStatus::stOk);
  const std::int32_t width = upright.ClientRect().Right - upright.ClientRect().Left;
  const std::int32_t height = upright.ClientRect().Bottom - upright.ClientRect().Top;
  // 29.7 mm, or about 84 points.
  EXPECT_NEAR(width, 90 * 0.33 * mm, 1);
  EXPECT_GT(width, height);

  // With the font at a quarter turn, the two are exchanged.
  TQuibBarcode& turned = Barcode(Text(u"12345"), TBarcodeType::bcCode39, u"FontDegreeAngle=90");
  turned.SetAutoCheck(false);
  EXPECT_EQ(turned.Put(50, 400), TStatus::stOk);
  // Compared exactly and not within a tolerance, since the turned barcode must have the same two
  // numbers, only exchanged.
  EXPECT_EQ(turned.ClientRect().Right - turned.ClientRect().Left, height);
  EXPECT_EQ(turned.ClientRect().Bottom - turned.ClientRect().Top, width);
  Close();
}

TEST_F(BarcodeTest, AClientRectangleOfNoHeightIsAnInternalErrorAtDrawingTime) {
  // In twips a client rectangle one unit high is no tenth of a millimetre.
  quib.SetLengthUnit(TLengthUnit::luTwip);
  Open();
  TQuibBarcode& barcode = Barcode(Text(u"12345"), TBarcodeType::bcCode39);
  // The width of 2900 twips is about 51 mm and would do; the height of one twip, about 0.018 mm,
  // is what comes out as zero.
  const std::optional<EQuibError> error = RaisedError([&] { barcode.Put(TRect{100, 100, 3000, 101}); });
  ASSERT_TRUE(error.has_value());
  // Internal errors have the number 0, and the parameter tells the place in the driver that raised
  // them.
  EXPECT_EQ(error->ErrorNo(), 0);
  EXPECT_EQ(error->Param1(), "TQuibBarcodeDriver.MakeMetafile #1");
  Close();
}

TEST_F(BarcodeTest, SettingsAreRecordedOnceAndNotAtAllWhenUnchangedEvenLocked) {
  quib.CreateRecorder();
  Open();
  // Static, so that the class information outlives the barcode made from it.
  static const TQuibVisualObjectClass lockable = LockableBarcodeClass();
  // The cast relies on the replaced maker; with the ordinary class information the object would
  // not be a LockableBarcode.
  auto& barcode = static_cast<LockableBarcode&>(Pdf().CreateVisualObject(lockable, nullptr, true, {}));
  barcode.Lock(true);
  // Unchanged values: nothing, even locked.
  barcode.SetBarcodeType(TBarcodeType::bcCode39);
  barcode.SetAutoCheck(true);
  barcode.SetShowText(true);
  // A real change meets the lock and raises 56, with the old type kept. The unchanged values above
  // got through because they are compared before the lock is looked at.
  const std::optional<EQuibError> locked = RaisedError([&] { barcode.SetBarcodeType(TBarcodeType::bcEAN13); });
  ASSERT_TRUE(locked.has_value());
  EXPECT_EQ(locked->ErrorNo(), 56);
  EXPECT_EQ(barcode.BarcodeType(), TBarcodeType::bcCode39);
  barcode.Lock(false);
  // From here on each value differs from that of a new barcode, so each has to leave a record.
  barcode.SetBarcodeType(TBarcodeType::bcEAN13);
  barcode.SetBarThickness(TBarThickness::btThick);
  barcode.SetAutoCheck(false);
  barcode.SetShowCheckDigit(false);
  barcode.SetShowMarginIndicator(false);
  barcode.SetShowText(false);
  // An integer value is passed on as its text.
  barcode.Assign(TQuibVariant::Integer(4006381));
  // Loads the value without drawing, which is enough to create the driver and to hand it the text.
  barcode.CheckAndLoad();
  ASSERT_NE(barcode.BarcodeDriver(), nullptr);
  EXPECT_EQ(barcode.BarcodeDriver()->Value(), u"4006381");
  Close();
  // The code is read after Close, when the document's records are complete.
  const std::string dump = DumpRecordedCode(RecordedCode(), CurrentFormatVersion);
  for (const char* expected : {"BarcodeType 3", "BarThickness 3", "AutoCheck False", "ShowCheckDigit False",
                               "ShowMarginIndicator False", "ShowText False", "BarcodeValue \"4006381\""}) {
    EXPECT_NE(dump.find(expected), std::string::npos) << expected << "\n" << dump;
  }
  // 14 is Code 39, the type a new barcode has. Its absence shows that setting it again at the
  // start left no record.
  EXPECT_EQ(dump.find("BarcodeType 14"), std::string::npos) << dump;
}

TEST_F(BarcodeTest, AReplayedDocumentDrawsTheSameSymbolFromTheRecordedValue) {
  quib.CreateRecorder();
  // The replayed file is compared byte for byte below, so nothing in it may depend on which run
  // wrote it.
  quib.SetFixedIdentity();
  Open();
  // The value comes from an edit, which the replay does not need.
  const platform::HeadlessTextControl edit(platform::TextControlKind::Edit, u"RECORDED-7");
  TQuibTextControlSource source(edit);
  TQuibBarcode& barcode = Pdf().CreateBarcode(u"FontName=Arial;FontSize=10");
  barcode.SetBarcodeType(TBarcodeType::bcCode128);
  barcode.Assign(source);
  ASSERT_EQ(barcode.Put(60, 60), TStatus::stOk);
  const std::string original = Close();
  const std::vector<std::byte> code = RecordedCode();
  // The record holds the text the edit had, not a reference to the control, so the replay can do
  // without it.
  EXPECT_NE(DumpRecordedCode(code, CurrentFormatVersion).find("BarcodeValue \"RECORDED-7\""), std::string::npos);

  const std::string replayed = ReplayedPdf(code);
  // Stronger than reading the symbol back: the whole file has to be the same.
  EXPECT_EQ(replayed, original);
  const fs::path file = Save(replayed, "replayed.pdf");
  ExpectValidPdf(file);
  ASSERT_EQ(RunTool("pdftoppm -r 300 -gray -png -singlefile " + Quoted(file) + " " + Quoted(Dir() / "replayed")).Status,
            0);
  EXPECT_EQ(ReadBarcodes(Dir() / "replayed.png"), std::set<std::string>{"CODE-128:RECORDED-7"});
}

TEST_F(BarcodeTest, EachRecordOfABoundBarcodeIsSizedFromItsOwnValue) {
  // Three records of one field, of 2, 10 and again 2 characters, so that a size carried over from
  // one record to the next would show.
  TestFolder::WriteBytes(Dir() / "codes.csv", "AB\r\nABCDEFGHIJ\r\nAB\r\n");
  Open();
  TQuibTable& table = Pdf().CreateTable(u"FontName=Arial;FontSize=10");
  table.Assign(TQuibVariant::UString(Utf8ToUnicode((Dir() / "codes.csv").string())));
  TQuibBand& detail = table.CreateBand(u"FontName=Arial;FontSize=10");
  // The detail band is repeated for each record, and with it the one barcode made in its cell.
  detail.SetRole(TBandRole::rlDetail);
  TQuibBarcode& barcode = detail.CreateCell(500).CreateBarcode(u"FontName=Arial;FontSize=10");
  barcode.SetBarcodeType(TBarcodeType::bcCode128);
  // The number is the index of the field in the record, here the first and only one.
  barcode.Bind(TQuibVariant::Integer(0));
  // Called to take away what has been drawn so far, so that the call after the put gives the
  // table's lines.
  Drawn();
  EXPECT_EQ(table.Put(TRect{50, 50, 550, 750}), TStatus::stOk);
  const std::vector<std::string> lines = Drawn();
  const fs::path file = Save(Close(), "bound.pdf");
  ExpectValidPdf(file);

  // The white background of each symbol, on the replay's fine grid: one per
  // record, as wide as that record's symbol.
  static const std::regex background(R"(^1 1 1 rg (-?[\d.]+) (-?[\d.]+) m (-?[\d.]+) )");
  std::vector<double> widths;
  for (const std::string& line : lines) {
    std::smatch match;
    // The path's first edge is horizontal, so the difference of its two x values is the width of
    // the background.
    if (std::regex_search(line, match, background)) widths.push_back(std::stod(match[3]) - std::stod(match[1]));
  }
  // Three records must give three backgrounds before they are indexed. Code 128 takes 11 modules
  // per character, start and check included, and 13 for the stop: 4 x 11 + 13 = 57 for "AB" and 12
  // x 11 + 13 = 145 for the ten letters.
  ASSERT_EQ(widths.size(), 3U);
  // Code 128 of "AB" is 57 modules, of "ABCDEFGHIJ" 145; the same value
  // twice is the same size.
  EXPECT_NEAR(widths[1] / widths[0], 145.0 / 57.0, 0.05);
  EXPECT_DOUBLE_EQ(widths[2], widths[0]);
  const fs::path image = Dir() / "bound";
  ASSERT_EQ(RunTool("pdftoppm -r 300 -gray -png -singlefile " + Quoted(file) + " " + Quoted(image)).Status, 0);
  const std::set<std::string> read = ReadBarcodes(Dir() / "bound.png");
  // The two symbols of "AB" are one entry in the set, so the test asks whether the texts are there
  // and not how many were read.
  EXPECT_TRUE(read.contains("CODE-128:AB")) << read.size();
  EXPECT_TRUE(read.contains("CODE-128:ABCDEFGHIJ")) << read.size();
}

TEST_F(BarcodeTest, SourcesOtherThanTextsIntegersAndEditsAreRefused) {
  Open();
  TQuibBarcode& barcode = Pdf().CreateBarcode();
  // Both calls are inside the guard, so it does not matter whether the source is refused when it
  // is assigned or when it is loaded.
  const std::optional<EQuibError> error = RaisedError([&] {
    // A floating point number is refused, although an integer is taken as its text.
    barcode.Assign(TQuibVariant::Double(1.5));
    barcode.CheckAndLoad();
  });
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->ErrorNo(), 70);
  // A text control of another kind than the edit of the replay test. Its one item would make a
  // valid value, so the refusal is for the kind of control.
  const platform::HeadlessTextControl list(platform::TextControlKind::ListBox, std::vector<std::u16string>{u"1"});
  TQuibTextControlSource source(list);
  // The same barcode is used again, which shows that the first refusal does not keep it from
  // judging a new source.
  const std::optional<EQuibError> listError = RaisedError([&] {
    barcode.Assign(source);
    barcode.CheckAndLoad();
  });
  ASSERT_TRUE(listError.has_value());
  EXPECT_EQ(listError->ErrorNo(), 70);
  Close();
}

}  // namespace
}  // namespace quib::testing
