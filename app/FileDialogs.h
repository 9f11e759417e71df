#pragma once
// The window's file dialogs as it keeps them between uses: what each one
// offers and the folder and file the user left it at. The dialog itself is
// made when it is used and goes when it closes: a dialog that stays keeps
// watching the folders it showed, and an idle program would go on reading
// them.

#include <QFileDialog>
#include <QString>

#include <functional>
#include <memory>

namespace dz {

struct TFileDialogSettings {
  QString Name;  // object name of the dialog made from it
  QFileDialog::AcceptMode AcceptMode = QFileDialog::AcceptOpen;
  QFileDialog::FileMode FileMode = QFileDialog::AnyFile;
  QString NameFilter;
  QString DefaultSuffix;
  QString Directory;     // the folder it opens in
  QString SelectedFile;  // the file it offers; a name alone lies in Directory
};

// A dialog of these settings, a child of `parent`, not yet shown.
std::unique_ptr<QFileDialog> MakeFileDialog(const TFileDialogSettings& settings, QWidget* parent);

// Picks a file in a dialog made for the purpose: `choose` runs it (shows it,
// or answers for the user) and answers the file, empty when cancelled. A
// picked file is offered again next time, in its folder. The dialog is gone
// when this returns.
using TFileChooser = std::function<QString(QFileDialog& dialog)>;
QString ChooseFileIn(TFileDialogSettings& settings, QWidget* parent, const TFileChooser& choose);

// Shows the dialog modally: the first selected file when accepted, else empty.
QString RunFileDialog(QFileDialog& dialog);

}  // namespace dz
