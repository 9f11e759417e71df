// The note bubble: its controls, its size for the text, its place beside
// the note and its rounded body with the tip.
#include "docengine/viewer/NoteForm.h"

#include <QAbstractTextDocumentLayout>
#include <QBitmap>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QToolButton>
#include <algorithm>

#include "docengine/viewer/DisplayAreas.h"
#include "docengine/viewer/Displayer.h"
#include "docengine/viewer/NewPaintBox.h"

namespace quib {
namespace {

const QColor NoteBackColor(253, 228, 130);
// The engine's colour 16711680, blue.
const QColor NotePenColor(0, 0, 255);
constexpr int ImageLeft = 4;
constexpr int ImageSize = 16;
constexpr QRect TitleRect{20, 0, 256, 16};
constexpr QRect CloseButtonRect{276, 0, 20, 20};
constexpr int MemoLeft = 4;
constexpr int MemoWidth = 292;
// Below the tip's room: the icon, title and button, then the text.
constexpr int HeaderTop = 4;
constexpr int MemoTop = 28;
// The room round the text: above it, and the bubble's border below it.
constexpr int HeightBesideMemo = NoteTipMargin + MemoTop + 4;
constexpr int CornerSize = 12;
constexpr int TipHalfBase = 4;

}  // namespace

TNoteForm::TNoteForm(TDisplayer& aDisplayer)
    : QWidget(&aDisplayer, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      FDisplayer(aDisplayer) {
  setAttribute(Qt::WA_DeleteOnClose);
}

void TNoteForm::Init(TInteractiveObjectArea* aArea, const QString& aTitle, const QString& aText) {
  FArea = aArea;
  FBackColor = NoteBackColor;
  FPenColor = NotePenColor;

  FImage = new QLabel(this);
  FImage->setGeometry(ImageLeft, 0, ImageSize, ImageSize);
  if (FArea != nullptr && !FArea->Image16().isNull()) FImage->setPixmap(QPixmap::fromImage(FArea->Image16()));

  FTitle = new QLabel(aTitle, this);
  FTitle->setGeometry(TitleRect);
  FTitle->setAlignment(Qt::AlignCenter);
  QFont bold = FTitle->font();
  bold.setBold(true);
  FTitle->setFont(bold);

  FCloseButton = new QToolButton(this);
  FCloseButton->setText(QStringLiteral("x"));
  FCloseButton->setGeometry(CloseButtonRect);
  FCloseButton->setAutoRaise(true);
  connect(FCloseButton, &QToolButton::clicked, this, &QWidget::close);

  FMemo = new QTextEdit(this);
  FMemo->setFrameShape(QFrame::NoFrame);
  FMemo->setReadOnly(true);
  FMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  FMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QPalette palette = FMemo->palette();
  palette.setColor(QPalette::Base, FBackColor);
  palette.setColor(QPalette::Window, FBackColor);
  palette.setColor(QPalette::Text, Qt::black);
  FMemo->setPalette(palette);
  FMemo->viewport()->setAutoFillBackground(true);
  FMemo->setGeometry(MemoLeft, MemoTop, MemoWidth, FMemo->fontMetrics().height() * MinTextLines);
  FMemo->setPlainText(aText);
}

int TNoteForm::TextLineCount() const {
  QTextDocument* document = FMemo->document();
  document->setTextWidth(FMemo->viewport()->width());
  // Asking for the size lays the whole text out.
  document->documentLayout()->documentSize();
  int lines = 0;
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
    lines += block.layout() != nullptr ? std::max(1, block.layout()->lineCount()) : 1;
  }
  return lines;
}

void TNoteForm::showEvent(QShowEvent* aEvent) {
  QWidget::showEvent(aEvent);
  if (FMemo == nullptr) return;
  // The memo is measured with its scroll bar, as wide as it is shown.
  const int lines = TextLineCount();
  if (lines <= MaxTextLines) FMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  const int memoHeight = FMemo->fontMetrics().height() * std::max(MinTextLines, std::min(lines, MaxTextLines));
  FMemo->resize(MemoWidth, memoHeight + 2 * static_cast<int>(FMemo->document()->documentMargin()));
  resize(FormWidth, FMemo->height() + HeightBesideMemo);
  UpdatePosition();
}

void TNoteForm::UpdatePosition() {
  QRect area;
  if (FArea != nullptr && FDisplayer.PaintBox() != nullptr) {
    const platform::TPixelRect r = FArea->PhysicalActiveRect();
    area = QRect(FDisplayer.PaintBox()->mapToGlobal(QPoint(r.Left, r.Top)), QSize(r.Right - r.Left, r.Bottom - r.Top));
  }
  const QScreen* shownOn = FDisplayer.screen();
  const QRect screenRect = shownOn != nullptr ? shownOn->geometry() : QRect(0, 0, 1024, 768);
  FPlace = PlaceNoteBubble(area.translated(-screenRect.topLeft()), screenRect.size(), size());
  move(FPlace.TopLeft + screenRect.topLeft());
  const int top = FPlace.TipTopMargin;
  FImage->move(ImageLeft, top + HeaderTop);
  FCloseButton->move(CloseButtonRect.left(), top + HeaderTop);
  FTitle->move(TitleRect.left(), top + HeaderTop);
  FMemo->move(MemoLeft, top + MemoTop);
  UpdateMask();
  update();
}

QRect TNoteForm::BodyRect() const {
  const int bodyTop = FPlace.TipTopMargin;
  const int bodyBottom = height() - FPlace.TipBottomMargin;
  return {0, bodyTop, width() - 1, bodyBottom - bodyTop - 1};
}

QPolygon TNoteForm::TipPolygon() const {
  // From the body's edge to the form's edge.
  const bool atTop = FPlace.TipTopMargin > 0;
  const QRect body = BodyRect();
  const int baseY = atTop ? body.top() : body.top() + body.height();
  const int pointY = atTop ? 0 : height() - 1;
  return QPolygon({{FPlace.TipX - TipHalfBase, baseY}, {FPlace.TipX + TipHalfBase, baseY}, {FPlace.TipX, pointY}});
}

void TNoteForm::PaintShape(QPainter& aPainter, const QColor& aBack, const QColor& aPen, bool aJoinTip) const {
  const QRect body = BodyRect();
  aPainter.setPen(aPen);
  aPainter.setBrush(aBack);
  aPainter.drawRoundedRect(body, CornerSize / 2.0, CornerSize / 2.0);
  const QPolygon tip = TipPolygon();
  aPainter.setBrush(aPen);
  aPainter.drawPolygon(tip);
  if (!aJoinTip) return;
  // The tip's base is drawn over in the body's colour so that the tip
  // joins the body.
  aPainter.setPen(aBack);
  aPainter.drawLine(tip.point(0) + QPoint(1, 0), tip.point(1) - QPoint(1, 0));
}

void TNoteForm::UpdateMask() {
  // The same drawing as the bubble's, without smoothing, so that the mask
  // holds every pixel the bubble paints and none beside it.
  QBitmap shape(size());
  shape.fill(Qt::color0);
  QPainter painter(&shape);
  PaintShape(painter, Qt::color1, Qt::color1, false);
  painter.end();
  setMask(shape);
}

void TNoteForm::paintEvent(QPaintEvent* /*aEvent*/) {
  QPainter painter(this);
  PaintShape(painter, FBackColor, FPenColor, true);
}

}  // namespace quib
