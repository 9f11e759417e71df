/*
 * Builds a file dialog from stored settings, runs it once and writes a picked file back into those
 * settings, so the next dialog starts there.
 */
#include "app/FileDialogs.h"

#include <QFileInfo>

namespace dz {

std::unique_ptr<QFileDialog> MakeFileDialog(const TFileDialogSettings& settings, QWidget* parent) {
  auto dialog = std::make_unique<QFileDialog>(parent);
  dialog->setObjectName(settings.Name);
  dialog->setAcceptMode(settings.AcceptMode);
  dialog->setFileMode(settings.FileMode);
  if (!settings.NameFilter.isEmpty()) dialog->setNameFilter(settings.NameFilter);
  if (!settings.DefaultSuffix.isEmpty()) dialog->setDefaultSuffix(settings.DefaultSuffix);
  if (!settings.Directory.isEmpty()) dialog->setDirectory(settings.Directory);
  // Comes after setDirectory, so that a bare file name is looked up in that folder.
  if (!settings.SelectedFile.isEmpty()) dialog->selectFile(settings.SelectedFile);
  return dialog;
}

QString ChooseFileIn(TFileDialogSettings& settings, QWidget* parent, const TFileChooser& choose) {
  // Declared outside the block: the dialog is destroyed at its end, before the settings change.
  QString fileName;
  {
    const std::unique_ptr<QFileDialog> dialog = MakeFileDialog(settings, parent);
    fileName = choose ? choose(*dialog) : RunFileDialog(*dialog);
  }
  // A cancelled dialog leaves the settings untouched.
  if (!fileName.isEmpty()) {
    settings.Directory = QFileInfo(fileName).absolutePath();
    settings.SelectedFile = fileName;
  }
  return fileName;
}

QString RunFileDialog(QFileDialog& dialog) {
  if (dialog.exec() != QDialog::Accepted) return {};
  // value(0) gives an empty string if the list is empty.
  return dialog.selectedFiles().value(0);
}

}  // namespace dz
