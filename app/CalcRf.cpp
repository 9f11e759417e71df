/*
 * Works out a flow resistivity from a fibre material and a density. The Calculate button, a click
 * on a material, and a click in or departure from the density field all go through
 * CalculateGuarded, which runs BitBtn1Click and shows its errors. Each success stores the density
 * text and material in FCalculatedFor, and accept compares these with what is shown to decide
 * whether to calculate again before closing.
 */
#include "app/CalcRf.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/AppGlobals.h"
#include "app/DialogButtons.h"
#include "app/ErrorReporting.h"
#include "app/HelpFiles.h"
#include "app/NumberFormat.h"
#include "app/NumberInput.h"
#include "app/RadioGroup.h"
#include "models/FloatFaults.h"

namespace dz {
namespace {

constexpr int kEditWidth = 90;

// Focus that moves because another window opened or closed (a message box)
// is no move of the user's within the dialog.
bool IsUsersFocusMove(const QFocusEvent& event) {
  // Without this test, an error message taking the focus from the density field would start the
  // same failing calculation again.
  const Qt::FocusReason reason = event.reason();
  return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

}  // namespace

// For fibreglass at 45 kg/m3: 45^1.44 is about 240, times 70 gives about 16,800 Rayls/m.
double FlowResistivity(double k, double density) {
  return CheckedReal(k * RealPower(density, kFlowResistivityExponent));
}

TOKHelpBottomDlg::TOKHelpBottomDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("OKHelpBottomDlg"));
  setWindowTitle(QStringLiteral("flow resistivity calculator"));
  auto* layout = new QVBoxLayout(this);
  auto* body = new QHBoxLayout;
  layout->addLayout(body);

  QStringList materials;
  for (const TFibreMaterial& material : kFibreMaterials) materials.append(QString::fromLatin1(material.Name));
  RGMaterial = AddRadioGroup(*this, "RGMaterial", QStringLiteral("Material"), materials, 0);
  body->addWidget(RGMaterial);

  auto* fields = new QGridLayout;
  // Makes one captioned input row and returns its edit. The buddy link lets a shortcut in the
  // caption move the focus to the edit.
  const auto field = [this, fields](const char* labelName, const char* caption, const char* editName, int row) {
    auto* label = new QLabel(QString::fromLatin1(caption), this);
    label->setObjectName(QString::fromLatin1(labelName));
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(editName));
    edit->setFixedWidth(kEditWidth);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setBuddy(edit);
    fields->addWidget(label, row, 0);
    fields->addWidget(edit, row, 1);
    return edit;
  };
  EdDensity = field("LbDensity", "Density (kg/m3)", "EdDensity", 0);
  EdDensity->setText(QStringLiteral("45"));
  EdFlowR = field("LbFlowR", "Flow resistivity (Rayls/m)", "EdFlowR", 1);
  BitBtn1 = new QPushButton(QStringLiteral("&Calculate"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  // Push buttons in a QDialog are auto-default unless told otherwise; with this off, Enter does
  // not press Calculate merely because it has the focus.
  BitBtn1->setAutoDefault(false);
  fields->addWidget(BitBtn1, 2, 1);
  fields->setRowStretch(3, 1);
  body->addLayout(fields);

  const TDialogButtons buttons = AddDialogButtons(*this, *layout, TWithHelp::Yes);
  OKBtn = buttons.OKBtn;
  CancelBtn = buttons.CancelBtn;
  HelpBtn = buttons.HelpBtn;
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(BitBtn1, &QPushButton::clicked, this, [this] { CalculateGuarded(); });
  connect(RGMaterial, &TRadioGroup::ItemClicked, this, [this] { CalculateGuarded(); });
  connect(HelpBtn, &QPushButton::clicked, this, [] { RunGuarded([] { ShowHelp(StartDir, kHelpModelChoice); }); });
  EdDensity->installEventFilter(this);
}

// Reading the density and computing can both throw, and they come before either assignment, so
// EdFlowR and FCalculatedFor change together or not at all. With no valid material selected it
// returns quietly and changes neither.
void TOKHelpBottomDlg::BitBtn1Click() {
  const int item = RGMaterial->ItemIndex();
  if (item < 0 || item >= static_cast<int>(kFibreMaterials.size())) return;
  const QString densityText = EdDensity->text();
  const double sigma = FlowResistivity(kFibreMaterials[static_cast<std::size_t>(item)].K, StrToFloat(densityText));
  EdFlowR->setText(FloatToStrF(sigma, 0));
  // The text is kept, not the number, so "45" and "45.0" count as different and lead to a new
  // calculation.
  FCalculatedFor = std::pair{densityText, item};
}

// The flag is set only after BitBtn1Click returns, so an exception leaves it false. A quiet return
// for want of a material still counts as done.
bool TOKHelpBottomDlg::CalculateGuarded() {
  bool done = false;
  RunGuarded([&] {
    BitBtn1Click();
    done = true;
  });
  return done;
}

void TOKHelpBottomDlg::accept() {
  const std::pair shown{EdDensity->text(), RGMaterial->ItemIndex()};
  // An empty FCalculatedFor never equals a pair, so OK calculates if nothing has been calculated
  // yet. The text in EdFlowR takes no part in the comparison.
  if (FCalculatedFor != shown && !CalculateGuarded()) return;
  QDialog::accept();
}

// The filter only watches: the event always goes on to the base class, so the edit still handles
// its own clicks and focus changes. The cast to QFocusEvent is reached only for FocusOut, where it
// is valid.
bool TOKHelpBottomDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == EdDensity) {
    const bool click = event->type() == QEvent::MouseButtonRelease;
    const bool leave = event->type() == QEvent::FocusOut && IsUsersFocusMove(*static_cast<QFocusEvent*>(event));
    if (click || leave) CalculateGuarded();
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace dz
