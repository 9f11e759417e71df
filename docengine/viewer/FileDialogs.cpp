// The desktop's open and save dialogs for the viewer's commands, and the
// runner a test installs in their place.

#include "docengine/viewer/FileDialogs.h"

#include <utility>

#include <QFileDialog>
#include <QStringList>

namespace quib {
namespace {

// Answers a file request through a replaceable runner, or through Qt's own dialog when none is
// installed. The request is turned into dialog settings, with its filter rewritten to Qt's form,
// and the result is one path or nullopt. The runner is shared by the whole program and stays until
// another is installed.
std::optional<std::string> RunQtFileDialog(const TFileDialogRequest& aRequest) {
  QFileDialog dialog(nullptr, QString::fromStdU16String(aRequest.Title), QString::fromStdString(aRequest.InitialDir));
  dialog.setAcceptMode(aRequest.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(aRequest.Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setNameFilter(QtNameFilters(aRequest.Filter));
  QString suffix = QString::fromStdString(aRequest.DefaultExt);
  if (suffix.startsWith(u'.')) suffix.remove(0, 1);
  dialog.setDefaultSuffix(suffix);
  if (!aRequest.FileName.empty()) dialog.selectFile(QString::fromStdString(aRequest.FileName));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().front().toStdString();
}

// A local static is built on first use, so a runner can be installed even while other globals are
// still being set up.
TFileDialogRunner& InstalledRunner() {
  static TFileDialogRunner runner;
  return runner;
}

}  // namespace

std::optional<std::string> RunFileDialog(const TFileDialogRequest& aRequest) {
  const TFileDialogRunner& runner = InstalledRunner();
  return runner ? runner(aRequest) : RunQtFileDialog(aRequest);
}

TFileDialogRunner InstallFileDialogRunner(TFileDialogRunner aRunner) {
  // Returning the old runner lets a caller put it back afterwards.
  return std::exchange(InstalledRunner(), std::move(aRunner));
}

QString QtNameFilters(std::u16string_view aFilter) {
  const QStringList parts = QString::fromStdU16String(std::u16string(aFilter)).split(u'|');
  QStringList filters;
  // Steps by pairs, and a last description without patterns is dropped: "A|*.a|B" gives only "A
  // (*.a)".
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    filters.append(parts[i] + QStringLiteral(" (") + parts[i + 1].split(u';').join(u' ') + u')');
  }
  return filters.join(QStringLiteral(";;"));
}

}  // namespace quib
