#pragma once
// What the small dialogs share: the row of OK, Cancel and Help buttons at the
// bottom, and F1 for the dialog's help page.

#include <QPushButton>
#include <QStringList>

class QBoxLayout;
class QDialog;

namespace dz {

class TRadioGroup;

struct TDialogButtons {
  QPushButton* OKBtn = nullptr;      // the default button; accepts
  QPushButton* CancelBtn = nullptr;  // rejects
  QPushButton* HelpBtn = nullptr;    // only where the dialog has help
};

enum class TWithHelp : bool { No = false, Yes = true };

// Adds the buttons, right-aligned, as the last row of `layout`.
TDialogButtons AddDialogButtons(QDialog& dialog, QBoxLayout& layout, TWithHelp withHelp);

// A named, titled radio group of `items`, the item `selected` chosen (-1: none).
TRadioGroup* AddRadioGroup(QWidget& dialog, const char* name, const QString& title, const QStringList& items,
                           int selected);

// F1 in the dialog opens the help page of `context`.
void AddHelpKey(QDialog& dialog, int context);

}  // namespace dz
