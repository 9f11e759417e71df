// The viewer panel as a person sees and uses it: the tool bar with its
// hints and groups, the tools' enabled states, the zoom tools, the page and
// zoom entries applied once typing pauses, the page centred or scrolled,
// the sheet painted with its shadow over the grey background, hand
// dragging and the wheel, and closing the document from its tool.

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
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

  TDisplayer& Viewer() {
    TDisplayer* viewer = Display().Displayer();
    EXPECT_NE(viewer, nullptr);
    return *viewer;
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
  Produce(2);
  QApplication::processEvents();
  // While the document was made the tool was disabled, which hid the
  // explorer; its button is up.
  EXPECT_TRUE(Viewer().IsToolEnabled(TDisplayer::ExplorerTool));
  EXPECT_FALSE(Viewer().IsToolDown(TDisplayer::ExplorerTool));
  const int wide = Viewer().PageArea()->width();
  ClickTool(TDisplayer::ExplorerTool);
  QApplication::processEvents();
  EXPECT_TRUE(tovrel.ShowExplorer());
  EXPECT_TRUE(Viewer().IsToolDown(TDisplayer::ExplorerTool));
  EXPECT_LT(Viewer().PageArea()->width(), wide) << "the explorer bar takes its room beside the page";
  ClickTool(TDisplayer::ExplorerTool);
  QApplication::processEvents();
  EXPECT_FALSE(tovrel.ShowExplorer());
  EXPECT_FALSE(Viewer().IsToolDown(TDisplayer::ExplorerTool));
  EXPECT_EQ(Viewer().PageArea()->width(), wide);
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
