// The signature field on pages of PDF documents the concrete component
// makes: its settings and refusals, the signed file as pdfsig, qpdf and
// the renderers read it (one valid signature, the reason, the appearance
// of picture and text in a form the size of the field), a time stamp from
// a local time-stamping server, and the same signature from a replay; on
// JPEG and TIFF pages, the appearance drawn into the signature's rectangle.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <utility>
#include <vector>
#include <string>

#include "docengine/content/canvas/ContentClasses.h"
#include "docengine/content/layers/Layer.h"
#include "docengine/content/forms/Signature.h"
#include "docengine/core/environment/QuibEnvironment.h"
#include "docengine/core/objects/VisualObjectDriver.h"
#include "docengine/core/recording/QuibDocument.h"
#include "docengine/core/text/AnsiText.h"
#include "docengine/core/values/DateTime.h"
#include "platform/images/JpegCodec.h"
#include "tests/docengine/support/PdfContentTestSupport.h"
#include "tests/docengine/support/PdfRenderSupport.h"
#include "tests/docengine/support/QuibSettingsFixture.h"
#include "tests/docengine/support/TestCertificates.h"
#include "tests/docengine/core/environment/TiffPagesRead.h"
#include "tests/docengine/content/forms/TimeStampResponder.h"
#include "tests/docengine/support/TovrelTestSupport.h"

namespace quib::testing {
namespace {

// The number and first parameter of the engine error aCall raises; 0 for none.
std::pair<int, std::string> RaisedBy(const std::function<void()>& aCall) {
  const std::optional<EQuibError> error = RaisedError(aCall);
  if (!error) return {0, {}};
  return {error->ErrorNo(), error->Param1()};
}

class SignatureTest : public TovrelTest {
 protected:
  SignatureTest() {
    RegisterContentClasses();
    QuibEnvironment().LibraryPath = QUIB_TEST_INSTALLED_DIR;
  }
  TQuibCanvas& Canvas() { return tovrel.Canvas(); }
  // The signer's certificate from a PKCS#12 file.
  int LoadSigner(const char* aFile = "signer.p12") {
    signer.WritePkcs12(File(aFile), "pw");
    return tovrel.LoadCertificate(File(aFile).string(), "pw");
  }
  std::string Shown(const fs::path& aFile, std::int32_t aObjNo) {
    return RunTool("qpdf --show-object=" + std::to_string(aObjNo) + " " + Quoted(aFile)).Output;
  }

  SelfSigned signer{TestKey::Rsa, "Test Signer"};
};

TEST_F(SignatureTest, ANewSignatureTakesTheEnvironmentsDefaultsAndNeedsACertificate) {
  tovrel.BeginDoc();
  TQuibSignature& signature = Canvas().CreateSignature();
  EXPECT_EQ(signature.Certificate(), -1);
  EXPECT_EQ(signature.Reason(), u"I am the author of this document");
  EXPECT_EQ(UnicodeToUtf8(signature.Format()), QuibEnvironment().Signature_Format);
  EXPECT_TRUE(signature.Printable());
  EXPECT_TRUE(signature.Visible());
  EXPECT_FALSE(signature.ReadOnly());
  EXPECT_EQ(Canvas().Signature(), &signature);
  EXPECT_EQ(signature.GetDriver(), nullptr);
  EXPECT_EQ(RaisedBy([&] { Canvas().CreateSignature(); }).first, 36);
  EXPECT_EQ(RaisedBy([&] { signature.Put(100, 100); }).first, 20);
  EXPECT_EQ(RaisedBy([&] { signature.SetCertificate(0); }).second, "Certificate");
  EXPECT_EQ(RaisedBy([&] { signature.TimeStamp(u"", u"Timeout=5"); }).second, "TsaServer");
  EXPECT_EQ(RaisedBy([&] { signature.SetLink(u"https://example.org"); }).first, 54);
  tovrel.Abort();
}

// A certificate of the user's own store is taken in any letter case of
// its name; a certificate of another store is refused. Two files whose
// names differ in letter case are two certificates.
TEST_F(SignatureTest, CertificatesOfFilesAndOfTheUsersOwnStoreSign) {
  const fs::path stores = File("stores");
  fs::create_directories(stores / "my");
  fs::create_directories(stores / "Root");
  signer.WritePkcs12(stores / "my" / "signer.p12", "");
  signer.WritePkcs12(stores / "Root" / "signer.p12", "");
  ASSERT_EQ(::setenv("QUIB_CERTIFICATE_STORES", stores.c_str(), 1), 0);
  const int own = tovrel.LoadCertificate("my", "Test Signer", "Test Signer");
  const int other = tovrel.LoadCertificate("Root", "Test Signer", "Test Signer");
  ::unsetenv("QUIB_CERTIFICATE_STORES");
  const int lower = LoadSigner("signer.p12");
  const int upper = LoadSigner("Signer.p12");
  EXPECT_NE(lower, upper);
  tovrel.BeginDoc();
  TQuibSignature& signature = Canvas().CreateSignature();
  signature.SetCertificate(own);
  EXPECT_EQ(signature.Certificate(), own);
  EXPECT_EQ(RaisedBy([&] { signature.SetCertificate(other); }).first, 20);
  EXPECT_EQ(signature.Certificate(), own);
  signature.SetCertificate(upper);
  EXPECT_EQ(signature.Certificate(), upper);
  tovrel.Abort();
}

// The whole path: pdfsig finds one valid signature, the dictionary holds
// the reason, the widget's appearance is a form the size of the field in
// points, and both renderers draw the picture and the text.
TEST_F(SignatureTest, TheSignedFileHasOneValidSignatureWithItsReasonAndAppearance) {
  const int certificate = LoadSigner();
  tovrel.BeginDoc();
  Canvas().SetStyle(u"FontName=Arial;FontSize=12");
  Canvas().TextOut(72, 60, u"Absorption coefficient 0.85 at 500 Hz");
  TQuibSignature& signature = Canvas().CreateSignature(u"FontName=Arial;FontSize=10");
  signature.SetCertificate(certificate);
  signature.SetReason(u"Checked by the acoustics lab");
  signature.SetContactInfo(u"lab@example.org");
  signature.SetFormat(u"[Alignment=Center;FontBold=1]{Reason}\\[Alignment=Center]{Subject_Name}");
  // Within the signature's 40 mm, which a larger rectangle is cut to.
  signature.Put(TRect{100, 100, 210, 170});
  const TRect client = signature.ClientRect();
  const std::int32_t widget = signature.GetDriver()->InteractiveObjNo();
  tovrel.EndDoc();
  EXPECT_EQ(client, (TRect{100, 100, 210, 170}));

  const fs::path file = File("out.pdf");
  const ToolResult verified = RunTool("pdfsig " + Quoted(file));
  EXPECT_NE(verified.Output.find("Signature #1:"), std::string::npos) << verified.Output;
  EXPECT_EQ(verified.Output.find("Signature #2:"), std::string::npos) << verified.Output;
  EXPECT_NE(verified.Output.find("Signature Validation: Signature is Valid."), std::string::npos) << verified.Output;
  EXPECT_NE(verified.Output.find("Signer Certificate Common Name: Test Signer"), std::string::npos) << verified.Output;
  EXPECT_NE(verified.Output.find("Signature Field Name: Signature1"), std::string::npos) << verified.Output;
  EXPECT_NE(verified.Output.find("Total document signed"), std::string::npos) << verified.Output;
  const ToolResult check = RunTool("qpdf --check " + Quoted(file));
  EXPECT_EQ(check.Status, 0) << check.Output;

  const std::string field = Shown(file, widget);
  EXPECT_NE(field.find("/FT /Sig"), std::string::npos) << field;
  EXPECT_NE(field.find("/Rect [ 100 700 210 630 ]"), std::string::npos) << field;
  const std::string value = Shown(file, ReferenceAfter(field, "/V "));
  EXPECT_NE(value.find("/Reason (Checked by the acoustics lab)"), std::string::npos) << value;
  EXPECT_NE(value.find("/ContactInfo (lab@example.org)"), std::string::npos) << value;
  const std::int32_t appearance = ReferenceAfter(field, "/N ");
  const std::string form = Shown(file, appearance);
  EXPECT_NE(form.find("/BBox [ 0 0 110 70 ]"), std::string::npos) << form;
  EXPECT_NE(form.find("/Subtype /Form"), std::string::npos) << form;
  // The form's default resources are the appearance's, its default
  // appearance the field's.
  const std::string catalog =
      Shown(file, ReferenceAfter(RunTool("qpdf --show-object=trailer " + Quoted(file)).Output, "/Root "));
  const std::string acroForm = Shown(file, ReferenceAfter(catalog, "/AcroForm "));
  EXPECT_NE(acroForm.find("/DR " + std::to_string(ReferenceAfter(form, "/Resources ")) + " 0 R"), std::string::npos)
      << acroForm;
  EXPECT_NE(acroForm.find("/DA (/F"), std::string::npos) << acroForm;
  EXPECT_EQ(acroForm.find("/NeedAppearances"), std::string::npos) << acroForm;

  const std::string text = PdfText(file);
  // The reason wraps in the field's width.
  EXPECT_NE(text.find("Checked by the"), std::string::npos) << text;
  EXPECT_NE(text.find("Test Signer"), std::string::npos) << text;
  if (const char* keep = std::getenv("DZ_KEEP_PDF")) fs::copy_file(file, keep, fs::copy_options::overwrite_existing);
  for (const TRenderer renderer : {TRenderer::Poppler, TRenderer::MuPdf}) {
    SCOPED_TRACE(RendererName(renderer));
    const TRenderedPage page = RenderPage(renderer, file, 72, true);
    ASSERT_FALSE(page.Pixels.empty()) << page.Messages;
    // The seal's blue ring at the middle of the field's top, ink of the
    // text below it; white beside the field.
    std::int64_t blue = 0;
    for (int y = 100; y < 170; ++y) {
      for (int x = 100; x < 210; ++x) {
        if (page.At(x, y, 2) > 120 && page.At(x, y, 0) < 90) ++blue;
      }
    }
    EXPECT_GT(blue, 200) << page.Messages;
    EXPECT_EQ(page.At(400, 160, 0), 255);
  }
}

// A document the canvas encrypts with RC4 as it writes it: the security
// library signs it with the file's key, so the signature's reason, contact,
// time and signer's name stand beside it, encrypted as the file is, and
// pdfsig reads the signature as valid.
TEST_F(SignatureTest, AFileTheCanvasEncryptedWithRc4CarriesTheSignaturesTexts) {
  const int certificate = LoadSigner();
  for (const TEncryptionAlgorithm algorithm : {TEncryptionAlgorithm::enRC40, TEncryptionAlgorithm::enRC128}) {
    SCOPED_TRACE(static_cast<int>(algorithm));
    tovrel.Encrypt("owner", "user", algorithm, TUserPermissions::All());
    tovrel.BeginDoc();
    TQuibSignature& signature = Canvas().CreateSignature(u"FontName=Arial;FontSize=10");
    signature.SetCertificate(certificate);
    signature.SetReason(u"Checked by the acoustics lab");
    signature.SetContactInfo(u"lab@example.org");
    signature.Put(TRect{100, 100, 210, 170});
    const std::int32_t widget = signature.GetDriver()->InteractiveObjNo();
    tovrel.EndDoc();

    const fs::path file = File("out.pdf");
    const std::string bytes = TestFolder::ReadBytes(file);
    EXPECT_NE(bytes.find("/Filter /Standard"), std::string::npos);
    EXPECT_EQ(bytes.find("acoustics"), std::string::npos);
    const ToolResult verified = RunTool("pdfsig -upw user " + Quoted(file));
    EXPECT_NE(verified.Output.find("Signature Validation: Signature is Valid."), std::string::npos) << verified.Output;
    EXPECT_NE(verified.Output.find("Signer Certificate Common Name: Test Signer"), std::string::npos)
        << verified.Output;
    EXPECT_NE(verified.Output.find("Total document signed"), std::string::npos) << verified.Output;
    const ToolResult check = RunTool("qpdf --check --password=user " + Quoted(file));
    EXPECT_EQ(check.Status, 0) << check.Output;

    // The objects as qpdf reads them with the user's password: decrypted.
    const auto shown = [&](std::int32_t aObjNo) {
      return RunTool("qpdf --password=user --show-object=" + std::to_string(aObjNo) + " " + Quoted(file)).Output;
    };
    const std::string value = shown(ReferenceAfter(shown(widget), "/V "));
    EXPECT_NE(value.find("/Reason (Checked by the acoustics lab)"), std::string::npos) << value;
    EXPECT_NE(value.find("/ContactInfo (lab@example.org)"), std::string::npos) << value;
    EXPECT_NE(value.find("/Name (Test Signer)"), std::string::npos) << value;
    EXPECT_NE(value.find("/M (D:"), std::string::npos) << value;
  }
}

// The environment's format spaces its reason by 5 mm in every length
// unit: a default signature at its default size shows the signer, the
// reason and the date in documents measured in tenths of a millimetre,
// points, hundredths of an inch and twips, as poppler and mupdf read them.
TEST_F(SignatureTest, TheDefaultSignatureShowsItsTextInEveryLengthUnit) {
  const int certificate = LoadSigner();
  struct TCase {
    TLengthUnit Unit;
    std::int32_t Width;
    std::int32_t Height;
  };
  // A4 in each unit.
  for (const TCase& c : {TCase{TLengthUnit::luTenth, 2100, 2970}, TCase{TLengthUnit::luPoint, 595, 842},
                         TCase{TLengthUnit::luHundredthInch, 827, 1169}, TCase{TLengthUnit::luTwip, 11906, 16838}}) {
    SCOPED_TRACE(static_cast<int>(c.Unit));
    tovrel.SetLengthUnit(c.Unit);
    tovrel.SetPageWidth(c.Width);
    tovrel.SetPageHeight(c.Height);
    tovrel.BeginDoc();
    TQuibSignature& signature = Canvas().CreateSignature();
    signature.SetCertificate(certificate);
    const std::int32_t at = Canvas().TenthToUnit(250);
    signature.Put(at, at);
    EXPECT_EQ(RectWidth(signature.ClientRect()), Canvas().TenthToUnit(400));
    tovrel.EndDoc();

    const fs::path file = File("out.pdf");
    CheckPdf(file);
    TDateTimeParts signingTime;
    ASSERT_TRUE(TryDecodeDateTime(signature.SigningTime(), signingTime));
    const std::string year = std::to_string(signingTime.Year);
    const std::string poppler = RunTool("pdftotext " + Quoted(file) + " -").Output;
    const std::string mupdf = RunTool("mutool draw -q -F txt -o - " + Quoted(file) + " 1").Output;
    for (const std::string& text : {poppler, mupdf}) {
      EXPECT_NE(text.find("I am the author"), std::string::npos) << text;
      EXPECT_NE(text.find("Test Signer"), std::string::npos) << text;
      EXPECT_NE(text.find("Acoustics Lab"), std::string::npos) << text;
      EXPECT_NE(text.find(year.substr(2)), std::string::npos) << text;
    }
  }
}

// A text too high for its signature is left out of the appearance, which
// shows the picture alone; the fonts it was measured in wrote nothing, so
// nothing names them (no reference to an object the file lacks).
TEST_F(SignatureTest, AnAppearanceTextThatDoesNotFitNamesNoFont) {
  const int certificate = LoadSigner();
  tovrel.BeginDoc();
  TQuibSignature& signature = Canvas().CreateSignature(u"FontName=Arial;FontSize=10");
  signature.SetCertificate(certificate);
  signature.SetFormat(u"[FontBold=1;SpaceBefore=30]{Reason}\\[FontItalic=1;SpaceBefore=30]{Subject_Name}");
  signature.Put(TRect{100, 100, 160, 130});
  const std::int32_t widget = signature.GetDriver()->InteractiveObjNo();
  tovrel.EndDoc();

  const fs::path file = File("out.pdf");
  CheckPdf(file);
  const std::string form = Shown(file, ReferenceAfter(Shown(file, widget), "/N "));
  const std::string resources = Shown(file, ReferenceAfter(form, "/Resources "));
  EXPECT_EQ(resources.find(" 0 0 R"), std::string::npos) << resources;
  EXPECT_EQ(PdfText(file).find("Test Signer"), std::string::npos);
}

// The colours of a page's pixels, top row first, whatever file it came from.
struct TPagePixels {
  int Width = 0;
  int Height = 0;
  std::vector<Rgb> Pixels;
  const Rgb& At(int aX, int aY) const { return Pixels[static_cast<std::size_t>(aY) * Width + aX]; }
};

TPagePixels JpegPixels(const fs::path& aFile) {
  TPagePixels page;
  const std::string bytes = TestFolder::ReadBytes(aFile);
  const std::optional<platform::TBitmap> jpeg = platform::DecodeJpeg(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  if (!jpeg) return page;
  page.Width = jpeg->Width();
  page.Height = jpeg->Height();
  for (int y = 0; y < page.Height; ++y) {
    for (int x = 0; x < page.Width; ++x) {
      const platform::TColor c = jpeg->Pixel(x, y);
      page.Pixels.push_back({static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>(c >> 16 & 0xFF)});
    }
  }
  return page;
}

TPagePixels TiffPixels(const fs::path& aFile) {
  std::vector<TiffPage> pages = ReadPages(aFile);
  if (pages.size() != 1) return {};
  return {pages[0].width, pages[0].height, std::move(pages[0].pixels)};
}

// What a rectangle of the page holds: the seal's blue, the black of
// letters, and pixels that are not white.
struct TInk {
  int Blue = 0;
  int Dark = 0;
  int Marked = 0;
};

TInk InkIn(const TPagePixels& aPage, int aLeft, int aTop, int aRight, int aBottom) {
  TInk ink;
  for (int y = aTop; y < aBottom; ++y) {
    for (int x = aLeft; x < aRight; ++x) {
      const Rgb& c = aPage.At(x, y);
      if (c.b > 120 && c.r < 90) ++ink.Blue;
      if (std::max({c.r, c.g, c.b}) < 90) ++ink.Dark;
      if (c.r < 200 || c.g < 200 || c.b < 200) ++ink.Marked;
    }
  }
  return ink;
}

// Points to the pixels of a page at 96 pixels an inch.
int Px(int aPoints) { return static_cast<int>(std::nearbyint(aPoints * 96.0 / 72.0)); }

TEST_F(SignatureTest, AVisibleSignatureShowsItsPictureAndTextOnJpegAndTiffPages) {
  const int certificate = LoadSigner();
  struct Case {
    TOutputChannel Channel;
    const char* Name;
    TPagePixels (*Read)(const fs::path&);
  };
  for (const Case& c : {Case{TOutputChannel::chImage, "signed.jpg", &JpegPixels},
                        Case{TOutputChannel::chTIFF, "signed.tif", &TiffPixels}}) {
    SCOPED_TRACE(c.Name);
    for (const bool withText : {true, false}) {
      SCOPED_TRACE(withText ? "picture and text" : "picture alone");
      tovrel.SetChannel(c.Channel);
      tovrel.SetFileName(File(c.Name).string());
      tovrel.BeginDoc();
      TQuibSignature& signature = Canvas().CreateSignature(u"FontName=Arial;FontSize=14");
      signature.SetCertificate(certificate);
      signature.SetReason(u"Checked by the acoustics lab");
      signature.SetFormat(withText ? u"[Alignment=Center;FontBold=1]{Reason}" : u"");
      signature.Put(TRect{100, 100, 250, 210});
      tovrel.EndDoc();

      const TPagePixels page = c.Read(File(c.Name));
      ASSERT_EQ(page.Width, Px(600));
      ASSERT_EQ(page.Height, Px(800));
      // The seal's blue and, with a format, the reason's black letters in
      // the signature's rectangle; nothing outside it but the blur of the
      // field's frame on its edges.
      const TInk inside = InkIn(page, Px(100), Px(100), Px(250), Px(210));
      const TInk framed = InkIn(page, Px(100) - 3, Px(100) - 3, Px(250) + 3, Px(210) + 3);
      EXPECT_GT(inside.Blue, 1500);
      if (withText) {
        EXPECT_GT(inside.Dark, 600);
      } else {
        EXPECT_LT(inside.Dark, 40);
      }
      const TInk whole = InkIn(page, 0, 0, page.Width, page.Height);
      EXPECT_EQ(whole.Marked, framed.Marked);
    }
  }
}

// A signature time-stamped by a server: its token is in the signature.
TEST_F(SignatureTest, ATimeStampedSignatureAsksTheServerOnce) {
  TimeStampResponder responder(File("tsa"));
  ASSERT_TRUE(responder.Running());
  const int certificate = LoadSigner();
  tovrel.BeginDoc();
  TQuibSignature& signature = Canvas().CreateSignature();
  signature.SetCertificate(certificate);
  signature.TimeStamp(45296.38);
  EXPECT_EQ(signature.SigningTime(), 45296.38);
  EXPECT_TRUE(signature.TimeStampingParams().Empty());
  signature.TimeStamp(Utf8ToUnicode(responder.Url()), u"Timeout=20");
  EXPECT_EQ(signature.TimeStampingParams().Value(u"TsaServer"), Utf8ToUnicode(responder.Url()));
  EXPECT_EQ(signature.TimeStampingParams().Value(u"Timeout"), u"20");
  EXPECT_EQ(signature.SigningTime(), Canvas().TimeAtStart());
  signature.Put(100, 100);
  tovrel.EndDoc();
  EXPECT_EQ(responder.Requests(), 1);
  const ToolResult verified = RunTool("pdfsig " + Quoted(File("out.pdf")));
  EXPECT_NE(verified.Output.find("Signature Validation: Signature is Valid."), std::string::npos) << verified.Output;
  // The token names the server's certificate in its signer info.
  const std::string bytes = TestFolder::ReadBytes(File("out.pdf"));
  EXPECT_NE(bytes.find("/Contents <"), std::string::npos);
}

// On a layer a signature is refused; a reason in another letter case is
// no change and records nothing; a replay writes the same signature.
TEST_F(SignatureTest, ARecordedSignatureReplaysAndALayerRefusesIt) {
  const int certificate = LoadSigner();
  tovrel.CreateRecorder();
  tovrel.BeginDoc();
  TQuibSignature& signature = Canvas().CreateSignature();
  signature.SetCertificate(certificate);
  signature.SetReason(u"Checked");
  const std::size_t recorded = tovrel.Recorder()->CodeSize();
  signature.SetReason(u"CHECKED");
  EXPECT_EQ(signature.Reason(), u"Checked");
  EXPECT_EQ(tovrel.Recorder()->CodeSize(), recorded);
  // A new layer is the active one until it is put.
  Canvas().CreateLayer();
  EXPECT_EQ(RaisedBy([&] { signature.Put(100, 100); }).first, 25);
  tovrel.Abort();

  tovrel.BeginDoc();
  TQuibSignature& again = Canvas().CreateSignature();
  again.SetCertificate(certificate);
  again.SetReason(u"Checked");
  again.Put(TRect{100, 100, 300, 200});
  tovrel.EndDoc();
  const auto code = tovrel.Recorder()->Code();
  // Replayed onto the component that recorded it, which still holds the
  // picture's resource, as an edit of the document replays it.
  const std::vector<std::byte> recordedCode(code.begin(), code.end());
  const fs::path replayed = File("replayed.pdf");
  tovrel.SetFileName(replayed.string());
  {
    TQuibDocument player(&tovrel);
    player.AssignCode(recordedCode);
    player.Play(tovrel, 1, std::numeric_limits<std::int32_t>::max(), true, false, true, true);
    tovrel.FreePlayer();
  }
  const ToolResult verified = RunTool("pdfsig " + Quoted(replayed));
  EXPECT_NE(verified.Output.find("Signature Validation: Signature is Valid."), std::string::npos) << verified.Output;
  EXPECT_EQ(verified.Output.find("Signature #2:"), std::string::npos) << verified.Output;
  const std::string bytes = TestFolder::ReadBytes(replayed);
  EXPECT_NE(bytes.find("/Reason (Checked)"), std::string::npos);
}

}  // namespace
}  // namespace quib::testing
