// The texts of a shown page as the search sees them, the highlights a
// match puts over them, and the bookmark nodes of the viewer's tree.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include <QChar>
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
                                   const platform::TFont& aFont, std::int32_t aWidth, std::int32_t aHeight)
    : FFont(aFont), FPage(aPage), FText(std::move(aText)), FX(aX), FY(aY), FWidth(aWidth), FHeight(aHeight) {}

void TDisplayTextArea::HighLight(QPainter& aPainter) const {
  for (const auto& highlight : FHighlightAreas) highlight->HighLight(aPainter);
}

TDisplayTextArea* TDisplayTextArea::NextTextArea() const { return FPage.NextTextArea(*this); }

void TDisplayTextArea::AddHighlight(TDisplayTextArea& aOwner, int aStartPos, int aLength) {
  FHighlightAreas.push_back(std::make_unique<TDisplayHighlightArea>(aOwner, *this, aStartPos, aLength));
}

bool TDisplayTextArea::RunsInto(const TDisplayTextArea& aNext) const {
  if (&aNext.FPage != &FPage) return false;
  const std::int64_t bottom = std::int64_t{FY} + FHeight;
  const std::int64_t nextBottom = std::int64_t{aNext.FY} + aNext.FHeight;
  if (aNext.FY >= bottom || FY >= nextBottom) return false;
  // The pieces of a line abut; a space is about a quarter of the line's
  // height, so half of one is a gap no piece leaves by itself.
  const std::int64_t slack = std::max<std::int64_t>(1, std::min(FHeight, aNext.FHeight) / 8);
  return std::llabs(std::int64_t{aNext.FX} - (std::int64_t{FX} + FWidth)) <= slack;
}

namespace {

bool StartsWithWordChar(std::u16string_view aText) {
  if (aText.empty()) return false;
  if (aText.size() >= 2 && QChar::isHighSurrogate(aText[0]) && QChar::isLowSurrogate(aText[1])) {
    return IsSearchWordChar(QChar::surrogateToUcs4(aText[0], aText[1]));
  }
  return IsSearchWordChar(aText[0]);
}

// The last character of aText (both units of a surrogate pair).
std::u16string_view LastChar(std::u16string_view aText) {
  if (aText.empty()) return aText;
  const std::size_t units = aText.size() >= 2 && QChar::isLowSurrogate(aText.back()) &&
                                    QChar::isHighSurrogate(aText[aText.size() - 2])
                                ? 2
                                : 1;
  return aText.substr(aText.size() - units);
}

bool EndsWithWordChar(std::u16string_view aText) { return StartsWithWordChar(LastChar(aText)); }

// What stands between two texts read one after the other: a word boundary
// where a word would otherwise run from one into the other but the second
// text does not carry on the first one's line. A text that ends or starts
// with a space or punctuation has its boundary already; so a word broken
// after its hyphen at a line end reads as it is written ("sound-" and
// "absorbing" as "sound-absorbing"): the layout breaks lines only after a
// hyphen that is the text's own, never hyphenating a word itself.
bool NeedsWordBoundary(const TDisplayTextArea& aText, const TDisplayTextArea& aNext) {
  return EndsWithWordChar(aText.Text()) && StartsWithWordChar(aNext.Text()) && !aText.RunsInto(aNext);
}

// A following text put into the search text at Start (from 0).
struct TFollowingText {
  TDisplayTextArea* Area;
  int Start;
};

}  // namespace

TSearchMatch TDisplayTextArea::Search(std::u16string_view aValue, int aStartPos, bool CaseSensitive,
                                      bool WholeWordsOnly) {
  const int textLength = Length(FText);
  // With whole words, the word of the text before may run into this one.
  std::u16string haystack;
  const TDisplayTextArea* previous = FPage.PreviousTextArea(*this);
  while (previous != nullptr && previous->FText.empty()) previous = FPage.PreviousTextArea(*previous);
  if (previous != nullptr && previous->RunsInto(*this)) haystack = LastChar(previous->FText);
  const int offset = Length(haystack);
  haystack += FText;

  // Enough of the following texts for a match that starts in this one,
  // and one character more to tell whether it ends a word.
  const std::size_t valueLength = FoldForSearch(aValue, CaseSensitive).Text.size();
  std::vector<TFollowingText> following;
  std::size_t tail = 0;
  bool boundaryAfterText = false;
  const TDisplayTextArea* last = this;
  for (TDisplayTextArea* next = NextTextArea(); next != nullptr && tail < valueLength; next = next->NextTextArea()) {
    if (next->FText.empty()) continue;
    if (NeedsWordBoundary(*last, *next)) {
      if (last == this) boundaryAfterText = true;
      haystack += u' ';
      ++tail;
    }
    following.push_back({next, Length(haystack)});
    haystack += next->FText;
    tail += FoldForSearch(next->FText, CaseSensitive).Text.size();
    last = next;
  }

  TSearchMatch match = SearchPos(aValue, haystack, aStartPos + offset, CaseSensitive, WholeWordsOnly);
  match.Pos -= offset;
  // A match that starts in a following text is that text's own.
  if (match.Pos <= 0 || match.Pos > textLength + (boundaryAfterText ? 1 : 0)) return {};
  const int first = match.Pos - 1 + offset;
  const int end = first + match.Length;
  if (match.Pos <= textLength) AddHighlight(*this, match.Pos, std::min(end - offset, textLength) - (match.Pos - 1));
  for (const TFollowingText& piece : following) {
    const int from = std::max(first, piece.Start);
    const int to = std::min(end, piece.Start + Length(piece.Area->FText));
    if (from < to) piece.Area->AddHighlight(*this, from - piece.Start + 1, to - from);
  }
  return match;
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
