#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QPixmap>
#include <QTabWidget>
#include <QTest>

#include <vector>

#include "AppTestSupport.h"
#include "TextFit.h"
#include "app/AppGlobals.h"
#include "app/MainWindow.h"
#include "app/RadioGroup.h"
#include "app/WindowTexts.h"

namespace dz {
namespace {

constexpr const char* kLanguageCodes[] = {"en", "fr", "de", "es", "sv"};

// The dialogs of the window, without the file dialogs.
QList<QDialog*> OwnDialogs(const TForm1& form) {
  QList<QDialog*> dialogs;
  for (QDialog* dialog : form.findChildren<QDialog*>(Qt::FindDirectChildrenOnly)) {
    if (qobject_cast<QFileDialog*>(dialog) == nullptr) dialogs.append(dialog);
  }
  return dialogs;
}

// DZ_SCREEN_DIR, or "dezozoro-screens" in the temporary folder; a run at
// another scale writes into a folder of its own beside it.
QString ScreenFolder() {
  const QString chosen = qEnvironmentVariable("DZ_SCREEN_DIR");
  QString folder = chosen.isEmpty() ? QDir::temp().filePath(QStringLiteral("dezozoro-screens")) : chosen;
  const QString scale = qEnvironmentVariable("QT_SCALE_FACTOR");
  if (!scale.isEmpty()) folder += QStringLiteral("-scale") + scale;
  QDir().mkpath(folder);
  return folder;
}

void Save(QWidget& widget, const QString& name) {
  EXPECT_TRUE(widget.grab().save(QDir(ScreenFolder()).filePath(name + QStringLiteral(".png"))));
}

void ExpectWholeTexts(const QWidget& widget) {
  const QStringList clipped = test::ClippedTexts(widget);
  EXPECT_TRUE(clipped.isEmpty()) << clipped.join(QLatin1Char('\n')).toStdString();
  const QStringList overlapping = test::OverlappingControls(widget);
  EXPECT_TRUE(overlapping.isEmpty()) << overlapping.join(QLatin1Char('\n')).toStdString();
}

class LanguageScreens : public testing::TestWithParam<TLanguage> {
 protected:
  LanguageScreens() {
    test::SetStoredLanguage(static_cast<int>(GetParam()));
    FForm.emplace();
    FForm->CreateDialogs();
    FForm->FormActivate();
  }
  QString Code() const { return QString::fromLatin1(kLanguageCodes[static_cast<int>(GetParam())]); }

  test::TCurrentDir FDir{test::DataDir()};
  test::TErrorRecorder FErrors;
  std::optional<TForm1> FForm;
};

// Each dialog as the user sees it, saved for a look, with every text whole.
TEST_P(LanguageScreens, DialogsShowEveryTextWhole) {
  const QList<QDialog*> dialogs = OwnDialogs(*FForm);
  EXPECT_EQ(dialogs.size(), 7);
  for (QDialog* dialog : dialogs) {
    SCOPED_TRACE(dialog->objectName().toStdString());
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    Save(*dialog, QStringLiteral("dialog-%1-%2").arg(Code(), dialog->objectName()));
    ExpectWholeTexts(*dialog);
    dialog->hide();
  }
  EXPECT_TRUE(FErrors.Messages().isEmpty()) << FErrors.Messages().join(QLatin1Char('\n')).toStdString();
}

// The window with every input shown, on each absorber page and each result page.
TEST_P(LanguageScreens, WindowShowsEveryTextWhole) {
  TForm1& form = *FForm;
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  form.Calculate();
  // The options name what a click selects, so both states have their captions.
  Save(form, QStringLiteral("window-%1-start").arg(Code()));
  ExpectWholeTexts(form);
  for (QCheckBox* option : {form.CBdoublelayers, form.CBPorousCloth, form.CBWallType}) option->click();
  form.RGPerfPattern->SetItemIndex(2);
  form.SetPerfPattern();
  for (int page = 0; page < form.AbsorberType->count(); ++page) {
    SCOPED_TRACE(page);
    form.AbsorberType->setCurrentIndex(page);
    form.PageControl1->setCurrentIndex(page % form.PageControl1->count());
    QTest::qWait(1);
    Save(form, QStringLiteral("window-%1-page%2").arg(Code()).arg(page));
    ExpectWholeTexts(form);
  }
  EXPECT_TRUE(FErrors.Messages().isEmpty()) << FErrors.Messages().join(QLatin1Char('\n')).toStdString();
}

// The result pages after a calculation, at the window's first size and in a
// larger window: the charts and tables take the room, the inputs keep theirs.
TEST_P(LanguageScreens, ResultPagesGrowWithTheWindow) {
  TForm1& form = *FForm;
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  form.Calculate();
  const QSize start = form.size();
  const QSize larger(1500, 950);
  std::vector<QSize> chartSizes;
  std::vector<QSize> tableSizes;
  for (const QSize size : {start, larger}) {
    form.resize(size);
    QTest::qWait(20);
    EXPECT_EQ(form.size(), size);
    EXPECT_EQ(form.AbsorberType->width(), 468);
    for (int page = 0; page < form.PageControl1->count(); ++page) {
      SCOPED_TRACE(page);
      form.PageControl1->setCurrentIndex(page);
      QTest::qWait(1);
      Save(form, QStringLiteral("result-%1-%2x%3-page%4").arg(Code()).arg(size.width()).arg(size.height()).arg(page));
      ExpectWholeTexts(form);
    }
    chartSizes.push_back(form.Chart1->size());
    tableSizes.push_back(form.ThirdOctTable->size());
  }
  const QSize grown = larger - start;
  EXPECT_EQ(chartSizes[1] - chartSizes[0], grown);
  EXPECT_EQ(tableSizes[1] - tableSizes[0], grown);
  EXPECT_TRUE(FErrors.Messages().isEmpty()) << FErrors.Messages().join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(AllLanguages, LanguageScreens,
                         testing::Values(TLanguage::English, TLanguage::French, TLanguage::German, TLanguage::Spanish,
                                         TLanguage::Swedish),
                         [](const testing::TestParamInfo<TLanguage>& info) {
                           return std::string(kLanguageCodes[static_cast<int>(info.param)]);
                         });

}  // namespace
}  // namespace dz
