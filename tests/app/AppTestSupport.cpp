/*
 * Gives the window tests one application for the whole run, together with helpers for boxes,
 * typing, files and settings. A global environment points the configuration folder at a temporary
 * one, builds the application and swaps its ui layer for a headless one; ConfigDir and ProgramUi
 * read from that environment, so they need its SetUp to have run. The language helpers open the
 * same QSettings location afresh at each call.
 */
#include "AppTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <memory>

#include "app/AppGlobals.h"
#include "app/Application.h"

namespace dz::test {
namespace {

// Created before the first test; the settings location is fixed by the first
// use of QSettings, so the configuration folder is set before anything else.
class TAppTestEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    FConfig = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(FConfig->isValid());
    setenv("XDG_CONFIG_HOME", FConfig->path().toLocal8Bit().constData(), 1);
    // The 0 keeps a platform already chosen in the environment, while the 1 above replaces any
    // value. Qt reads the variable when the application is constructed, so it is set before that.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    FApplication = std::make_unique<TApplication>(FArgc, FArgv.data());
    // No test waits for a person to close a box.
    FProgramUi = platform::InstallUi(&FHeadlessUi);
  }
  // Undoes SetUp in reverse: the application goes while its own ui layer is installed again, and
  // the folder only after the application.
  void TearDown() override {
    platform::InstallUi(FProgramUi);
    FApplication.reset();
    FConfig.reset();
  }
  QString Config() const { return FConfig->path(); }
  platform::Ui& ProgramUi() const { return *FProgramUi; }

 private:
  int FArgc = 1;
  char FName[10] = "app_tests";
  std::array<char*, 2> FArgv{FName, nullptr};
  std::unique_ptr<QTemporaryDir> FConfig;
  std::unique_ptr<TApplication> FApplication;
  platform::Ui* FProgramUi = nullptr;
  platform::HeadlessUi FHeadlessUi{kApplicationTitle};
};

// googletest owns the environment and deletes it; this pointer only gives access.
TAppTestEnvironment* const kEnvironment =
    static_cast<TAppTestEnvironment*>(testing::AddGlobalTestEnvironment(new TAppTestEnvironment));

QSettings LanguageSettings() {
  return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Veltrane Vizuvaduz"),
                   QStringLiteral("Kavro"));
}

}  // namespace

QString DataDir() { return QStringLiteral(DZ_APP_DATA_DIR); }

QString ConfigDir() { return kEnvironment->Config(); }

platform::Ui& ProgramUi() { return kEnvironment->ProgramUi(); }

TErrorRecorder::TErrorRecorder() : FUi(kApplicationTitle) {}

QStringList TErrorRecorder::Messages() const {
  QStringList texts;
  for (const platform::MessageRequest& box : Boxes()) texts.append(QString::fromStdString(box.Text));
  return texts;
}

std::vector<platform::MessageRequest> TErrorRecorder::Boxes() const {
  const auto& shown = FUi.Messages();
  // With two boxes shown before Clear, FCleared is 2 and the copy starts at the third.
  return {shown.begin() + static_cast<std::ptrdiff_t>(FCleared), shown.end()};
}

TCurrentDir::TCurrentDir(const QString& path) : FPrevious(QDir::currentPath()) { QDir::setCurrent(path); }

TCurrentDir::~TCurrentDir() { QDir::setCurrent(FPrevious); }

void TypeInto(QLineEdit* edit, const QString& text) {
  edit->selectAll();
  QTest::keyClicks(edit, text);
}

std::string FileBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll().toStdString();
}

bool WriteFileBytes(const QString& path, const std::string& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) &&
         file.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
}

void SetStoredLanguage(const QVariant& value) {
  QSettings settings = LanguageSettings();
  settings.beginGroup(QStringLiteral("2.9"));
  // Only an invalid QVariant removes the value; one holding an empty string is valid and is
  // stored.
  if (value.isValid()) {
    settings.setValue(QStringLiteral("Language"), value);
  } else {
    settings.remove(QStringLiteral("Language"));
  }
}

QVariant StoredLanguage() {
  QSettings settings = LanguageSettings();
  settings.beginGroup(QStringLiteral("2.9"));
  return settings.value(QStringLiteral("Language"));
}

}  // namespace dz::test
