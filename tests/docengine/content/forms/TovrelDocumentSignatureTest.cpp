// A signed document with a picture saved as a recorded-document file and
// loaded into a fresh component: the picture and the signature's own
// picture come from the file, and the PDF the load makes shows both and
// carries a valid signature.

#include <gtest/gtest.h>

#include <string>

#include "docengine/content/canvas/ContentClasses.h"
#include "docengine/content/forms/Signature.h"
#include "docengine/core/environment/QuibEnvironment.h"
#include "docengine/core/objects/QuibGraphics.h"
#include "platform/images/Bitmap.h"
#include "tests/docengine/support/PdfRenderSupport.h"
#include "tests/docengine/support/TestCertificates.h"
#include "tests/docengine/support/TovrelTestSupport.h"

namespace quib::testing {
namespace {

class TovrelDocumentSignatureTest : public TovrelTest {
 protected:
  TovrelDocumentSignatureTest() {
    RegisterContentClasses();
    QuibEnvironment().LibraryPath = QUIB_TEST_INSTALLED_DIR;
  }

  SelfSigned signer{TestKey::Rsa, "Test Signer"};
};

TEST_F(TovrelDocumentSignatureTest, ALoadedFileServesThePictureAndTheSignaturesPicture) {
  signer.WritePkcs12(File("signer.p12"), "pw");
  const int certificate = tovrel.LoadCertificate(File("signer.p12").string(), "pw");
  // Red, 8 by 8 pixels.
  platform::TBitmap red(8, 8, platform::TPixelFormat::pf24bit);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) red.SetPixel(x, y, 0x0000FF);
  }
  tovrel.BeginDoc();
  tovrel.Canvas().TextOut(72, 60, u"Measured in the reverberation room");
  TBitmap picture(red);
  tovrel.Canvas().StretchDraw(TRect{300, 300, 400, 400}, picture);
  TQuibSignature& signature = tovrel.Canvas().CreateSignature(u"FontName=Arial;FontSize=10");
  signature.SetCertificate(certificate);
  signature.Put(TRect{100, 100, 210, 170});
  tovrel.EndDoc();
  tovrel.SaveDoc(File("signed.quib").string());

  TTovrel loaded;
  loaded.SetChannel(TOutputChannel::chPDF);
  loaded.SetTempDir(Dir().string());
  loaded.LoadDoc(File("signed.quib").string());
  const fs::path pdf = File("signed.pdf");
  // As the signed file the component makes directly: poppler reads the
  // form's default resources with a complaint of its own, so qpdf judges it.
  const ToolResult check = RunTool("qpdf --check " + Quoted(pdf));
  EXPECT_EQ(check.Status, 0) << check.Output;
  const ToolResult verified = RunTool("pdfsig " + Quoted(pdf));
  EXPECT_NE(verified.Output.find("Signature Validation: Signature is Valid."), std::string::npos) << verified.Output;
  // The picture and the signature's picture.
  const ToolResult images = RunTool("pdfimages -list " + Quoted(pdf));
  EXPECT_NE(images.Output.find("     8     8  rgb"), std::string::npos) << images.Output;
  EXPECT_GE(Lines(images.Output).size(), 4u) << images.Output;
  EXPECT_NE(PdfText(pdf).find("Measured in the reverberation room"), std::string::npos);
  for (const TRenderer renderer : {TRenderer::Poppler, TRenderer::MuPdf}) {
    SCOPED_TRACE(RendererName(renderer));
    const TRenderedPage page = RenderPage(renderer, pdf, 72, true);
    ASSERT_FALSE(page.Pixels.empty()) << page.Messages;
    EXPECT_GT(page.At(350, 350, 0), 200);
    EXPECT_LT(page.At(350, 350, 1), 60);
    // The seal's blue ring inside the field.
    std::int64_t blue = 0;
    for (int y = 100; y < 170; ++y) {
      for (int x = 100; x < 210; ++x) {
        if (page.At(x, y, 2) > 120 && page.At(x, y, 0) < 90) ++blue;
      }
    }
    EXPECT_GT(blue, 200);
  }
}

}  // namespace
}  // namespace quib::testing
