// Pictures of the window after a calculation, for a person to look at
// (written to the temporary folder, "dezozoro-screens").

#include <gtest/gtest.h>

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QDir>
#include <QLineEdit>
#include <QTabWidget>

#include <utility>
#include <QTest>
#include <QToolButton>
#include <QXYSeries>

#include "AppTestSupport.h"
#include "app/MainWindow.h"
#include "models/CalcState.h"

namespace dz {
namespace {

// The members are built in the order they are declared, so the current folder and the error
// recorder are in place before the form's constructor runs. Keep FForm after them.
class WindowScreenshots : public testing::Test {
 protected:
  void SetUp() override {
    FForm.show();
    FForm.activateWindow();
    // A failed ASSERT here makes the test body be skipped, so no keys are sent to a window that is
    // not active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&FForm));
    QDir().mkpath(FFolder);
  }
  void Save(const QString& name) {
    // Runs the event loop for a moment, so that pending layout and painting are done before the
    // window is grabbed.
    QTest::qWait(20);
    EXPECT_TRUE(FForm.grab().save(QDir(FFolder).filePath(name)));
  }

  test::TCurrentDir FDir{test::DataDir()};
  test::TErrorRecorder FErrors;
  TForm1 FForm;
  const QString FFolder = QDir::temp().filePath(QStringLiteral("dezozoro-screens"));
};

TEST_F(WindowScreenshots, TypedThicknessAndF9) {
  FForm.CBdoublelayers->click();
  FForm.CBWallType->click();
  // With the old text selected, the typed digits replace it instead of being added to it.
  FForm.EdInnerThickness->selectAll();
  QTest::keyClicks(FForm.EdInnerThickness, QStringLiteral("100"));
  QTest::keyClick(FForm.EdInnerThickness, Qt::Key_F9);
  Save(QStringLiteral("calculated-plain.png"));
  FForm.AbsorberType->setCurrentIndex(1);
  Save(QStringLiteral("calculated-slat.png"));
  for (const auto& [page, name] : {std::pair{0, "absorption"}, std::pair{1, "impedance"}, std::pair{2, "table"}}) {
    FForm.PageControl1->setCurrentIndex(page);
    Save(QStringLiteral("result-%1.png").arg(QString::fromLatin1(name)));
  }
  EXPECT_TRUE(FErrors.Messages().isEmpty()) << FErrors.Messages().join(QLatin1Char('\n')).toStdString();
}

TEST_F(WindowScreenshots, ComparisonReferenceAndAlphaW) {
  QTest::keyClick(FForm.EdInnerThickness, Qt::Key_F9);
  FForm.SBSetComp->click();
  FForm.EdInnerThickness->setText(QStringLiteral("100"));
  CalcState.ShowAlphaNormal = true;
  QString reference;
  // Makes 21 lines, one for each band from 4 to 24, rising from 0.2 to 0.2 + 0.03 * 20 = 0.8.
  for (int band = 4; band <= 24; ++band) reference += QStringLiteral("%1\r\n").arg(0.2 + 0.03 * (band - 4));
  QGuiApplication::clipboard()->setText(reference);
  FForm.SBPaste->click();
  CalcState.ShowAlphaNormal = false;
  FForm.SBNRC_Aw->click();
  FForm.SBNRC_Aw->click();  // the alpha-w panel
  QChart& chart = *FForm.Chart1->chart();
  // The cast is unchecked: the first series must be an XY series with at least 13 points, or
  // at(12) is out of range. The same holds below for series 5 and point 60.
  auto& random = *static_cast<QXYSeries*>(chart.series().at(0));
  FForm.Chart1ClickSeries(random, 12, chart.mapToPosition(random.at(12), &random));
  Save(QStringLiteral("result-curves.png"));
  FForm.PageControl1->setCurrentIndex(1);
  QChart& impedance = *FForm.Chart2->chart();
  auto& circle = *static_cast<QXYSeries*>(impedance.series().at(5));
  // The page has only just been shown. Its chart needs time for its layout, because mapToPosition
  // depends on the plot area.
  QTest::qWait(50);
  FForm.Chart2ClickSeries(circle, 60, impedance.mapToPosition(circle.at(60), &circle));
  Save(QStringLiteral("result-impedance-marked.png"));
  EXPECT_TRUE(FErrors.Messages().isEmpty()) << FErrors.Messages().join(QLatin1Char('\n')).toStdString();
}

}  // namespace
}  // namespace dz
