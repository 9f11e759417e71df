// The signature's resource on the PDF canvas: its appearance painted into
// a stream of its own (the picture and the text in the client rectangle,
// the page then being that box), written as a form of that size in points
// with a resources dictionary naming the picture and the fonts; and the
// signing parameters handed to the security library, whose signed file
// pdfsig finds valid with the reason. The signature field itself stands
// in through a small parts class of the test's own.

#include <gtest/gtest.h>

#include <clocale>
#include <optional>
#include <span>
#include <cstdint>
#include <string>
#include <vector>

#include "companions/PdfFileReader.h"
#include "docengine/content/canvas/ContentClasses.h"
#include "docengine/content/images/Image.h"
#include "docengine/content/text/Text.h"
#include "docengine/core/document/Quib.h"
#include "docengine/core/objects/QuibGraphics.h"
#include "docengine/core/resources/QuibResourceList.h"
#include "docengine/core/services/SignatureServices.h"
#include "docengine/core/text/AnsiText.h"
#include "docengine/pdf/PdfSignatureResource.h"
#include "platform/images/JpegCodec.h"
#include "tests/docengine/support/PdfContentTestSupport.h"
#include "tests/docengine/support/TestCertificates.h"

namespace quib::testing {
namespace {

constexpr std::u16string_view Reason = u"I checked the absorber's test report";

class TestParts final : public TQuibSignatureParts {
 public:
  const TQuibSignature* Signature() const override { return reinterpret_cast<const TQuibSignature*>(this); }
  TQuibVisualObject* AppearanceImage() const override { return Image; }
  TQuibVisualObject* AppearanceText() const override { return Text; }
  bool AppearanceVisible() const override { return true; }
  TRect AppearanceRect() const override { return Rect; }
  TSignatureParams SigningParams() const override { return Params; }

  TQuibImage* Image = nullptr;
  TQuibText* Text = nullptr;
  TRect Rect;
  TSignatureParams Params;
};

class SignatureResourceTest : public PdfContentTest {
 protected:
  SignatureResourceTest() { RegisterContentClasses(); }

  // The signer's certificate, loaded; the parameters name it.
  void LoadSigner() {
    signer.WritePkcs12(Dir() / "signer.p12", "pw");
    const int index = quib.LoadCertificate((Dir() / "signer.p12").string(), "pw");
    parts.Params = {quib.GetCertificateID(index), 45296.3799, std::u16string(Reason), u"lab@example.org", {}};
  }

  // The picture and the text of an appearance, as the signature field
  // makes them: the library's picture centred, the text without margins.
  void MakeAppearance(const std::u16string& aFormat) {
    picture.LoadFromBytes(LoadDefaultSignaturePicture());
    parts.Image = &Pdf().CreateImage(u"Alignment=Center;VertAlignment=Center");
    parts.Image->Assign(picture);
    parts.Image->CheckAndLoad();
    parts.Text = nullptr;
    if (aFormat.empty()) return;
    parts.Text = &Pdf().CreateText(u"Margins=0;BookmarkLevel=0");
    parts.Text->SetParam(u"Reason", TQuibVariant::UString(std::u16string(Reason)));
    parts.Text->SetFormat(aFormat);
  }

  TQuibSignatureResource_PDF& MakeResource() {
    auto& resource = dynamic_cast<TQuibSignatureResource_PDF&>(Pdf().CreateSignatureResource(parts));
    Pdf().SetSignature(const_cast<TQuibSignature*>(parts.Signature()));
    return resource;
  }

  SelfSigned signer{TestKey::Rsa, "Test Signer"};
  TJPEGImage picture;
  TestParts parts;
};

// The signature dictionary of a signed file: the one with /ByteRange.
const companions::pdf::PdfDictionary* SignatureDictionary(const companions::pdf::PdfFile& aFile) {
  for (const auto& [number, object] : aFile.Objects) {
    const auto* dictionary = object.Value.As<companions::pdf::PdfDictionary>();
    if (dictionary != nullptr && dictionary->Find("ByteRange") != nullptr) return dictionary;
  }
  return nullptr;
}

TEST_F(SignatureResourceTest, TheLibrarysDefaultPictureIsAJpegFile) {
  const std::vector<std::uint8_t> bytes = LoadDefaultSignaturePicture();
  const std::optional<platform::TJpegInfo> info = platform::ReadJpegInfo(bytes);
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(info->Width, 160);
  EXPECT_EQ(info->Components, 3);
}

// The appearance goes into its own stream, not onto the page; its form is
// the client rectangle's size in points, and its resources name the
// picture and the fonts the text was drawn with.
TEST_F(SignatureResourceTest, TheAppearanceIsAFormTheSizeOfTheClientRectangle) {
  quib.SetLengthUnit(TLengthUnit::luTenth);
  LoadSigner();
  const int pageWidth = quib.PageWidth();
  Open();
  MakeAppearance(u"[Alignment=Center;FontBold=1]{Reason}");
  parts.Rect = {200, 300, 200 + 600, 300 + 254};  // 60 mm by 1 inch
  TQuibSignatureResource_PDF& resource = MakeResource();
  Drawn();
  resource.PaintAppearance();
  EXPECT_TRUE(Drawn().empty()) << "painted onto the page";
  const std::string appearance(reinterpret_cast<const char*>(resource.PdfCode().Memory().data()),
                               resource.PdfCode().Size());
  EXPECT_NE(appearance.find(" Do"), std::string::npos) << appearance;
  EXPECT_NE(appearance.find("Tj"), std::string::npos) << appearance;
  ASSERT_EQ(resource.FontManagers().size(), 1u);
  // The page is the page again.
  EXPECT_EQ(quib.PageWidth(), pageWidth);
  EXPECT_FALSE(Pdf().PaintingSignature());
  resource.SetInUse(true);
  const std::string file = Close();
  Pdf().SetSignature(nullptr);

  // As the security library wrote the signed file again.
  const std::string form = ObjectText(file, resource.PdfObjNo());
  EXPECT_NE(form.find("/Subtype /Form\n"), std::string::npos) << form;
  EXPECT_NE(form.find("/BBox [0 0 170.079 72]\n"), std::string::npos) << form;
  EXPECT_NE(form.find("/Resources " + std::to_string(resource.ResourcesDicObjNo()) + " 0 R"), std::string::npos);
  const std::string resources = ObjectText(file, resource.ResourcesDicObjNo());
  EXPECT_NE(resources.find("/ProcSet [/PDF /Text /ImageC]"), std::string::npos) << resources;
  EXPECT_NE(resources.find("/Font <<" + resource.FontManagers()[0]->PdfFontName() + " " +
                           std::to_string(resource.FontManagers()[0]->PdfObjNo()) + " 0 R\n>>"),
            std::string::npos)
      << resources;
  const TQuibResource* image = parts.Image->Resource();
  ASSERT_NE(image, nullptr);
  EXPECT_NE(resources.find("/XObject <</" + UnicodeToUtf8(image->ResID()) + " " + std::to_string(image->PdfObjNo()) +
                           " 0 R\n>>"),
            std::string::npos)
      << resources;
  ExpectSoundStructure(Save(file, "appearance.pdf"));
}

// Without a format only the picture is painted; with nothing painted no
// form is written.
TEST_F(SignatureResourceTest, AnAppearanceWithoutTextShowsThePictureAlone) {
  LoadSigner();
  Open();
  MakeAppearance({});
  parts.Rect = {0, 0, 400, 400};
  TQuibSignatureResource_PDF& resource = MakeResource();
  resource.PaintAppearance();
  EXPECT_TRUE(resource.FontManagers().empty());
  const std::string appearance(reinterpret_cast<const char*>(resource.PdfCode().Memory().data()),
                               resource.PdfCode().Size());
  EXPECT_NE(appearance.find(" Do"), std::string::npos) << appearance;
  EXPECT_EQ(appearance.find("Tj"), std::string::npos) << appearance;
  Close();
  Pdf().SetSignature(nullptr);
}

// The signing time goes to the library with a point and ten decimals,
// whatever the locale's decimal separator.
TEST_F(SignatureResourceTest, TheSigningTimeIsHandedOverInOneFormatWhateverTheLocale) {
  const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
  for (const char* locale : {"C", "de_DE.UTF-8", "sv_SE.UTF-8"}) {
    if (std::setlocale(LC_NUMERIC, locale) == nullptr) continue;
    SCOPED_TRACE(locale);
    EXPECT_EQ(SigningTimeText(45296.3799), "45296.3799000000");
    EXPECT_EQ(SigningTimeText(0), "0.0000000000");
    EXPECT_EQ(SigningTimeText(-1.5), "-1.5000000000");
  }
  std::setlocale(LC_NUMERIC, saved.c_str());
}

// The whole path to a signed file: the resource hands the library its
// parameters, the library signs, pdfsig finds one valid signature with
// the reason and the signing time; texts no ANSI code page holds are
// refused with "083" and the document fails.
TEST_F(SignatureResourceTest, TheSignedFileCarriesTheReasonAndIsValid) {
  LoadSigner();
  Open();
  MakeAppearance(u"{Reason}");
  parts.Rect = {100, 100, 500, 300};
  TQuibSignatureResource_PDF& resource = MakeResource();
  resource.PaintAppearance();
  resource.SetInUse(true);
  const fs::path file = Save(Close(), "signed.pdf");
  Pdf().SetSignature(nullptr);
  const ToolResult verified = RunTool("pdfsig " + Quoted(file));
  EXPECT_EQ(verified.Status, 0) << verified.Output;
  EXPECT_NE(verified.Output.find("Signature #1:"), std::string::npos) << verified.Output;
  EXPECT_EQ(verified.Output.find("Signature #2:"), std::string::npos) << verified.Output;
  EXPECT_NE(verified.Output.find("Signature Validation: Signature is Valid."), std::string::npos) << verified.Output;
  EXPECT_NE(verified.Output.find("Signing Time: Jan 05 2024 09:07:03"), std::string::npos) << verified.Output;
  // pdfsig does not show the reason: the signature dictionary holds it.
  const std::string bytes = FileBytes(file);
  const std::optional<companions::pdf::PdfFile> signed_ = companions::pdf::ReadPdfFile(
      std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
  ASSERT_TRUE(signed_.has_value());
  const companions::pdf::PdfDictionary* signature = SignatureDictionary(*signed_);
  ASSERT_NE(signature, nullptr);
  EXPECT_EQ(signature->Find("Reason")->As<companions::pdf::PdfString>()->Bytes, UnicodeToUtf8(Reason));
  EXPECT_EQ(signature->Find("ContactInfo")->As<companions::pdf::PdfString>()->Bytes, "lab@example.org");

  parts.Params.Reason = u"\u5bc6\u7801";
  quib.SetFileName((Dir() / "refused.pdf").string());
  const auto error = RaisedError([&] {
    quib.BeginDoc();
    TQuibSignatureResource_PDF& again = MakeResource();
    MakeAppearance({});
    again.PaintAppearance();
    again.SetInUse(true);
    quib.EndDoc();
  });
  Pdf().SetSignature(nullptr);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->ErrorNo(), 83);
  EXPECT_FALSE(fs::exists(Dir() / "refused.pdf"));
}

}  // namespace
}  // namespace quib::testing
