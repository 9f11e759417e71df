#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrl>

#include <stdexcept>

#include "AppTestSupport.h"
#include "app/AppGlobals.h"
#include "app/ErrorReporting.h"
#include "platform/qt/QtPrintSystem.h"
#include "platform/qt/QtUi.h"
#include "app/HelpFiles.h"
#include "app/MainWindow.h"

namespace dz {
namespace {

// An object whose event handler fails, as a faulty calculation would.
class TFailingObject : public QObject {
 public:
  bool event(QEvent* event) override {
    if (event->type() == QEvent::User) throw std::runtime_error("Floating point division by zero");
    return QObject::event(event);
  }
};

TEST(ApplicationErrors, NoExceptionLeavesAnEventHandler) {
  const test::TErrorRecorder errors;
  TFailingObject failing;
  QEvent event(QEvent::User);
  EXPECT_NO_THROW(QCoreApplication::sendEvent(&failing, &event));
  RunGuarded([] { throw 42; });
  ShowInformationMessage(QStringLiteral("There is no text on the Clipboard"));

  // Boxes of the ui layer, captioned with the application title.
  using enum platform::MessageKind;
  const std::vector<platform::MessageRequest> expected{
      {Error, kApplicationTitle, "Floating point division by zero", platform::MessageButtons::Ok},
      {Error, kApplicationTitle, "Unknown error", platform::MessageButtons::Ok},
      {Information, kApplicationTitle, "There is no text on the Clipboard", platform::MessageButtons::Ok},
  };
  EXPECT_EQ(errors.Boxes(), expected);
}

// The program shows its boxes and its wait cursor on the desktop, under its
// application title; tests put a recording layer in its place.
TEST(ApplicationErrors, TheApplicationInstallsTheDesktopUi) {
  platform::Ui& program = test::ProgramUi();
  EXPECT_NE(dynamic_cast<platform::QtUi*>(&program), nullptr);
  EXPECT_EQ(program.ApplicationTitle(), kApplicationTitle);
  EXPECT_NE(&platform::CurrentUi(), &program);
  // Print dialogs and print jobs go through Qt Print Support.
  EXPECT_NE(dynamic_cast<platform::QtPrintSystem*>(&platform::CurrentPrintSystem()), nullptr);
}

// Receives the pages the program asks the desktop to open.
class TUrlRecorder : public QObject {
  Q_OBJECT

 public:
  QList<QUrl> Opened;

 public slots:
  void open(const QUrl& url) { Opened.append(url); }
};

class HelpPages : public testing::Test {
 protected:
  void SetUp() override { QDesktopServices::setUrlHandler(QStringLiteral("file"), &FRecorder, "open"); }
  void TearDown() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

  TUrlRecorder FRecorder;
  test::TErrorRecorder FErrors;
};

TEST_F(HelpPages, ButtonsOpenTheContentsAndTheTablePage) {
  const test::TCurrentDir dir(test::DataDir());
  TForm1 form;
  form.SBHelp->click();
  form.SpeedButton2->click();
  ASSERT_EQ(FRecorder.Opened.size(), 2);
  EXPECT_EQ(FRecorder.Opened[0], QUrl::fromLocalFile(QDir(test::DataDir()).filePath(QStringLiteral("help/index.html"))));
  EXPECT_EQ(FRecorder.Opened[1], QUrl::fromLocalFile(QDir(test::DataDir()).filePath(QStringLiteral("help/table.html"))));
  EXPECT_TRUE(FErrors.Messages().isEmpty());

  // Every help context has its page, and the contents link to them.
  for (const int context : {kHelpContents, kHelpModelChoice, kHelpResultTable}) {
    EXPECT_TRUE(QFileInfo::exists(HelpFilePath(test::DataDir(), context))) << context;
  }
  QFile contents(HelpFilePath(test::DataDir(), kHelpContents));
  ASSERT_TRUE(contents.open(QIODevice::ReadOnly));
  const QByteArray html = contents.readAll();
  EXPECT_TRUE(html.contains("href=\"models.html\""));
  EXPECT_TRUE(html.contains("href=\"table.html\""));
}

TEST_F(HelpPages, MissingPageIsReported) {
  QTemporaryDir empty;
  ShowHelp(empty.path(), kHelpModelChoice);
  EXPECT_TRUE(FRecorder.Opened.isEmpty());
  ASSERT_EQ(FErrors.Messages().size(), 1);
  EXPECT_TRUE(FErrors.Messages().front().contains(QStringLiteral("models.html")));
}

}  // namespace
}  // namespace dz

#include "ApplicationTest.moc"
