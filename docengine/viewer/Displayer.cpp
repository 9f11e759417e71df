// TDisplayer: building the viewer in its host, the page area, and what the
// component asks of its viewer.
#include "docengine/viewer/Displayer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPalette>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWindow>

#include "docengine/core/environment/QuibEnvironment.h"
#include "docengine/core/values/ColorEx.h"
#include "docengine/devices/Tovrel.h"
#include "docengine/viewer/DisplayCanvas.h"
#include "docengine/viewer/DisplayHost.h"
#include "docengine/viewer/DisplayerErrors.h"
#include "docengine/viewer/NewPaintBox.h"
#include "docengine/viewer/NewScrollBar.h"
#include "docengine/viewer/ToolButtonImages.h"
#include "platform/ui/Ui.h"

namespace quib {

namespace {

QColor ToQColor(TColor aColor) { return QColor(RedOf(aColor), GreenOf(aColor), BlueOf(aColor)); }

void FillWith(QWidget& aWidget, TColor aColor) {
  QPalette palette = aWidget.palette();
  palette.setColor(QPalette::Window, ToQColor(aColor));
  aWidget.setPalette(palette);
  // Without autofill the child would show its parent through and the Window colour would have no
  // effect.
  aWidget.setAutoFillBackground(true);
}

}  // namespace

// Only the layout and the close timer are made here; the rest waits for Initialize, and Tovrel()
// must not be called before it.
TDisplayer::TDisplayer(QWidget* aParent) : QFrame(aParent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // The viewer takes its host's size, even one narrower than its tool bar
  // (which is then cut off), also when it is a window of its own.
  layout->setSizeConstraint(QLayout::SetNoConstraint);
  tmClose = new QTimer(this);
  tmClose->setSingleShot(true);
  tmClose->setInterval(CloseDelay);
  connect(tmClose, &QTimer::timeout, this, [this] { RunViewerAction([this] { tmCloseTimer(); }); });
}

// The controls still exist here, as Qt deletes the children after this body. The filtered widgets
// may have gone first; their QPointers are then null.
TDisplayer::~TDisplayer() {
  DismissPopups();
  if (FFilledParent) FFilledParent->removeEventFilter(this);
  // The host form's wheel is its own again.
  if (FHostForm) FHostForm->removeEventFilter(this);
  // The canvas is null if Initialize never ran, and Tovrel() dereferences it, so it is tested
  // first. A viewer that has since taken this one's place stays registered.
  if (FDisplayCanvas != nullptr && Tovrel().Viewer() == this) Tovrel().SetViewer(nullptr);
}

TTovrel& TDisplayer::Tovrel() const { return FDisplayCanvas->GetTovrel(); }

void TDisplayer::Initialize(TDisplayCanvas& aCanvas) {
  FDisplayCanvas = &aCanvas;
  TTovrel& tovrel = Tovrel();
  hide();
  setFrameShape(QFrame::NoFrame);
  FHandFlatCursor = HandCursor(false);
  FHandGrabCursor = HandCursor(true);
  // A host window handle takes precedence over the Qt parent. With a parent, eventFilter follows
  // its resizes.
  if (tovrel.DisplayHostHandle() != 0) {
    FitToHostHandle();
  } else if (QWidget* parent = parentWidget(); parent != nullptr) {
    FFilledParent = parent;
    parent->installEventFilter(this);
    setGeometry(parent->rect());
    // Wheel events the form's controls leave reach the form: over the page
    // they are the viewer's.
    FHostForm = parent->window();
    // When the parent is itself the window, both pointers name one widget; Qt keeps a single
    // registration of the filter, and eventFilter tells the two uses apart by event type.
    FHostForm->installEventFilter(this);
  }

  pnClient = new QWidget(this);
  FillWith(*pnClient, QuibEnvironment().Display_BackColor);
  FClientLayout = new QHBoxLayout(pnClient);
  FClientLayout->setContentsMargins(0, 0, 0, 0);
  FClientLayout->setSpacing(0);
  static_cast<QVBoxLayout*>(layout())->addWidget(pnClient, 1);

  // The explorer comes before the page area, which is put into its splitter; the texts follow once
  // the controls exist, and the component learns of the viewer only when it is built.
  BuildExplorer();
  BuildToolBar();
  BuildDisplayArea();
  ApplyTranslations();
  ShowExplorerTab(tovrel.ShowExplorer(), false, TTovrelExplorerTab::tbThumbnails);
  tovrel.SetViewer(this);
  platform::CurrentUi().ProcessPendingMessages();
}

void TDisplayer::BuildDisplayArea() {
  pnDisplay = new QWidget(pnClient);
  pnDisplay->hide();
  FillWith(*pnDisplay, QuibEnvironment().Display_BackColor);
  pnDisplay->installEventFilter(this);

  pbDisplay = new TNewPaintBox(pnDisplay);
  pbDisplay->OnPaint = [this](QPainter& aPainter) { pbDisplayPaint(aPainter); };
  pbDisplay->OnMouseDown = [this](QMouseEvent& aEvent) { RunViewerAction([&] { pbDisplayMouseDown(aEvent); }); };
  pbDisplay->OnMouseMove = [this](QMouseEvent& aEvent) { RunViewerAction([&] { pbDisplayMouseMove(aEvent); }); };
  pbDisplay->OnMouseUp = [this](QMouseEvent& aEvent) { RunViewerAction([&] { pbDisplayMouseUp(aEvent); }); };
  // A wheel event goes first to the widget under the pointer, so the paint box is watched as well
  // as the panel around it.
  pbDisplay->installEventFilter(this);

  pnVertScroll = new QWidget(pnDisplay);
  scVert = new TNewScrollBar(Qt::Vertical, pnVertScroll);
  scHorz = new TNewScrollBar(Qt::Horizontal, pnDisplay);
  for (TNewScrollBar* bar : {scVert, scHorz}) bar->SetSmallChange(ScrollSmallChange);
  scVert->OnChange = [this] { scVertChange(); };
  scHorz->OnChange = [this] { scHorzChange(); };
  scVert->OnEnter = [this] { scVertEnter(); };
  scHorz->OnEnter = [this] { scHorzEnter(); };

  // The explorer's splitter holds the page area beside its panel; without
  // an explorer the page area fills the client area itself.
  if (spExplorer != nullptr) {
    spExplorer->addWidget(pnDisplay);
  } else {
    FClientLayout->addWidget(pnDisplay, 1);
  }
}

void TDisplayer::FitToHostHandle() {
  const auto handle = static_cast<WId>(Tovrel().DisplayHostHandle());
  if (handle == 0) return;
  QSize size;
  // QWidget::find knows only this process's own Qt widgets; for other windows the parent of the
  // viewer's native window is asked. If neither answers, size stays invalid and the geometry is
  // left alone.
  if (const QWidget* host = QWidget::find(handle); host != nullptr) {
    size = host->size();
  } else if (const QWindow* window = windowHandle(); window != nullptr && window->parent() != nullptr) {
    // A window of another toolkit, which the viewer's own window is a child of.
    size = window->parent()->size();
  }
  if (size.isValid()) setGeometry(0, 0, size.width(), size.height());
}

// Only a wheel event that scrolled the page is swallowed; the others are passed on, so the watched
// widgets still handle them.
bool TDisplayer::eventFilter(QObject* aWatched, QEvent* aEvent) {
  if (aWatched == FFilledParent && aEvent->type() == QEvent::Resize) {
    setGeometry(FFilledParent->rect());
  } else if (aWatched == pnDisplay && aEvent->type() == QEvent::Resize) {
    // While UpdateScrollBars moves controls, a resize of the panel is ignored, so the handler does
    // not run in the middle of it.
    if (!FUpdatingScrollBars) RunViewerAction([this] { pnDisplayResize(); });
  } else if ((aWatched == pnDisplay || aWatched == pbDisplay || aWatched == FHostForm) &&
             aEvent->type() == QEvent::Wheel) {
    const auto& wheel = static_cast<QWheelEvent&>(*aEvent);
    // The watched widgets each have their own coordinates, so the position is taken on the screen.
    // A negative delta means the wheel was turned towards the user.
    const QPoint global = wheel.globalPosition().toPoint();
    const bool handled = wheel.angleDelta().y() < 0 ? FormMouseWheelDown(global) : FormMouseWheelUp(global);
    if (handled) return true;
  } else if (ePageNumber != nullptr && aWatched == ePageNumber) {
    // The focus events are only observed; the field still gets them.
    if (aEvent->type() == QEvent::FocusIn) RunViewerAction([this] { ePageNumberEnter(); });
    if (aEvent->type() == QEvent::FocusOut) RunViewerAction([this] { ePageNumberExit(); });
  }
  return QFrame::eventFilter(aWatched, aEvent);
}

}  // namespace quib
