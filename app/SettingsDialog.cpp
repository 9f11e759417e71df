/*
 * Builds the settings dialog, a framed check box above the buttons; nothing here loads or stores
 * the check box's state.
 */
#include "app/SettingsDialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QVBoxLayout>

#include "app/DialogButtons.h"
#include "app/HelpFiles.h"

namespace dz {

TOKBottomDlgSettings::TOKBottomDlgSettings(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("OKBottomDlgSettings"));
  setWindowTitle(QStringLiteral("Settings"));
  auto* layout = new QVBoxLayout(this);

  // Parents own the widgets: the dialog owns the frame and the frame its check box, so none is
  // deleted here.
  auto* frame = new QGroupBox(this);
  frame->setObjectName(QStringLiteral("Bevel1"));
  auto* frameLayout = new QVBoxLayout(frame);
  frameLayout->setContentsMargins(16, 16, 16, 16);
  CBShowAlphaN = new QCheckBox(QStringLiteral("Show Alpha Normal"), frame);
  CBShowAlphaN->setObjectName(QStringLiteral("CBShowAlphaN"));
  frameLayout->addWidget(CBShowAlphaN);
  layout->addWidget(frame);

  const TDialogButtons buttons = AddDialogButtons(*this, *layout, TWithHelp::No);
  OKBtn = buttons.OKBtn;
  CancelBtn = buttons.CancelBtn;
  AddHelpKey(*this, kHelpSettingsDialog);
  // Keeps the dialog at its layout's size hint, so the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace dz
