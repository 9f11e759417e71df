#pragma once
// Shared set-up of the window tests: one application object for the whole
// run (offscreen, settings in a temporary folder), a recorder for error
// messages, and a scoped change of the current directory.

#include <QString>
#include <QStringList>

#include "app/ErrorReporting.h"

namespace dz::test {

// The folder of the program's data files in the source tree.
QString DataDir();

// The folder that stands in for the user's configuration folder.
QString ConfigDir();

// Records the error messages shown while it lives, instead of showing boxes.
class TErrorRecorder {
 public:
  TErrorRecorder();
  ~TErrorRecorder();
  TErrorRecorder(const TErrorRecorder&) = delete;
  TErrorRecorder& operator=(const TErrorRecorder&) = delete;

  const QStringList& Messages() const { return FMessages; }
  void Clear() { FMessages.clear(); }

 private:
  QStringList FMessages;
  TErrorSink FPrevious;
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

// Sets the stored language value, or removes it when `value` is empty.
void SetStoredLanguage(const QVariant& value);
QVariant StoredLanguage();

}  // namespace dz::test
