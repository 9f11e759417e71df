#pragma once
// Shared set-up of the window tests: one application object for the whole
// run (offscreen, settings in a temporary folder) with a headless ui layer in
// place of the desktop one, a recorder for the message boxes, and a scoped
// change of the current directory.

#include <QString>
#include <QStringList>

#include <cstddef>
#include <string>
#include <vector>

#include "platform/ui/HeadlessUi.h"

class QLineEdit;

namespace dz::test {

// The folder of the program's data files in the source tree.
QString DataDir();

// The folder that stands in for the user's configuration folder.
QString ConfigDir();

// The ui layer the application object installed, as the program has it.
platform::Ui& ProgramUi();

// Records the message boxes shown while it lives, instead of showing them: a
// headless ui layer with the application title answers each box with its
// first button, or with the reply set.
class TErrorRecorder {
 public:
  TErrorRecorder();
  TErrorRecorder(const TErrorRecorder&) = delete;
  TErrorRecorder& operator=(const TErrorRecorder&) = delete;

  // The texts of the boxes shown since the recorder was made or cleared.
  QStringList Messages() const;
  // The boxes as they were asked for: kind, caption, text, buttons.
  std::vector<platform::MessageRequest> Boxes() const;
  void Clear() { FCleared = FUi.Messages().size(); }
  platform::HeadlessUi& Ui() { return FUi; }

 private:
  platform::HeadlessUi FUi;
  platform::ScopedUi FInstalled{FUi};
  std::size_t FCleared = 0;
};

// Makes `path` the current directory while it lives.
class TCurrentDir {
 public:
  explicit TCurrentDir(const QString& path);
  ~TCurrentDir();
  TCurrentDir(const TCurrentDir&) = delete;
  TCurrentDir& operator=(const TCurrentDir&) = delete;

 private:
  QString FPrevious;
};

// Replaces an edit's text as a user does: everything selected, then typed.
void TypeInto(QLineEdit* edit, const QString& text);

// A file's bytes; empty when it cannot be read.
std::string FileBytes(const QString& path);
// Writes `bytes` as the whole file; false when it cannot be written.
bool WriteFileBytes(const QString& path, const std::string& bytes);

// Sets the stored language value, or removes it when `value` is empty.
void SetStoredLanguage(const QVariant& value);
QVariant StoredLanguage();

}  // namespace dz::test
