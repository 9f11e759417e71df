/*
 * Builds the parts that dialogs have in common and wires OK, Cancel and F1 to the dialog. The
 * widgets are children of the dialog, which deletes them, so the pointers handed back are only for
 * access.
 */
#include "app/DialogButtons.h"

#include <QBoxLayout>
#include <QDialog>
#include <QShortcut>

#include "app/AppGlobals.h"
#include "app/ErrorReporting.h"
#include "app/HelpFiles.h"
#include "app/RadioGroup.h"

namespace dz {
namespace {

QPushButton* AddButton(QDialog& dialog, QBoxLayout& row, const char* name, const char* text) {
  auto* button = new QPushButton(QString::fromLatin1(text), &dialog);
  button->setObjectName(QString::fromLatin1(name));
  // Buttons in a dialog are auto-default by themselves; without this, Enter would press whichever
  // button has the focus instead of the default one.
  button->setAutoDefault(false);
  row.addWidget(button);
  return button;
}

}  // namespace

TDialogButtons AddDialogButtons(QDialog& dialog, QBoxLayout& layout, TWithHelp withHelp) {
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  TDialogButtons buttons;
  buttons.OKBtn = AddButton(dialog, *row, "OKBtn", "OK");
  buttons.OKBtn->setDefault(true);
  buttons.CancelBtn = AddButton(dialog, *row, "CancelBtn", "Cancel");
  // HelpBtn stays null without help, and its click is not connected here, so the caller has to do
  // that.
  if (withHelp == TWithHelp::Yes) buttons.HelpBtn = AddButton(dialog, *row, "HelpBtn", "Help");
  layout.addLayout(row);
  QObject::connect(buttons.OKBtn, &QPushButton::clicked, &dialog, &QDialog::accept);
  QObject::connect(buttons.CancelBtn, &QPushButton::clicked, &dialog, &QDialog::reject);
  return buttons;
}

TRadioGroup* AddRadioGroup(QWidget& dialog, const char* name, const QString& title, const QStringList& items,
                           int selected) {
  auto* group = new TRadioGroup(&dialog);
  group->setObjectName(QString::fromLatin1(name));
  group->setTitle(title);
  group->SetItems(items);
  // The index refers to the items, so they must be set first.
  group->SetItemIndex(selected);
  return group;
}

void AddHelpKey(QDialog& dialog, int context) {
  auto* key = new QShortcut(QKeySequence(Qt::Key_F1), &dialog);
  key->setObjectName(QStringLiteral("HelpKey"));
  // StartDir is read when the key is pressed, while context is copied now. RunGuarded() keeps
  // exceptions out of Qt's event handling.
  QObject::connect(key, &QShortcut::activated, &dialog,
                   [context] { RunGuarded([context] { ShowHelp(StartDir, context); }); });
}

}  // namespace dz
