// The texts of a shown page as the search sees them, the highlights a
// match puts over them, and the bookmark nodes of the viewer's tree.

#include <algorithm>
#include <cmath>

#include <QPainter>
#include <QPen>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include "docengine/core/environment/QuibEnvironment.h"
#include "docengine/viewer/DisplayAreas.h"
#include "docengine/viewer/DisplayCanvas.h"
#include "docengine/viewer/DisplayPage.h"
#include "docengine/viewer/TextSearch.h"

namespace quib {
namespace {

// The marker's colour (yellow), drawn so that only what is white on the
// page takes it.
constexpr QRgb HighlightColor = qRgb(255, 255, 0);

int Half(int aValue) { return static_cast<int>(std::nearbyint(aValue / 2.0)); }
int Quarter(int aValue) { return static_cast<int>(std::nearbyint(aValue / 4.0)); }

int Length(std::u16string_view aText) { return static_cast<int>(aText.size()); }

}  // namespace

// ---- TDisplayHighlightArea ----------------------------------------------------------------

TDisplayHighlightArea::TDisplayHighlightArea(TDisplayTextArea& aOwner, TDisplayTextArea& aParent, int aStartPos,
                                             int aLength)
    : FOwner(aOwner), FParent(aParent) {
  TDisplayCanvas& canvas = Canvas();
  const std::u16string_view text = aParent.Text();
  const std::size_t start = static_cast<std::size_t>(std::clamp(aStartPos, 1, Length(text) + 1) - 1);
  const std::u16string_view covered = text.substr(start, static_cast<std::size_t>(std::max(aLength, 0)));
  FPX = canvas.XToPixels(aParent.X()) + canvas.PageTextWidth(aParent.Font(), text.substr(0, start));
  FPY = canvas.YToPixels(aParent.Y());
  FPWidth = canvas.PageTextWidth(aParent.Font(), covered);
  FPHeight = canvas.PageTextHeight(aParent.Font());
}

TDisplayCanvas& TDisplayHighlightArea::Canvas() const { return FParent.Page().Canvas(); }

void TDisplayHighlightArea::HighLight(QPainter& aPainter) const {
  TDisplayCanvas& canvas = Canvas();
  if (canvas.CurrentPage() != &FParent.Page()) return;
  const TQuibEnvironment& environment = QuibEnvironment();
  const int y = canvas.ScaleToDevice(FPY + Half(FPHeight)) + environment.Display_TopMargin;
  const int x1 = canvas.ScaleToDevice(FPX + Quarter(FPHeight)) + environment.Display_LeftMargin;
  const int x2 = canvas.ScaleToDevice(FPX + FPWidth - Quarter(FPHeight)) + environment.Display_LeftMargin;
  aPainter.save();
  // The marker masks the page: white turns yellow, the letters stay.
  aPainter.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
  QPen pen{QColor(HighlightColor)};
  pen.setWidth(std::max(canvas.ScaleToDevice(FPHeight), 1));
  pen.setCapStyle(Qt::RoundCap);
  aPainter.setPen(pen);
  aPainter.drawLine(x1, y, x2, y);
  aPainter.restore();
}

// ---- TDisplayTextArea ---------------------------------------------------------------------

TDisplayTextArea::TDisplayTextArea(TDisplayPage& aPage, std::int32_t aX, std::int32_t aY, std::u16string aText,
                                   const platform::TFont& aFont)
    : FFont(aFont), FPage(aPage), FText(std::move(aText)), FX(aX), FY(aY) {}

void TDisplayTextArea::HighLight(QPainter& aPainter) const {
  for (const auto& highlight : FHighlightAreas) highlight->HighLight(aPainter);
}

TDisplayTextArea* TDisplayTextArea::NextTextArea() const { return FPage.NextTextArea(*this); }

void TDisplayTextArea::AddHighlight(TDisplayTextArea& aOwner, int aStartPos, int aLength) {
  FHighlightAreas.push_back(std::make_unique<TDisplayHighlightArea>(aOwner, *this, aStartPos, aLength));
}

int TDisplayTextArea::Search(std::u16string_view aValue, int aStartPos, bool CaseSensitive, bool WholeWordsOnly) {
  const int textLength = Length(FText);
  const int valueLength = Length(aValue);
  // Enough of the following texts for a match that starts in this one.
  std::u16string haystack = FText;
  for (const TDisplayTextArea* next = NextTextArea();
       next != nullptr && Length(haystack) < textLength + valueLength - 1; next = next->NextTextArea()) {
    haystack += next->Text();
  }
  const int found = SearchPos(aValue, haystack, aStartPos, CaseSensitive, WholeWordsOnly);
  // A match that starts in a following text is that text's own.
  if (found <= 0 || found > textLength) return 0;
  const int here = std::min(valueLength, textLength - found + 1);
  AddHighlight(*this, found, here);
  int remaining = valueLength - here;
  for (TDisplayTextArea* next = NextTextArea(); next != nullptr && remaining > 0; next = next->NextTextArea()) {
    const int piece = std::min(remaining, Length(next->Text()));
    if (piece > 0) next->AddHighlight(*this, 1, piece);
    remaining -= piece;
  }
  return found;
}

// ---- TDisplayBookmark ---------------------------------------------------------------------

TDisplayBookmark::~TDisplayBookmark() = default;

void TDisplayBookmark::CreateRootNode(QTreeWidget& aTree) {
  FNode = new QTreeWidgetItem(&aTree, QStringList{QString::fromStdU16String(Text())});
  SetBookmarkOfNode(*FNode, this);
}

void TDisplayBookmark::CreateNode(QTreeWidgetItem& aParentNode) {
  FNode = new QTreeWidgetItem(&aParentNode, QStringList{QString::fromStdU16String(Text())});
  SetBookmarkOfNode(*FNode, this);
}

}  // namespace quib
