// The viewer panel as a person sees and uses it: the tool bar with its
// hints and groups, the tools' enabled states, the zoom tools, the page and
// zoom entries applied once typing pauses, the page centred or scrolled,
// the sheet painted with its shadow over the grey background, hand
// dragging and the wheel, and closing the document from its tool.

#include <QAbstractItemView>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QtTest/qtestspontaneevent.h>
#include <cstdlib>

#include "docengine/core/values/ColorEx.h"
#include "docengine/viewer/FileDialogs.h"
#include "docengine/viewer/NewPaintBox.h"
#include "docengine/viewer/NewScrollBar.h"
#include "docengine/viewer/TovrelToolButton.h"
#include "tests/docengine/support/RaisedError.h"
#include "tests/platform/support/ScopedHandler.h"
#include "tests/viewer/DisplayTestSupport.h"

namespace quib::testing {
namespace {

using platform::testing::ScopedHandler;

class DisplayerPanelTest : public DisplayTest {
 protected:
  DisplayerPanelTest() {
    host.show();
    // Typing needs the keyboard focus, which only an active window hands out.
    host.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&host));
  }

  // The tool bar's entries left to right: the tool id of each control, 1
  // for a separator.
  std::vector<int> ToolBarEntries() {
    std::vector<int> entries;
    QLayout* row = Viewer().ToolBarWidget()->layout();
    for (int i = 0; i < row->count(); ++i) {
      QWidget* item = row->itemAt(i)->widget();
      if (item == nullptr) continue;
      int id = 1;
      for (int tool = 2; tool < TDisplayer::ToolIdCount; ++tool) {
        QWidget* control = Viewer().ToolControl(static_cast<std::uint8_t>(tool));
        if (control != nullptr && (control == item || control->parentWidget() == item)) id = tool;
      }
      entries.push_back(id);
    }
    return entries;
  }
  void ClickTool(std::uint8_t aToolID) {
    TTovrelToolButton* button = Viewer().ToolButton(aToolID);
    ASSERT_NE(button, nullptr) << int{aToolID};
    QTest::mouseClick(button, Qt::LeftButton);
  }
  QLineEdit& PageField() { return dynamic_cast<QLineEdit&>(*Viewer().ToolControl(TDisplayer::PageNumberAndCountTool)); }
  QComboBox& ZoomBox() { return dynamic_cast<QComboBox&>(*Viewer().ToolControl(TDisplayer::ZoomTool)); }
  TNewScrollBar& Bar(Qt::Orientation aOrientation) {
    for (TNewScrollBar* bar : Viewer().PageArea()->findChildren<TNewScrollBar*>()) {
      if (bar->orientation() == aOrientation) return *bar;
    }
    throw std::logic_error("no scroll bar");
  }
  // The page area as a person sees it.
  QImage PageAreaPicture() {
    QApplication::processEvents();
    return Viewer().PageArea()->grab().toImage();
  }

  platform::TBitmap Square(int aSize, TColor aColour) {
    platform::TBitmap image(aSize, aSize, platform::TPixelFormat::pf24bit);
    for (int y = 0; y < aSize; ++y) {
      for (int x = 0; x < aSize; ++x) image.SetPixel(x, y, aColour);
    }
    image.SetPixel(0, aSize - 1, RGBToColor(255, 0, 255));
    return image;
  }
};

TEST_F(DisplayerPanelTest, TheDefaultToolBarShowsItsTwentyEntriesWithTheirHints) {
  Produce(3);
  const std::vector<int> expected{2, 3, 1, 4, 5, 8, 9, 10, 1, 15, 1, 12, 13, 14, 1, 16, 17, 18, 19, 20};
  EXPECT_EQ(ToolBarEntries(), expected);
  EXPECT_EQ(Viewer().ToolControl(15)->toolTip(), "Grasp document");
  EXPECT_EQ(Viewer().ToolControl(13)->toolTip(), "Zoom level");
  EXPECT_EQ(Viewer().ToolControl(11), nullptr) << "the explorer tool is not on the default bar";
  EXPECT_TRUE(Viewer().ToolButton(15)->isCheckable());
  EXPECT_FALSE(Viewer().ToolButton(16)->icon().isNull());
  EXPECT_EQ(ZoomBox().count(), 16);
  EXPECT_EQ(ZoomBox().itemText(12), "Normal");
  EXPECT_EQ(ZoomBox().maxVisibleItems(), 16);

  // A program's own bar replaces it at once.
  const std::uint8_t mine[] = {20, 1, 7, 4};
  tovrel.ConfigureToolBar(mine);
  EXPECT_EQ(ToolBarEntries(), (std::vector<int>{20, 1, 7, 4}));
  auto* count = dynamic_cast<QLabel*>(Viewer().ToolControl(TDisplayer::PageCountTool));
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(count->text(), "3");
}

TEST_F(DisplayerPanelTest, ADuplicateToolIsRefusedAndTheBarOnScreenStays) {
  Produce(1);
  const std::uint8_t twice[] = {4, 1, 1, 4};
  std::string name;
  EXPECT_EQ(ErrorOf([&] { tovrel.ConfigureToolBar(twice); }, &name), 115);
  EXPECT_EQ(name, "FirstPage");
  EXPECT_EQ(ToolBarEntries().size(), 20u);
}

TEST_F(DisplayerPanelTest, TranslatedTextsReachTheToolBarAtOnce) {
  Produce(1);
  const fs::path ini = File("texts.ini");
  TestFolder::WriteBytes(ini, "[Deutsch]\nHand=Dokument greifen\nZoomNormal=Normal (100%)\n");
  tovrel.LoadTranslations(ini.string(), "Deutsch");
  EXPECT_EQ(Viewer().ToolControl(15)->toolTip(), "Dokument greifen");
  EXPECT_EQ(ZoomBox().itemText(12), "Normal (100%)");
}

TEST_F(DisplayerPanelTest, GroupButtonsExcludeEachOtherOnlyBetweenTheSameSeparators) {
  for (const std::uint8_t id : {40, 41, 42}) {
    tovrel.DefineTool(id, TTovrelToolStyle::tsGroupButton, u"Mine", Square(24, RGBToColor(0, 0, 200)));
  }
  std::vector<int> clicked;
  const ScopedHandler clickHeard(tovrel.OnToolClick, [&](TTovrel&, std::uint8_t& id) { clicked.push_back(id); });
  const std::uint8_t bar[] = {40, 41, 1, 42};
  tovrel.ConfigureToolBar(bar);
  Produce(1);
  ClickTool(40);
  ClickTool(41);
  EXPECT_FALSE(Viewer().IsToolDown(40)) << "same group: the other goes up";
  EXPECT_TRUE(Viewer().IsToolDown(41));
  ClickTool(42);
  EXPECT_TRUE(Viewer().IsToolDown(41)) << "a separator between: both may be down";
  EXPECT_TRUE(Viewer().IsToolDown(42));
  // Pushing 41 down again clicked 40 (which went up) before 41's own event.
  EXPECT_EQ(clicked, (std::vector<int>{40, 40, 41, 42}));
  ClickTool(42);
  EXPECT_FALSE(Viewer().IsToolDown(42)) << "a group button also goes up by itself";
}

TEST_F(DisplayerPanelTest, TheExplorerToolShowsAndHidesTheExplorerBar) {
  const std::uint8_t bar[] = {11, 1, 15};
  tovrel.ConfigureToolBar(bar);
  tovrel.BeginDoc();
  Canvas().TextOut(72, 72, u"Page 1");
  tovrel.NewPage();
  QApplication::processEvents();
  auto* explorerBar = host.findChild<QWidget*>(QStringLiteral("pnExplorerBar"));
  ASSERT_NE(explorerBar, nullptr);
  // While the document is made the tool is disabled, and the explorer,
  // which it could not close, is hidden.
  EXPECT_FALSE(Viewer().IsToolEnabled(TDisplayer::ExplorerTool));
  EXPECT_TRUE(explorerBar->isHidden());
  tovrel.EndDoc();
  QApplication::processEvents();
  // Done: the explorer is back as ShowExplorer has it, and the tool's
  // button is down with it.
  EXPECT_TRUE(Viewer().IsToolEnabled(TDisplayer::ExplorerTool));
  EXPECT_TRUE(tovrel.ShowExplorer());
  EXPECT_FALSE(explorerBar->isHidden());
  EXPECT_TRUE(Viewer().IsToolDown(TDisplayer::ExplorerTool));

  // Each click does what it shows.
  const int narrow = Viewer().PageArea()->width();
  ClickTool(TDisplayer::ExplorerTool);
  QApplication::processEvents();
  EXPECT_FALSE(tovrel.ShowExplorer());
  EXPECT_FALSE(Viewer().IsToolDown(TDisplayer::ExplorerTool));
  EXPECT_TRUE(explorerBar->isHidden());
  EXPECT_GT(Viewer().PageArea()->width(), narrow) << "the page area takes the explorer bar's room";
  ClickTool(TDisplayer::ExplorerTool);
  QApplication::processEvents();
  EXPECT_TRUE(tovrel.ShowExplorer());
  EXPECT_TRUE(Viewer().IsToolDown(TDisplayer::ExplorerTool));
  EXPECT_EQ(Viewer().PageArea()->width(), narrow);
}

TEST_F(DisplayerPanelTest, AnExplorerToolAddedToAShownBarStartsDownWithTheExplorer) {
  Produce(2);
  auto* explorerBar = host.findChild<QWidget*>(QStringLiteral("pnExplorerBar"));
  ASSERT_FALSE(explorerBar->isHidden());
  const std::uint8_t bar[] = {11, 1, 15};
  tovrel.ConfigureToolBar(bar);
  EXPECT_TRUE(Viewer().IsToolDown(TDisplayer::ExplorerTool));
  // Its first click hides the explorer, as its down state promises.
  ClickTool(TDisplayer::ExplorerTool);
  EXPECT_TRUE(explorerBar->isHidden());
  // Building the bar again (hints off) keeps it in step.
  tovrel.SetShowHint(false);
  EXPECT_FALSE(Viewer().IsToolDown(TDisplayer::ExplorerTool));
}

TEST_F(DisplayerPanelTest, SwitchingExplorerTabsKeepsTheFocusInTheExplorer) {
  Produce(3, [this](int page) {
    if (page == 2) Canvas().SetBookmark(72, 100, u"Results", 1, true);
  });
  const QString pageField = PageField().text();
  Viewer().ShowExplorerTab(true, true, TTovrelExplorerTab::tbSearch);
  auto* search = host.findChild<QLineEdit*>(QStringLiteral("eSearch"));
  search->setFocus();
  QTest::keyClicks(search, "Page");
  ASSERT_EQ(QApplication::focusWidget(), search);

  auto* bookmarksTab = host.findChild<QToolButton*>(QStringLiteral("btExplorerButtons1"));
  QTest::mouseClick(bookmarksTab, Qt::LeftButton);
  EXPECT_EQ(QApplication::focusWidget(), host.findChild<QWidget*>(QStringLiteral("tvBookmarks")));
  auto* thumbnailsTab = host.findChild<QToolButton*>(QStringLiteral("btExplorerButtons0"));
  QTest::mouseClick(thumbnailsTab, Qt::LeftButton);
  QWidget* focus = QApplication::focusWidget();
  EXPECT_NE(focus, &PageField());
  EXPECT_TRUE(host.findChild<QWidget*>(QStringLiteral("pnExplorer"))->isAncestorOf(focus));
  // Closing the panel leaves the focus on the page area.
  QTest::mouseClick(thumbnailsTab, Qt::LeftButton);
  EXPECT_EQ(QApplication::focusWidget(), Viewer().PageArea());
  // The page field never took the focus: it shows the page and the count.
  EXPECT_EQ(PageField().text(), pageField);
  EXPECT_EQ(PageField().text().trimmed(), "1 / 3");
}

TEST_F(DisplayerPanelTest, ToolsAreEnabledForThePageAndHistory) {
  Produce(3);
  EXPECT_EQ(Display().DisplayPageNumber(), 1);
  for (const int id : {2, 3, 4, 5}) EXPECT_FALSE(Viewer().IsToolEnabled(static_cast<std::uint8_t>(id))) << id;
  for (const int id : {8, 9, 10, 12, 13, 14, 16, 17, 18, 19, 20}) {
    EXPECT_TRUE(Viewer().IsToolEnabled(static_cast<std::uint8_t>(id))) << id;
  }
  EXPECT_TRUE(Viewer().ToolControl(8)->parentWidget()->isEnabled()) << "a container follows its field";
  ClickTool(10);
  EXPECT_EQ(Display().DisplayPageNumber(), 3);
  EXPECT_FALSE(Viewer().IsToolEnabled(9));
  EXPECT_TRUE(Viewer().IsToolEnabled(2));
  ClickTool(2);
  EXPECT_EQ(Display().DisplayPageNumber(), 1);
  EXPECT_TRUE(Viewer().IsToolEnabled(3));
  ClickTool(9);
  EXPECT_EQ(Display().DisplayPageNumber(), 2);
  EXPECT_EQ(PageField().text().trimmed(), "2 / 3");
  ClickTool(5);
  EXPECT_EQ(Display().DisplayPageNumber(), 1);
}

TEST_F(DisplayerPanelTest, TheZoomListMarksTheZoomShown) {
  Produce(1);
  // The row a person sees marked when the list opens.
  const auto markedRow = [this] {
    ZoomBox().showPopup();
    const QString row = ZoomBox().view()->currentIndex().data().toString();
    ZoomBox().hidePopup();
    return row;
  };
  tovrel.SetZoom(90);
  EXPECT_EQ(ZoomBox().currentText(), "90%");
  EXPECT_EQ(markedRow(), "90%");
  ClickTool(14);
  EXPECT_EQ(ZoomBox().currentText(), "100%");
  EXPECT_EQ(markedRow(), "100%");
  // A zoom the list lacks marks no row.
  tovrel.SetZoom(75);
  EXPECT_EQ(ZoomBox().currentText(), "75%");
  EXPECT_EQ(markedRow(), "");
  // Choosing a row still zooms to it.
  ZoomBox().setCurrentIndex(ZoomBox().findText("200%"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return tovrel.Zoom() == 200; }, 2000));
  EXPECT_EQ(markedRow(), "200%");
}

TEST_F(DisplayerPanelTest, ZoomToolsStepByTensWithHalvesToEven) {
  Produce(1);
  const struct {
    int zoom;
    std::uint8_t tool;
    int result;
  } cases[] = {{95, 12, 80}, {105, 14, 120}, {15, 12, 10}, {10, 12, 10}, {1000, 14, 1000}};
  for (const auto& c : cases) {
    tovrel.SetZoom(c.zoom);
    ClickTool(c.tool);
    EXPECT_EQ(tovrel.Zoom(), c.result) << c.zoom;
    EXPECT_EQ(ZoomBox().currentText(), QString::number(c.result) + "%");
    EXPECT_EQ(Display().Scale(), c.result / 100.0);
  }
}

TEST_F(DisplayerPanelTest, ATypedPageShowsOneSecondAfterTheLastKey) {
  Produce(14);
  PageField().setFocus();
  PageField().clear();
  QTest::keyClicks(&PageField(), "12a");
  QElapsedTimer sinceLastKey;
  sinceLastKey.start();
  ASSERT_EQ(PageField().text(), "12a");
  QTest::qWait(300);
  // Not while typing; a busy machine may have let the second pass already,
  // and then there is nothing to see here.
  if (sinceLastKey.elapsed() < 900) {
    EXPECT_EQ(Display().DisplayPageNumber(), 1) << "not while typing";
  }
  EXPECT_TRUE(QTest::qWaitFor([&] { return Display().DisplayPageNumber() == 12; }, 2000));

  PageField().setFocus();
  PageField().clear();
  QTest::keyClicks(&PageField(), "abc");
  QTest::qWait(1300);
  EXPECT_EQ(Display().DisplayPageNumber(), 12) << "no digits, no page";
}

TEST_F(DisplayerPanelTest, TheZoomBoxSetsFitModesNormalAndTypedPercentages) {
  Produce(1);
  ZoomBox().setCurrentIndex(ZoomBox().count() - 1);
  EXPECT_TRUE(QTest::qWaitFor([&] { return tovrel.DisplayFitMode() == TDisplayFitMode::ftPage; }, 2000));
  // The whole page fits: no scroll bars.
  EXPECT_TRUE(Bar(Qt::Horizontal).isHidden());
  EXPECT_TRUE(Bar(Qt::Vertical).parentWidget()->isHidden());

  ZoomBox().setCurrentIndex(ZoomBox().count() - 4);
  EXPECT_TRUE(QTest::qWaitFor([&] { return tovrel.Zoom() == 100 && tovrel.DisplayFitMode() == TDisplayFitMode::ftDefault; }, 2000));

  ZoomBox().lineEdit()->selectAll();
  QTest::keyClicks(ZoomBox().lineEdit(), "75 %");
  EXPECT_TRUE(QTest::qWaitFor([&] { return tovrel.Zoom() == 75; }, 2000));
  EXPECT_EQ(ZoomBox().currentText(), "75%");

  ZoomBox().lineEdit()->selectAll();
  QTest::keyClicks(ZoomBox().lineEdit(), "lots");
  QTest::qWait(800);
  EXPECT_EQ(tovrel.Zoom(), 75) << "text that is no number changes nothing";
}

TEST_F(DisplayerPanelTest, ANarrowPageIsCentredAndAWideOneScrolls) {
  Produce(1);
  tovrel.SetZoom(50);
  QWidget* area = Viewer().PageArea();
  TNewPaintBox* box = Viewer().PaintBox();
  ASSERT_LT(box->width(), area->width());
  EXPECT_EQ(box->x(), Viewer().CentreOffsetX());
  EXPECT_NEAR(box->x(), (area->width() - box->width()) / 2.0, 1);
  EXPECT_TRUE(Bar(Qt::Horizontal).isHidden());

  tovrel.SetZoom(400);
  EXPECT_EQ(box->x(), 0);
  EXPECT_FALSE(Bar(Qt::Horizontal).isHidden());
  EXPECT_FALSE(Bar(Qt::Vertical).parentWidget()->isHidden());
  EXPECT_EQ(Bar(Qt::Vertical).FullRange(), box->height());
  Bar(Qt::Horizontal).SetPosition(300);
  EXPECT_EQ(box->x(), -300);

  // Zooming keeps the page point at the window's top left.
  Bar(Qt::Vertical).SetPosition(816);  // page point 200 px below the top margin at 4x
  tovrel.SetZoom(200);
  EXPECT_NEAR(Bar(Qt::Vertical).Position(), 16 + 400, 2);
}

TEST_F(DisplayerPanelTest, FittingATinyPageKeepsTheZoomWithinItsRange) {
  tovrel.SetPageWidth(8);
  tovrel.SetPageHeight(8);
  tovrel.SetDisplayFitMode(TDisplayFitMode::ftWidth);
  Produce(1);
  EXPECT_EQ(tovrel.Zoom(), TTovrel::MaxZoom);
  EXPECT_EQ(tovrel.DisplayFitMode(), TDisplayFitMode::ftWidth) << "the fit mode stays";
  EXPECT_EQ(Display().Scale(), TTovrel::MaxZoom / 100.0);
}

TEST_F(DisplayerPanelTest, TheSheetIsWhiteWithAShadowOverTheGreyBackground) {
  Produce(1);
  tovrel.SetZoom(50);
  const QImage picture = PageAreaPicture();
  const QRect sheet = Viewer().SheetRect().translated(Viewer().PaintBox()->pos());
  ASSERT_FALSE(sheet.isEmpty());
  EXPECT_EQ(picture.pixelColor(2, 2), QColor(128, 128, 128)) << "the background";
  EXPECT_EQ(picture.pixelColor(sheet.center().x(), sheet.bottom() - 20), QColor(Qt::white)) << "the sheet";
  EXPECT_EQ(picture.pixelColor(sheet.left(), sheet.center().y()), QColor(Qt::black)) << "its frame";
  // The shadow: right of the sheet from 8 below its top, and below it from
  // 8 right of its left edge.
  const int right = sheet.left() + sheet.width();
  const int bottom = sheet.top() + sheet.height();
  EXPECT_EQ(picture.pixelColor(right + 2, sheet.center().y()), QColor(Qt::black));
  EXPECT_EQ(picture.pixelColor(sheet.center().x(), bottom + 2), QColor(Qt::black));
  EXPECT_EQ(picture.pixelColor(right + 2, sheet.top() + 2), QColor(128, 128, 128)) << "the shadow starts lower";
  // The page's text "Page 1" near the sheet's top left is drawn.
  int dark = 0;
  for (int y = sheet.top() + 20; y < sheet.top() + 60; ++y) {
    for (int x = sheet.left() + 20; x < sheet.left() + 120; ++x) dark += qGray(picture.pixel(x, y)) < 160;
  }
  EXPECT_GT(dark, 20);

  if (const char* folder = std::getenv("DZ_VIEWER_SCREENSHOT_DIR"); folder != nullptr) {
    QApplication::processEvents();
    host.grab().save(QString::fromLocal8Bit(folder) + "/viewer-panel.png");
    tovrel.SetZoom(200);
    QApplication::processEvents();
    host.grab().save(QString::fromLocal8Bit(folder) + "/viewer-panel-zoomed.png");
  }
}

TEST_F(DisplayerPanelTest, TheHandDragsThePageAndTheWheelScrollsIt) {
  Produce(1);
  tovrel.SetZoom(400);
  TNewPaintBox* box = Viewer().PaintBox();
  ClickTool(TDisplayer::HandTool);
  EXPECT_TRUE(Viewer().IsToolDown(TDisplayer::HandTool));
  EXPECT_EQ(box->cursor().shape(), Qt::BitmapCursor) << "the open hand";
  Bar(Qt::Horizontal).SetPosition(200);
  Bar(Qt::Vertical).SetPosition(200);

  QTest::mousePress(box, Qt::LeftButton, {}, QPoint(500, 500));
  QMouseEvent move(QEvent::MouseMove, QPointF(440, 470), box->mapToGlobal(QPointF(440, 470)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(box, &move);
  // The mouse moved 60 left and 30 up after the press: the page follows.
  EXPECT_EQ(Bar(Qt::Horizontal).Position(), 260);
  EXPECT_EQ(Bar(Qt::Vertical).Position(), 230);
  QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(440, 470));

  const QPoint inside = box->mapToGlobal(QPoint(440, 470));
  QWheelEvent wheel(QPointF(440, 470), QPointF(inside), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(box, &wheel);
  EXPECT_EQ(Bar(Qt::Vertical).Position(), 250) << "one small change down";
}

// A program's form with wheel handling of its own.
class WheelCountingForm final : public QWidget {
 public:
  int wheels = 0;

 protected:
  void wheelEvent(QWheelEvent* aEvent) override {
    ++wheels;
    aEvent->accept();
  }
};

// One notch of the wheel down at aPoint of the form aForm.
QWheelEvent WheelNotchDown(QWidget& aForm, const QPoint& aPoint) {
  return QWheelEvent(QPointF(aPoint), QPointF(aForm.mapToGlobal(aPoint)), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
}
// As the window system delivers it: to the control under the pointer, then
// to its parents while they leave it.
void WheelOnScreen(QWidget& aForm, const QPoint& aPoint) {
  QWheelEvent wheel = WheelNotchDown(aForm, aPoint);
  // Sent as the window system's: sendEvent would mark it as the program's.
  QSpontaneKeyEvent::setSpontaneous(&wheel);
  QApplication::instance()->notify(aForm.windowHandle(), &wheel);
}
// To the form itself, as its own wheel handling receives it.
void WheelToForm(QWidget& aForm, const QPoint& aPoint) {
  QWheelEvent wheel = WheelNotchDown(aForm, aPoint);
  QApplication::sendEvent(&aForm, &wheel);
}

TEST_F(DisplayerPanelTest, TheViewerTakesOverTheHostFormsWheelWhileItExists) {
  WheelCountingForm form;
  form.resize(1000, 700);
  auto* inputs = new QLabel(QStringLiteral("Layer thickness"), &form);
  inputs->setGeometry(0, 0, 100, 700);
  auto* area = new QWidget(&form);
  area->setGeometry(100, 0, 900, 700);
  TDisplayHost formHost{*area};
  tovrel.SetDisplayHost(&formHost);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  Produce(1);
  tovrel.SetZoom(400);
  QApplication::processEvents();
  TNewScrollBar& bar = Bar(Qt::Vertical);
  ASSERT_EQ(bar.Position(), 0);

  // Over the page area the wheel scrolls the page by one small change, and
  // the form's own handling does not run, also for a wheel the form itself
  // is handed.
  const QPoint overPage = Viewer().PageArea()->mapTo(&form, Viewer().PageArea()->rect().center());
  WheelOnScreen(form, overPage);
  EXPECT_EQ(bar.Position(), TDisplayer::ScrollSmallChange);
  WheelToForm(form, overPage);
  EXPECT_EQ(bar.Position(), 2 * TDisplayer::ScrollSmallChange);
  EXPECT_EQ(form.wheels, 0);
  // Elsewhere on the form, the form's own handling runs.
  WheelOnScreen(form, inputs->geometry().center());
  EXPECT_EQ(form.wheels, 1);
  EXPECT_EQ(bar.Position(), 2 * TDisplayer::ScrollSmallChange);

  // Without the viewer the form's wheel is its own everywhere again.
  tovrel.CloseDisplay();
  ASSERT_EQ(area->findChild<TDisplayer*>(), nullptr);
  WheelToForm(form, overPage);
  EXPECT_EQ(form.wheels, 2);
  tovrel.SetDisplayHost(&displayHost);
}

TEST_F(DisplayerPanelTest, AViewerInAHostWindowFollowsItsSizeWhenTold) {
  if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
    GTEST_SKIP() << "the offscreen platform has no windows of other toolkits; runs under an X server";
  }
  tovrel.SetDisplayHostHandle(static_cast<TDisplayHostHandle>(host.winId()));
  Produce(1);
  EXPECT_EQ(Viewer().size(), host.size());
  host.resize(640, 480);
  tovrel.DisplayHostResized();
  EXPECT_EQ(Viewer().size(), QSize(640, 480));
}

TEST_F(DisplayerPanelTest, TheSaveToolsWriteTheRecordedDocument) {
  const std::uint8_t bar[] = {22, 1, 23};
  tovrel.ConfigureToolBar(bar);
  Produce(2);
  std::vector<TFileDialogRequest> asked;
  const std::string chosen = File("chosen.quib").string();
  const TFileDialogRunner before = InstallFileDialogRunner([&](const TFileDialogRequest& aRequest) {
    asked.push_back(aRequest);
    return std::optional<std::string>(chosen);
  });
  ClickTool(23);
  InstallFileDialogRunner(before);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_TRUE(asked[0].Save);
  EXPECT_EQ(asked[0].Title, u"Save document");
  EXPECT_EQ(asked[0].Filter, u"All Omnitrel documents|*.quib");
  EXPECT_EQ(asked[0].FileName, File("shown.quib").string()) << "the output name rule's proposal";
  EXPECT_TRUE(fs::is_regular_file(chosen));
  EXPECT_TRUE(tovrel.OutputFileName().empty());

  ClickTool(22);
  EXPECT_TRUE(fs::is_regular_file(File("shown.quib"))) << "no name: the output name rule's";
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(DisplayerPanelTest, TheCloseToolClosesTheDocumentAfterTheClick) {
  Produce(2);
  bool closed = false;
  const ScopedHandler closeHeard(tovrel.OnCloseDisplay, [&](TTovrel&) { closed = true; });
  ClickTool(20);
  EXPECT_FALSE(closed) << "not inside the click";
  EXPECT_TRUE(QTest::qWaitFor([&] { return closed; }, 2000));
  EXPECT_EQ(Display().DisplayPageNumber(), TDisplayCanvas::DisplayClosed);
  EXPECT_EQ(tovrel.Viewer(), nullptr) << "the viewer went and left the component";
}

TEST_F(DisplayerPanelTest, TheComponentsViewerOptionsTakeEffectOnScreenAtOnce) {
  Produce(2);
  QWidget* bar = Viewer().ToolBarWidget();
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->isVisible());
  tovrel.SetShowToolBar(false);
  EXPECT_FALSE(Viewer().ToolBarWidget()->isVisible());
  tovrel.SetShowToolBar(true);
  EXPECT_TRUE(Viewer().ToolBarWidget()->isVisible());

  tovrel.SetShowHint(false);
  EXPECT_EQ(Viewer().ToolControl(15)->toolTip(), "");
  tovrel.SetShowHint(true);
  EXPECT_EQ(Viewer().ToolControl(15)->toolTip(), "Grasp document");

  auto* explorerBar = host.findChild<QWidget*>(QStringLiteral("pnExplorerBar"));
  ASSERT_NE(explorerBar, nullptr);
  tovrel.SetShowExplorer(false);
  EXPECT_TRUE(explorerBar->isHidden());
  tovrel.SetShowExplorer(true);
  EXPECT_FALSE(explorerBar->isHidden());

  // Fitting the whole page into the page area makes it smaller than at 100 %.
  ASSERT_EQ(tovrel.Zoom(), 100);
  tovrel.SetDisplayFitMode(TDisplayFitMode::ftPage);
  EXPECT_LT(tovrel.Zoom(), 100);
  EXPECT_GT(tovrel.Zoom(), 10);
}

TEST_F(DisplayerPanelTest, TheHostCannotChangeWhileDisplaying) {
  Produce(1);
  std::string property;
  QWidget otherHost;
  TDisplayHost other{otherHost};
  EXPECT_EQ(ErrorOf([&] { tovrel.SetDisplayHost(&other); }, &property), 114);
  EXPECT_EQ(property, "DisplayHost");
  EXPECT_EQ(ErrorOf([&] { tovrel.SetDisplayHostHandle(1); }, &property), 114);
  EXPECT_EQ(property, "DisplayHostHandle");
  EXPECT_EQ(tovrel.DisplayHost(), &displayHost);
}

}  // namespace
}  // namespace quib::testing

