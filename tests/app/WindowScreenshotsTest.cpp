// Pictures of the window after a calculation, for a person to look at
// (written to the temporary folder, "dezozoro-screens").

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QTabWidget>

#include <utility>
#include <QTest>

#include "AppTestSupport.h"
#include "app/MainWindow.h"

namespace dz {
namespace {

class WindowScreenshots : public testing::Test {
 protected:
  void SetUp() override {
    FForm.show();
    FForm.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&FForm));
    QDir().mkpath(FFolder);
  }
  void Save(const QString& name) {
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

}  // namespace
}  // namespace dz
