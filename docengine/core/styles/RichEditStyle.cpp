// A style taken from the selection of a rich-text control.

#include <cmath>

#include "docengine/core/settings/DocumentHost.h"
#include "docengine/core/styles/RenderingManager.h"
#include "docengine/core/styles/RichEditStyle.h"
#include "docengine/core/styles/StyleContext.h"

namespace quib {
namespace {

// The bullet a bulleted paragraph without a label of its list gets, drawn
// in the Symbol font.
constexpr std::u16string_view RichEditBullet = u"\u00B7";
constexpr std::u16string_view RichEditBulletStyle = u"FontName=Symbol";

}  // namespace

void TRenderingManager::LoadFromRichEdit(const TRichEditSelection& aRichEdit) {
  DetachFromParent();
  const TDocumentHost& quib = FContext.Host();

  const TRichTextAttributes font = aRichEdit.SelAttributes();
  SetFontName(font.Name);
  SetFontSize(font.Size);
  SetFontCharset(font.Charset);
  SetFontColor(font.Color);
  SetFontStyle(font.Style);

  const TRichParagraphAttributes paragraph = aRichEdit.Paragraph();
  switch (paragraph.Alignment) {
    case TAlignment::taLeftJustify:
      // The control has no justified paragraphs: a justified style stays so.
      if (Alignment() != THorzAlignment::haFullJustify) SetAlignment(THorzAlignment::haLeft);
      break;
    case TAlignment::taRightJustify:
      SetAlignment(THorzAlignment::haRight);
      break;
    case TAlignment::taCenter:
      SetAlignment(THorzAlignment::haCenter);
      break;
  }
  // The control counts the following lines from the first line, the style counts the first line
  // from the left indent. 10 and 20 points therefore become a first indent of -20 and a left
  // indent of 30, which puts the first line at 10 again.
  SetFirstIndent(quib.PointToUnit(-static_cast<long double>(paragraph.LeftIndent)));
  SetLeftIndent(quib.PointToUnit(static_cast<long double>(paragraph.FirstIndent) + paragraph.LeftIndent));
  SetRightIndent(quib.PointToUnit(paragraph.RightIndent));

  const bool listed = paragraph.Bulleted || !paragraph.ListLabel.empty();
  if (listed && FirstIndent() == 0) {
    // Makes room for the bullet where the paragraph has no hanging indent. At 72 units to the inch
    // this is -9, and a left indent of 4 is raised to 9 so that the first line does not start left
    // of zero.
    SetFirstIndent(-static_cast<std::int32_t>(std::nearbyint(quib.InchToUnit(0.125))));
    if (LeftIndent() < -FirstIndent()) SetLeftIndent(-FirstIndent());
  }

  // Cleared before the test below, so an unlisted paragraph or an empty selection leaves the style
  // without a bullet.
  Own(TStyleParam::stBullet).Text.clear();
  Own(TStyleParam::stBulletStyle).Text.clear();
  FBulletIsLabel = false;
  if (listed && aRichEdit.SelLength() > 0) {
    if (paragraph.ListLabel.empty()) {
      SetBullet(RichEditBullet);
      SetBulletStyle(RichEditBulletStyle);
    } else {
      SetBullet(paragraph.ListLabel);
      if (!paragraph.ListLabelFont.empty()) SetBulletStyle(u"FontName=" + paragraph.ListLabelFont);
      FBulletIsLabel = true;
    }
  }

  // The paragraph's tabs replace the style's instead of adding to them.
  ClearTabs();
  for (const std::int32_t tab : paragraph.Tabs) DefineTab(quib.PointToUnit(tab));
}

}  // namespace quib
