#pragma once
// The fixture of tests that put text objects on pages of real PDF documents:
// new texts on the component's canvas, and the check that a page is valid
// and drawn by both renderers.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "docengine/content/text/Text.h"
#include "tests/docengine/support/PdfRenderSupport.h"
#include "tests/docengine/support/TovrelTestSupport.h"

namespace quib::testing {

inline constexpr std::u16string_view Arial12 = u"FontName=Arial;FontSize=12";

class TextTest : public TovrelTest {
 protected:
  TQuibCanvas& Canvas() { return tovrel.Canvas(); }
  TQuibText& NewText(std::u16string_view aValue, std::u16string_view aStyle = Arial12) {
    TQuibText& text = Canvas().CreateText(aStyle);
    text.Assign(TQuibVariant::UString(std::u16string(aValue)));
    return text;
  }
  // The file is valid and both renderers draw its page with ink on it.
  void ExpectDrawn(const std::string& aName, int aPage = 1) {
    CheckPdf(File(aName));
    for (const TRenderer renderer : {TRenderer::Poppler, TRenderer::MuPdf}) {
      const TRenderedPage page = RenderPage(renderer, File(aName), 50, false, aPage);
      ASSERT_GT(page.Width, 0) << RendererName(renderer) << page.Messages;
      EXPECT_GT(CellInk(page, 0, 0, std::max(page.Width, page.Height)), 0) << RendererName(renderer);
    }
  }
};

}  // namespace quib::testing
