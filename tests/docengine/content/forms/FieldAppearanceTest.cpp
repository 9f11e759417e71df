// The appearances form fields carry in PDF files the concrete component
// makes: check boxes and radio buttons framed in every state, and a page of
// every kind of field (text fields, a memo, a combo box, a list box with a
// chosen option, a push button, buttons) drawn alike by poppler and mupdf,
// in a plain, a signed and a PDF/A file; the files checked with qpdf.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "docengine/content/forms/ControlButtons.h"
#include "docengine/content/forms/ControlEdits.h"
#include "docengine/content/forms/Signature.h"
#include "docengine/core/environment/QuibEnvironment.h"
#include "docengine/core/text/AnsiText.h"
#include "tests/docengine/content/forms/ControlTestSupport.h"
#include "tests/docengine/support/PdfRenderSupport.h"
#include "tests/docengine/support/TestCertificates.h"

namespace quib::testing {
namespace {

enum class TFileKind { Plain, Signed, PdfA };

const char* KindName(TFileKind aKind) {
  switch (aKind) {
    case TFileKind::Plain: return "plain";
    case TFileKind::Signed: return "signed";
    case TFileKind::PdfA: return "PDF/A";
  }
  return "";
}

class FieldAppearanceTest : public ControlPdfTest {
 protected:
  FieldAppearanceTest() { QuibEnvironment().LibraryPath = QUIB_TEST_INSTALLED_DIR; }

  // Begins a document of the kind; a signed one gets its signature at
  // aSignatureTop.
  void Begin(TFileKind aKind) {
    tovrel.SetPDF_A(aKind == TFileKind::PdfA);
    tovrel.BeginDoc();
    Canvas().SetStyle(u"FontName=Arial;FontSize=10");
  }
  void End(TFileKind aKind, std::int32_t aSignatureTop) {
    if (aKind == TFileKind::Signed) {
      signer.WritePkcs12(File("signer.p12"), "pw");
      TQuibSignature& signature = Canvas().CreateSignature();
      signature.SetCertificate(tovrel.LoadCertificate(File("signer.p12").string(), "pw"));
      signature.Put(400, aSignatureTop);
    }
    tovrel.EndDoc();
  }
  // The style with the fill colour, which PDF/A refuses a field, but there.
  static std::u16string Styled(TFileKind aKind, std::u16string_view aStyle, std::u16string_view aFill) {
    std::u16string style(aStyle);
    if (aKind != TFileKind::PdfA) style += u";FillColor=" + std::u16string(aFill);
    return style;
  }
  TRenderedPage Drawn(TRenderer aRenderer, int aDpi, bool aColour) {
    TRenderedPage page = RenderPage(aRenderer, File("out.pdf"), aDpi, aColour);
    EXPECT_GT(page.Width, 0) << RendererName(aRenderer) << page.Messages;
    EXPECT_TRUE(page.Messages.empty()) << RendererName(aRenderer) << page.Messages;
    return page;
  }

  const SelfSigned signer{TestKey::Rsa, "Test Signer"};
};

// The colour at the middle of a rectangle of a colour page drawn at 144
// pixels an inch (two a point).
struct TRgb {
  int R, G, B;
};
TRgb MiddleOf(const TRenderedPage& aPage, const TRect& aRect) {
  const int x = aRect.Left + aRect.Right;
  const int y = aRect.Top + aRect.Bottom;
  return {aPage.At(x, y, 0), aPage.At(x, y, 1), aPage.At(x, y, 2)};
}

// The share of the pixels of a colour page drawn at 144 pixels an inch
// along the edges of a rectangle, half a point in from them, that are
// within 60 of the colour.
double EdgeShareOfColour(const TRenderedPage& aPage, const TRect& aRect, TRgb aColour) {
  const auto near = [&](int x, int y) {
    return std::abs(aPage.At(x, y, 0) - aColour.R) <= 60 && std::abs(aPage.At(x, y, 1) - aColour.G) <= 60 &&
           std::abs(aPage.At(x, y, 2) - aColour.B) <= 60;
  };
  int count = 0;
  const int left = 2 * aRect.Left + 1;
  const int right = 2 * aRect.Right - 2;
  const int top = 2 * aRect.Top + 1;
  const int bottom = 2 * aRect.Bottom - 2;
  for (int x = left; x <= right; ++x) count += near(x, top) + near(x, bottom);
  for (int y = top; y <= bottom; ++y) count += near(left, y) + near(right, y);
  return count / (2.0 * (right - left + 1) + 2.0 * (bottom - top + 1));
}

// A check box and a radio button show their frame in their border colour
// and their background in their fill colour whether chosen or not, in
// poppler and in mupdf, in every kind of file; also a box styled with no
// border, whose frame keeps the border colour.
TEST_F(FieldAppearanceTest, UncheckedBoxesAndUnchosenButtonsShowTheirFramesInBothRenderers) {
  for (const TFileKind kind : {TFileKind::Plain, TFileKind::Signed, TFileKind::PdfA}) {
    SCOPED_TRACE(KindName(kind));
    const bool filled = kind != TFileKind::PdfA;
    const std::u16string framed = Styled(kind, u"BorderStyle=Rect;BorderWidth=2;BorderColor=Blue", u"255,255,0");
    Begin(kind);
    TQuibCheck& unchecked = Canvas().CreateCheckBox(framed);
    unchecked.Assign(TQuibVariant::Boolean(false));
    unchecked.Put(TRect{100, 100, 130, 130});
    TQuibCheck& checked = Canvas().CreateCheckBox(framed);
    checked.Assign(TQuibVariant::Boolean(true));
    checked.Put(TRect{150, 100, 180, 130});
    TQuibCheck& plain = Canvas().CreateCheckBox(u"BorderColor=Blue");
    plain.Assign(TQuibVariant::Boolean(false));
    plain.Put(TRect{200, 100, 230, 130});
    TQuibRadioGroup& group = Canvas().CreateRadioGroup(framed);
    group.SetColCount(2);
    for (int i = 0; i < 2; ++i) group.CreateRadioButton(u"BorderWidth=0").SetTitle(u"Choice");
    group.Assign(TQuibVariant::Integer(-1));
    group.Put(TRect{100, 200, 400, 260});
    End(kind, 400);

    CheckPdf(File("out.pdf"));
    for (const TRenderer renderer : {TRenderer::Poppler, TRenderer::MuPdf}) {
      SCOPED_TRACE(RendererName(renderer));
      const TRenderedPage page = Drawn(renderer, 144, true);
      ASSERT_FALSE(page.Pixels.empty());
      for (const TQuibControl* box : std::vector<const TQuibControl*>{&unchecked, &checked}) {
        const TRect& c = box->ClientRect();
        EXPECT_GT(EdgeShareOfColour(page, c, {0, 0, 255}), 0.8) << UnicodeToUtf8(box->Name());
        // The unchecked box shows its background in the middle.
        if (box == &unchecked && filled) {
          const TRgb middle = MiddleOf(page, c);
          EXPECT_TRUE(middle.R > 200 && middle.G > 200 && middle.B < 60)
              << middle.R << "," << middle.G << "," << middle.B;
        }
      }
      EXPECT_GT(EdgeShareOfColour(page, plain.ClientRect(), {0, 0, 255}), 0.5);
      for (int i = 0; i < 2; ++i) {
        const TRect& c = group.Button(i).ClientRect();
        const TRgb middle = MiddleOf(page, c);
        EXPECT_TRUE(middle.R > 200 && middle.G > 200 && (middle.B < 60) == filled) << i;
        // The circle's top (a square's in poppler's own drawing) in the
        // border colour.
        const int x = c.Left + c.Right;
        int blue = 0;
        for (int y = 2 * c.Top; y < 2 * c.Top + 6; ++y) blue += page.At(x, y, 2) > 200 && page.At(x, y, 0) < 80;
        EXPECT_GT(blue, 0) << i;
      }
    }
  }
}

// The dark pixels (below half the scale) of a grey page from aLeft to
// aRight and from aTop to aBottom: the text on a field's light background.
int DarkPixels(const TRenderedPage& aPage, int aLeft, int aTop, int aRight, int aBottom) {
  int dark = 0;
  for (int y = aTop; y < aBottom; ++y) {
    for (int x = aLeft; x < aRight; ++x) dark += aPage.At(x, y) < 128;
  }
  return dark;
}

// One page of every kind of field, drawn by poppler and by mupdf: the
// renders differ no more than the readers' text drawing does, in a plain
// file (where poppler makes the appearances itself, as the form asks), in
// a signed one and in PDF/A (where both draw those the file holds). The
// memo breaks once at each of its line ends and between words where a line
// is full, the list shows its chosen option light on dark, the fields their
// borders.
TEST_F(FieldAppearanceTest, APageOfEveryKindOfFieldRendersAlikeInPopplerAndMupdf) {
  for (const TFileKind kind : {TFileKind::Plain, TFileKind::Signed, TFileKind::PdfA}) {
    SCOPED_TRACE(KindName(kind));
    const std::u16string boxed = Styled(kind, u"BorderStyle=Rect;BorderWidth=1;BorderColor=Navy", u"230,240,255");
    Begin(kind);
    TQuibEdit& left = Canvas().CreateEditBox(boxed);
    left.Assign(TQuibVariant::UString(u"Glass wool 50 mm"));
    left.Put(TRect{60, 60, 300, 80});
    TQuibEdit& right = Canvas().CreateEditBox(boxed + u";Alignment=Right");
    right.Assign(TQuibVariant::UString(u"0.85"));
    right.Put(TRect{320, 60, 540, 80});
    TQuibEdit& password = Canvas().CreateEditBox(boxed);
    password.SetIsPassword(true);
    password.Assign(TQuibVariant::UString(u"secret"));
    password.Put(TRect{60, 100, 300, 120});
    TQuibMemo& memo = Canvas().CreateMemoBox(boxed);
    memo.Assign(TQuibVariant::UString(u"line one\r\nline two"));
    memo.Put(TRect{60, 140, 300, 220});
    TQuibCombo& combo = Canvas().CreateComboBox(boxed);
    combo.Assign(TQuibVariant::UString(u"Mineral wool;Glass wool;Polyester"), TQuibVariant::Integer(1));
    combo.Put(TRect{320, 100, 540, 120});
    TQuibList& list = Canvas().CreateListBox(boxed);
    list.Assign(TQuibVariant::UString(u"Rigid wall;Light wall;Ceiling"), TQuibVariant::Integer(1));
    list.Put(TRect{320, 140, 540, 220});
    TQuibButton& button =
        Canvas().CreateButton(Styled(kind, u"BorderStyle=Beveled;BorderWidth=2;BorderColor=Gray", u"Silver"));
    button.SetTitle(u"Calculate");
    button.Put(TRect{60, 240, 200, 270});
    TQuibMemo& wrapped = Canvas().CreateMemoBox(boxed);
    wrapped.Assign(TQuibVariant::UString(u"Porous absorber of glass wool, fifty millimetres thick"));
    wrapped.Put(TRect{320, 240, 420, 300});
    TQuibCheck& check = Canvas().CreateCheckBox(boxed);
    check.Assign(TQuibVariant::Boolean(false));
    check.Put(TRect{220, 245, 240, 265});
    End(kind, 600);

    CheckPdf(File("out.pdf"));
    const TRenderedPage poppler = Drawn(TRenderer::Poppler, 72, false);
    const TRenderedPage mupdf = Drawn(TRenderer::MuPdf, 72, false);
    if (const char* keep = std::getenv("DZ_KEEP_PDF")) {
      fs::copy_file(File("out.pdf"), keep + std::to_string(static_cast<int>(kind)) + ".pdf",
                    fs::copy_options::overwrite_existing);
    }
    // The fields' part of the page; the signature's picture, which the
    // readers scale apart, lies below it.
    EXPECT_LT(RootMeanSquareDifference(poppler, mupdf, TRect{0, 0, 600, 300}), 0.02);

    for (const TRenderedPage* page : {&poppler, &mupdf}) {
      SCOPED_TRACE(page == &poppler ? "pdftoppm" : "mutool draw");
      // The memo's lines, ten points each from three points below its top:
      // "line two" right below "line one", nothing below it.
      const TRect& m = memo.ClientRect();
      EXPECT_GT(DarkPixels(*page, m.Left + 2, m.Top + 4, m.Left + 60, m.Top + 14), 40);
      EXPECT_GT(DarkPixels(*page, m.Left + 2, m.Top + 14, m.Left + 60, m.Top + 24), 40);
      EXPECT_EQ(DarkPixels(*page, m.Left + 2, m.Top + 26, m.Left + 60, m.Top + 70), 0);
      // A memo's long line breaks between its words: three lines, none into
      // the gap before the border.
      const TRect& n = wrapped.ClientRect();
      for (int line = 0; line < 3; ++line) {
        EXPECT_GT(DarkPixels(*page, n.Left + 2, n.Top + 4 + 10 * line, n.Right - 2, n.Top + 14 + 10 * line), 20)
            << line;
      }
      EXPECT_EQ(DarkPixels(*page, n.Right - 3, n.Top + 2, n.Right - 1, n.Bottom - 2), 0);
      // The second option of the list dark behind light text, the first not.
      const TRect& l = list.ClientRect();
      EXPECT_LT(page->At(l.Right - 20, l.Top + 16), 60);
      EXPECT_GT(page->At(l.Right - 20, l.Top + 5), 200);
      // The borders.
      for (const TQuibControl* field : std::vector<const TQuibControl*>{&left, &memo, &list, &combo}) {
        const TRect& c = field->ClientRect();
        EXPECT_LT(page->At((c.Left + c.Right) / 2, c.Top), 128) << UnicodeToUtf8(field->Name());
      }
      // Some ink of each value and of the caption.
      for (const TQuibControl* field : std::vector<const TQuibControl*>{&left, &right, &password, &combo, &button}) {
        const TRect& c = field->ClientRect();
        EXPECT_GT(DarkPixels(*page, c.Left + 3, c.Top + 3, c.Right - 3, c.Bottom - 3), 10)
            << UnicodeToUtf8(field->Name());
      }
    }
  }
}

}  // namespace
}  // namespace quib::testing
