// PDF/A-1b documents the concrete component makes with every kind of
// content the engine writes (Ansi and Unicode text with their embedded
// subsets, outlines, links and destinations, images with and without
// palettes, JPEG pictures, vector images, barcodes, notes, form fields of
// every kind, a signature) put through the PDF/A-1b checker of the tests
// and read by qpdf and both renderers; and what a PDF/A file may not hold
// (layers, attachments, media clips, masks, actions on events, links that
// start files) refused as it is asked for.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "docengine/content/annotations/Note.h"
#include "docengine/content/barcodes/Barcode.h"
#include "docengine/content/canvas/ContentClasses.h"
#include "docengine/content/forms/ControlButtons.h"
#include "docengine/content/forms/ControlEdits.h"
#include "docengine/content/forms/Signature.h"
#include "docengine/content/images/Image.h"
#include "docengine/content/images/MetafileGraphic.h"
#include "docengine/content/layers/Layer.h"
#include "docengine/content/text/Text.h"
#include "docengine/content/vectors/VectorImage.h"
#include "docengine/core/environment/QuibEnvironment.h"
#include "docengine/core/text/AnsiText.h"
#include "platform/images/JpegCodec.h"
#include "platform/metafile/EmfMetafile.h"
#include "platform/metafile/EmfRecordData.h"
#include "tests/docengine/support/PdfA1bCheck.h"
#include "tests/docengine/support/PdfContentTestSupport.h"
#include "tests/docengine/support/TestCertificates.h"
#include "tests/docengine/support/TovrelTestSupport.h"

namespace quib::testing {
namespace {

using TStatus = TQuibVisualObjectStatus;

// The red component sits in the lowest byte and blue in the highest, so 0x0000FF is red and
// 0xFF0000 is blue, the reverse of the usual web notation.
constexpr platform::TColor Red = 0x0000FF;
constexpr platform::TColor Blue = 0xFF0000;

// The message number and first parameter a call raised; 0 for none.
std::pair<int, std::string> Raised(const std::function<void()>& aCall) {
  // Only the engine's own error is caught here. An exception of another type leaves this function
  // and fails the test that made the call.
  try {
    aCall();
  } catch (const EQuibError& error) {
    return {error.ErrorNo(), error.Param1()};
  }
  // A call that goes through gives {0, ""}, which matches none of the expected refusals, so a
  // missing refusal shows up as a plain mismatch.
  return {0, {}};
}

// Paints upright stripes four pixels wide: x 0 to 3 gives x / 4 = 0 and red, 4 to 7 gives 1 and
// blue, 8 to 11 red again. A width of 16 holds four stripes. The pattern is the same for each
// format, so images made from it differ only in how their pixels are stored.
platform::TBitmap Stripes(int aWidth, int aHeight, platform::TPixelFormat aFormat) {
  platform::TBitmap bitmap(aWidth, aHeight, aFormat);
  for (int y = 0; y < aHeight; ++y) {
    for (int x = 0; x < aWidth; ++x) bitmap.SetPixel(x, y, (x / 4) % 2 == 0 ? Red : Blue, 255);
  }
  return bitmap;
}

// A metafile of a framed square with a diagonal, 100 by 100 pixels.
std::unique_ptr<TMetafile> Drawing() {
  platform::TEmfHeader header;
  // The header's sizes have to agree with each other. 1000 pixels over 100 millimetres make 10
  // pixels per millimetre, so the 100 pixels of Bounds are 10 mm, which Frame states as 1000
  // because it counts in hundredths of a millimetre. Change one of the four and the others must
  // follow.
  header.Device = {1000, 1000};
  header.Millimeters = {100, 100};
  header.Bounds = {0, 0, 100, 100};
  header.Frame = {0, 0, 1000, 1000};
  std::vector<platform::TEmfRecord> records;
  // The rectangle runs from 10 to 90 and so stays 10 pixels inside the bounds on each side.
  records.push_back(platform::MakeEmfRect(platform::TEmfRecordType::Rectangle, platform::TEmfRectL{10, 10, 90, 90}));
  const platform::TEmfMetafile emf(std::move(header), std::move(records));
  auto metafile = std::make_unique<TMetafile>();
  // The drawing goes through its file format, written to bytes and read back, so the metafile is
  // loaded the way a stored one would be. A failed load is reported, but the object is still
  // returned.
  EXPECT_TRUE(metafile->LoadFromBytes(emf.Write()));
  return metafile;
}

class PdfAConformanceTest : public TovrelTest {
 protected:
  // googletest builds a new fixture for each test, so this runs before each test body. PDF/A is
  // therefore already switched on when a test calls BeginDoc, and the tests need not ask for it
  // themselves.
  PdfAConformanceTest() {
    RegisterContentClasses();
    QuibEnvironment().LibraryPath = QUIB_TEST_INSTALLED_DIR;
    tovrel.SetPDF_A(true);
  }
  TQuibCanvas& Canvas() { return tovrel.Canvas(); }

  // The file keeps the rules, qpdf and both renderers read it, and poppler
  // and mupdf find the texts on its first page.
  void ExpectConformingFile(const fs::path& aFile, const std::vector<std::u16string>& aTexts) {
    // With DZ_KEEP_PDF set, the file is copied before the checks, so one that fails them is kept
    // too. The value is put straight in front of the test's name: "/tmp/" gives
    // "/tmp/ASignedDocumentKeepsTheRules.pdf", so a folder needs its closing slash. A copy from an
    // earlier run is replaced.
    if (const char* keep = std::getenv("DZ_KEEP_PDF")) {
      fs::copy_file(aFile, std::string(keep) + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".pdf",
                    fs::copy_options::overwrite_existing);
    }
    // The checker returns its findings as text, and comparing that with an empty string makes a
    // failure print them.
    EXPECT_EQ(PdfA1bBreaches(aFile), "");
    CheckPdf(aFile);
    // Both tools are held to page 1 and write to standard output, poppler explicitly in UTF-8, the
    // encoding the expected texts are converted to below.
    const std::string poppler = RunTool("pdftotext -enc UTF-8 -f 1 -l 1 " + Quoted(aFile) + " -").Output;
    const std::string mupdf = RunTool("mutool draw -q -F txt -o - " + Quoted(aFile) + " 1").Output;
    // Each text is searched as one unbroken piece in both outputs. A text that wraps on the page
    // would be split by a line break and not be found, so callers should pass only texts that stay
    // on one line.
    for (const std::u16string& text : aTexts) {
      EXPECT_NE(poppler.find(UnicodeToUtf8(text)), std::string::npos) << UnicodeToUtf8(text) << "\n" << poppler;
      EXPECT_NE(mupdf.find(UnicodeToUtf8(text)), std::string::npos) << UnicodeToUtf8(text) << "\n" << mupdf;
    }
  }

  // Fields of every kind, with values, below aTop.
  void PutFields(std::int32_t aTop) {
    // The fields take up 160 units below aTop, in a left column from 72 to 300 and a right one
    // from 320 to 520. Callers have to keep that area free. The edit's value holds a dash and a
    // raised three, and callers search for it on the page.
    TQuibEdit& edit = Canvas().CreateEditBox();
    edit.SetTitle(u"Material");
    edit.Assign(TQuibVariant::UString(u"Mineral wool – 40 kg/m³"));
    EXPECT_EQ(edit.Put(TRect{72, aTop, 300, aTop + 30}), TStatus::stOk);
    TQuibCheck& check = Canvas().CreateCheckBox();
    check.SetTitle(u"Cavity insulated");
    check.Assign(TQuibVariant::Boolean(true));
    EXPECT_EQ(check.Put(72, aTop + 40), TStatus::stOk);
    TQuibRadioGroup& group = Canvas().CreateRadioGroup();
    // The three buttons have to exist before the group is given its value, since the value chooses
    // among them.
    for (const char16_t* title : {u"Rigid wall", u"Light wall", u"Panel"}) group.CreateRadioButton().SetTitle(title);
    group.Assign(TQuibVariant::Integer(1));
    EXPECT_EQ(group.Put(TRect{72, aTop + 80, 300, aTop + 160}), TStatus::stOk);
    TQuibCombo& combo = Canvas().CreateComboBox();
    // The choice counts from zero: 1 selects "Stinson", the second entry, and the first test looks
    // for that name on the page.
    combo.Assign(TQuibVariant::UString(u"Mechel;Stinson;Beranek"), TQuibVariant::Integer(1));
    EXPECT_EQ(combo.Put(TRect{320, aTop, 520, aTop + 30}), TStatus::stOk);
    TQuibList& list = Canvas().CreateListBox();
    list.Assign(TQuibVariant::UString(u"Slats;Slots;Perforations"), TQuibVariant::Integer(2));
    EXPECT_EQ(list.Put(TRect{320, aTop + 40, 520, aTop + 100}), TStatus::stOk);
    TQuibButton& button = Canvas().CreateButton();
    button.SetTitle(u"Calculate");
    EXPECT_EQ(button.Put(TRect{320, aTop + 120, 420, aTop + 150}), TStatus::stOk);
  }
};

TEST_F(PdfAConformanceTest, AnAnsiDocumentWithEveryKindOfContentKeepsTheRules) {
  // The properties mix accented letters, a dash and a euro sign. The subject's angle brackets and
  // ampersand must be escaped wherever it is written as XML, as in the XMP metadata that PDF/A
  // requires.
  tovrel.SetTitle("Chapter 3 – Über 5 €");
  tovrel.SetAuthor("Åsa Öberg");
  tovrel.SetSubject("Absorbers <and> panels & slats");
  tovrel.SetKeywords("absorption; NRC");
  tovrel.SetViewerFitMode(TDisplayFitMode::ftPage);
  tovrel.BeginDoc();
  Canvas().SetStyle(u"FontName=Arial;FontSize=12");
  // This writes the text on the page as well as the outline entry, which is why the same words are
  // expected in the extracted page text.
  Canvas().WriteBookmark(72, 60, u"Chapter 3 – Über 5 €", 1, true);
  // The name has to match the "Results" that the link back and the opening action below refer to.
  Canvas().DefineName(72, 60, u"Results");
  Canvas().SetStyle(u"FontName=Arial;FontSize=10;FontBold=1;FontUnderline=1");
  Canvas().TextOut(72, 90, u"Absorption at 500 Hz: 0.85");
  Canvas().SetStyle(u"FontName=Times New Roman;FontSize=10;FontItalic=1");
  Canvas().WriteLink(72, 110, u"The standard online", u"https://example.org/iso354");
  // The page this link leads to does not exist yet. The NewPage call further down provides it, so
  // the document must keep its second page.
  Canvas().WriteLink(300, 110, u"Next page", u"NextPage");
  Canvas().WriteLink(400, 110, u"Back to the results", u"Results");
  // A jump to a place in the document is accepted as an opening action, while the last test shows
  // a form reset and a script on the same event being refused.
  Canvas().Trigger(TDocumentEvent::evOnOpen, TQuibAction::acLink, u"Results");
  TQuibText& paragraph = Canvas().CreateText(u"FontName=Arial;FontSize=9;BookmarkLevel=2");
  paragraph.Assign(TQuibVariant::UString(u"A porous layer of 50 mm on a rigid wall – measured in the "
                                         u"reverberation room; the values are practical ones."));
  EXPECT_EQ(paragraph.Put(TRect{72, 130, 300, 200}), TStatus::stOk);

  // This one bitmap feeds the 24-bit picture and both JPEG files, so the colour and grey pictures
  // start from the same pixels.
  const platform::TBitmap colour = Stripes(16, 8, platform::TPixelFormat::pf24bit);
  TBitmap colourGraphic(colour);
  Canvas().StretchDraw(TRect{320, 130, 400, 170}, colourGraphic);
  TBitmap paletteGraphic(Stripes(16, 8, platform::TPixelFormat::pf8bit));
  Canvas().StretchDraw(TRect{410, 130, 490, 170}, paletteGraphic);
  // This bitmap is never painted. Its one-bit format is what matters here, not its picture.
  TBitmap blackAndWhite(platform::TBitmap(16, 8, platform::TPixelFormat::pf1bit));
  Canvas().StretchDraw(TRect{500, 130, 580, 170}, blackAndWhite);
  const std::vector<std::uint8_t> jpeg = platform::EncodeJpeg(colour, 90, false);
  const fs::path colourJpeg = File("colour.jpg");
  TestFolder::WriteBytes(colourJpeg, std::string(jpeg.begin(), jpeg.end()));
  // The last argument makes the encoder write grey, so the document holds a JPEG of each colour
  // kind.
  const std::vector<std::uint8_t> grey = platform::EncodeJpeg(colour, 90, true);
  const fs::path greyJpeg = File("grey.jpg");
  TestFolder::WriteBytes(greyJpeg, std::string(grey.begin(), grey.end()));
  Canvas().StretchDrawFromFile(TRect{320, 180, 400, 220}, Utf8ToUnicode(colourJpeg.string()));
  Canvas().StretchDrawFromFile(TRect{410, 180, 490, 220}, Utf8ToUnicode(greyJpeg.string()));

  TQuibVectorImage& vector = Canvas().CreateVectorImage();
  // The metafile lives until the test ends and so outlasts EndDoc, when the document is finished.
  const std::unique_ptr<TMetafile> drawing = Drawing();
  vector.Assign(*drawing);
  EXPECT_EQ(vector.Put(TRect{320, 230, 400, 310}), TStatus::stOk);
  // The style sets the font of the readable caption. That caption is why "DZ-2024-354" can be
  // found as text, which the bars alone would not give.
  TQuibBarcode& barcode = Canvas().CreateBarcode(u"FontName=Arial;FontSize=8");
  barcode.SetBarcodeType(TBarcodeType::bcCode128);
  barcode.Assign(TQuibVariant::UString(u"DZ-2024-354"));
  EXPECT_EQ(barcode.Put(TRect{410, 230, 580, 290}), TStatus::stOk);
  TQuibNote& note = Canvas().CreateNote();
  note.SetTitle(u"Reviewer – Ö");
  note.Assign(TQuibVariant::UString(u"Check the cavity depth: 5 € per m² more"));
  EXPECT_EQ(note.Put(300, 60), TStatus::stOk);
  // The fields fill 330 to 490, clear of the vector image that ends at 310.
  PutFields(330);
  tovrel.NewPage();
  Canvas().SetStyle(u"FontName=Arial;FontSize=12");
  Canvas().WriteBookmark(72, 60, u"Appendix", 1, false);
  Canvas().TextOut(72, 80, u"Appendix – page 2");
  tovrel.EndDoc();

  // The list covers drawn text, a bookmark, a link, a field's title, the values of two fields and
  // the barcode's caption. The appendix is left out because only the first page is searched.
  ExpectConformingFile(File("out.pdf"), {u"Absorption at 500 Hz: 0.85", u"Chapter 3 – Über 5 €",
                                         u"The standard online", u"Cavity insulated", u"Mineral wool – 40 kg/m³",
                                         u"Stinson", u"DZ-2024-354"});
}

TEST_F(PdfAConformanceTest, AUnicodeDocumentWithItsSubsetsKeepsTheRules) {
  // Greek and Cyrillic do not fit together in one single-byte Ansi code page, so this document
  // needs the Unicode encoding, chosen before BeginDoc.
  tovrel.SetTextEncoding(TTextEncoding::tcUnicode);
  tovrel.SetTitle("Ηχοαπορρόφηση – Звукопоглощение");
  tovrel.BeginDoc();
  Canvas().SetStyle(u"FontName=DejaVu Sans;FontSize=12");
  Canvas().WriteBookmark(72, 60, u"Συντελεστής α – Коэффициент", 1, true);
  Canvas().TextOut(72, 90, u"Συντελεστής ηχοαπορρόφησης 0,85 – €");
  // A second font puts the Cyrillic line into a different subset from the Greek one above.
  Canvas().SetStyle(u"FontName=Arial;FontSize=10;FontBold=1");
  Canvas().TextOut(72, 110, u"Коэффициент звукопоглощения");
  TQuibNote& note = Canvas().CreateNote();
  note.Assign(TQuibVariant::UString(u"Έλεγχος – проверка"));
  EXPECT_EQ(note.Put(400, 60), TStatus::stOk);
  PutFields(150);
  tovrel.EndDoc();

  ExpectConformingFile(File("out.pdf"), {u"Συντελεστής ηχοαπορρόφησης 0,85 – €", u"Коэффициент звукопоглощения",
                                         u"Mineral wool – 40 kg/m³"});
}

// The signed file is the security library's rewrite of the document: it
// keeps the rules too, and its signature is valid.
TEST_F(PdfAConformanceTest, ASignedDocumentKeepsTheRules) {
  const SelfSigned signer{TestKey::Rsa, "Test Signer"};
  signer.WritePkcs12(File("signer.p12"), "pw");
  // The certificate is loaded from a file with its password, and the number returned is what ties
  // the signature field to it below.
  const int certificate = tovrel.LoadCertificate(File("signer.p12").string(), "pw");
  tovrel.BeginDoc();
  Canvas().SetStyle(u"FontName=Arial;FontSize=12");
  Canvas().TextOut(72, 60, u"Signed results");
  TQuibSignature& signature = Canvas().CreateSignature();
  signature.SetCertificate(certificate);
  EXPECT_EQ(signature.Put(72, 100), TStatus::stOk);
  PutFields(250);
  tovrel.EndDoc();

  const fs::path file = File("out.pdf");
  ExpectConformingFile(file, {u"Signed results", u"I am the author"});
  const ToolResult verified = RunTool("pdfsig " + Quoted(file));
  // pdfsig judges the signature and the trust in its certificate separately. Only the first is
  // checked, since a self-signed certificate has no trusted issuer.
  EXPECT_NE(verified.Output.find("Signature Validation: Signature is Valid."), std::string::npos) << verified.Output;
}

// What a PDF/A file may not hold is refused as it is asked for, and the
// document goes on to a file that keeps the rules.
TEST_F(PdfAConformanceTest, WhatAPdfAFileMayNotHoldIsRefused) {
  tovrel.BeginDoc();
  Canvas().SetStyle(u"FontName=Arial;FontSize=12");
  Canvas().TextOut(72, 60, u"Refusals");
  // The file really exists, so refusing the link to it cannot be put down to a missing target.
  const fs::path existing = File("report.txt");
  TestFolder::WriteBytes(existing, "text");
  // Creating the image and the field is allowed. Only the mask, the transparent colour and the
  // field's action asked of them later are refused.
  TQuibImage& masked = Canvas().CreateImage();
  TQuibEdit& edit = Canvas().CreateEditBox();
  struct TCase {
    const char* Name;
    std::function<void()> Call;
    std::string Param;
    // Most cases expect message 52 and leave this out. The media clip alone gives 51, as its
    // refusal is about the PDF version.
    int Number = 52;
  };
  // The calls capture by reference and run only in the loop below, while the image, the field and
  // the path still exist. No mask.bmp is written, so that refusal has to come without the file.
  const TCase cases[] = {
      {"a layer", [&] { Canvas().CreateLayer(); }, "Layer"},
      {"an attachment", [&] { Canvas().CreateAttachment(); }, "Attachment"},
      // A clip needs PDF 1.5, and PDF/A is PDF 1.4.
      {"a media clip", [&] { Canvas().CreateMediaClip(); }, "MediaClip", 51},
      {"a mask", [&] { masked.ApplyMask(TQuibVariant::UString(u"mask.bmp"), 0, 0, TImageMaskMode::mkLuminosity, 100); },
       "ApplyMask"},
      {"a transparent colour", [&] { masked.MakeTransparent(); }, "MakeTransparent"},
      {"an action of a field", [&] { edit.Trigger(TControlEvent::evOnChange, TQuibAction::acLink, u"NextPage"); },
       "Trigger"},
      {"a link on closing", [&] { Canvas().Trigger(TDocumentEvent::evOnClose, TQuibAction::acLink, u"FirstPage"); },
       "Trigger"},
      {"a form reset on opening",
       [&] { Canvas().Trigger(TDocumentEvent::evOnOpen, TQuibAction::acResetForm, {}); }, "ResetForm"},
      {"a script", [&] { Canvas().Trigger(TDocumentEvent::evOnOpen, TQuibAction::acJavaScript, u"app.beep()"); },
       "JavaScript"},
      {"a link that starts a file", [&] { Canvas().SetLink(72, 60, 200, 80, Utf8ToUnicode(existing.string())); },
       "Link to " + existing.string()},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Number and parameter are compared together, and a mismatch does not stop the loop, so one
    // run reports each case that fails.
    EXPECT_EQ(Raised(c.Call), std::make_pair(c.Number, c.Param));
  }
  // The field whose action was refused still takes a value and can be placed, so the refusal has
  // not spoiled it.
  edit.Assign(TQuibVariant::UString(u"Still here"));
  EXPECT_EQ(edit.Put(TRect{72, 100, 300, 130}), TStatus::stOk);
  tovrel.EndDoc();
  ExpectConformingFile(File("out.pdf"), {u"Refusals"});
}

}  // namespace
}  // namespace quib::testing
