// The main window's dialogs: created once after the window and shown again and
// again; each keeps what the user left in it between showings.

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QToolButton>

#include <algorithm>
#include <span>

#include "app/AboutBox.h"
#include "app/AppGlobals.h"
#include "app/CalcRf.h"
#include "app/ErrorReporting.h"
#include "app/LanguageDialog.h"
#include "app/LanguageSetting.h"
#include "app/MainWindow.h"
#include "app/ModelDialog.h"
#include "app/RadioGroup.h"
#include "app/SettingsDialog.h"
#include "app/SurfaceMassDialog.h"
#include "app/WindowTexts.h"
#include "models/CalcState.h"

namespace dz {
namespace {

// The clamp keeps the count within what first() may be asked for: -1 gives an empty span, and a
// count above kMaxPanelMaterials gives that many. The span refers to the list itself and holds no
// copy.
std::span<const TPanelMaterial> ListedMaterials(const TPanelMaterialList& list, int count) {
  return std::span<const TPanelMaterial>(list).first(
      static_cast<std::size_t>(std::clamp(count, 0, kMaxPanelMaterials)));
}

}  // namespace

void TForm1::TakeCalculatorResult(QLineEdit* target, const QString& result) {
  // Accepting a calculator that yields the text already shown must not mark the job as changed.
  if (target->text() == result) return;
  target->setText(result);
  MarkJobChanged();
}

// ModelDialog stands for the whole set: once it exists, a further call returns at once. Otherwise
// the commands would be connected twice and each click would run its handler two times.
void TForm1::CreateDialogs() {
  if (ModelDialog != nullptr) return;
  // A runner set before this call is kept; otherwise dialogs run modally through exec().
  if (!FRunDialog) FRunDialog = [](QDialog& dialog) { return dialog.exec(); };
  ModelDialog = new TModelDialog(this);
  AboutBox = new TAboutBox(this);
  OKHelpBottomDlg = new TOKHelpBottomDlg(this);
  OKBottomDlgSettings = new TOKBottomDlgSettings(this);
  CalcMSurfForm = new TCalcMSurfForm(this);
  CalcMSurfForm->FormCreate(ListedMaterials(CalcState.PanelMaterials, CalcState.PanelMaterialCount));
  CalcLWMSurfForm = new TCalcLWMSurfForm(this);
  CalcLWMSurfForm->FormCreate(ListedMaterials(CalcState.LWPanelMaterials, CalcState.LWPanelMaterialCount));
  DialogSetLanguage = new TDialogSetLanguage(this);

  // Connects a button or menu action to a handler through RunGuarded(), so that an exception ends
  // in a message and does not leave the slot. The inner lambda takes no arguments, which drops the
  // checked flag that clicked and triggered send.
  const auto command = [this](auto* sender, auto signal, void (TForm1::*handler)()) {
    connect(sender, signal, this, [this, handler] { RunGuarded([this, handler] { (this->*handler)(); }); });
  };
  command(SBModel, &QToolButton::clicked, &TForm1::SBModelClick);
  command(Changepropagationmodel1, &QAction::triggered, &TForm1::SBModelClick);
  command(SBSettings, &QToolButton::clicked, &TForm1::SBSettingsClick);
  command(Settings1, &QAction::triggered, &TForm1::SBSettingsClick);
  command(SBFlowRes1, &QToolButton::clicked, &TForm1::SBFlowRes1Click);
  command(SBFlowRes2Lay, &QToolButton::clicked, &TForm1::SBFlowRes2LayClick);
  command(SBCalcMSurf, &QToolButton::clicked, &TForm1::SBCalcMSurfClick);
  command(SBLWCalcMsurf, &QToolButton::clicked, &TForm1::SBLWCalcMsurfClick);
  command(Setlanguage1, &QAction::triggered, &TForm1::SetLanguageClick);
  command(SBAbout, &QToolButton::clicked, &TForm1::SBAboutClick);
}

// The dialog is filled from the model in use before it is shown, and only acceptance writes the
// choice back. The new model is displayed before the calculation runs with it.
void TForm1::SBModelClick() {
  TRadioGroup& models = *ModelDialog->RadioGroup1;
  models.SetItemIndex(FAbsorberModelIndex);
  if (FRunDialog(*ModelDialog) != QDialog::Accepted) {
    // The calculation and the status bar go on with the model in use, and the
    // list shows it again next time.
    models.SetItemIndex(FAbsorberModelIndex);
    return;
  }
  // With nothing chosen the index is -1, and the former model stays.
  if (models.ItemIndex() >= 0) FAbsorberModelIndex = models.ItemIndex();
  ShowAbsorberModel();
  Calculate();
}

void TForm1::SBSettingsClick() {
  QCheckBox& showAlphaNormal = *OKBottomDlgSettings->CBShowAlphaN;
  showAlphaNormal.setChecked(CalcState.ShowAlphaNormal);
  if (FRunDialog(*OKBottomDlgSettings) != QDialog::Accepted) {
    // The dialog object lives on, so a cancelled change is taken back here and the box agrees with
    // CalcState again.
    showAlphaNormal.setChecked(CalcState.ShowAlphaNormal);
    return;
  }
  CalcState.ShowAlphaNormal = showAlphaNormal.isChecked();
  Calculate();
}

// Shared by both layers: the caller passes the edit that receives the result. Cancelling leaves
// that edit alone, but the calculation runs in either case.
void TForm1::RunFlowResistivityCalculator(QLineEdit* target) {
  if (FRunDialog(*OKHelpBottomDlg) == QDialog::Accepted) TakeCalculatorResult(target, OKHelpBottomDlg->EdFlowR->text());
  Calculate();
}

void TForm1::SBFlowRes1Click() { RunFlowResistivityCalculator(EdInnerR1); }

void TForm1::SBFlowRes2LayClick() { RunFlowResistivityCalculator(TxtR1); }

void TForm1::RunSurfaceMassCalculator(TSurfaceMassCalculator& calculator, QLineEdit* target) {
  if (FRunDialog(calculator) == QDialog::Accepted) {
    // CalcMSurf() has to run before EdMSurf is read, so that the text taken over comes from the
    // calculator's final inputs.
    calculator.CalcMSurf();
    TakeCalculatorResult(target, calculator.EdMSurf->text());
  }
  Calculate();
}

void TForm1::SBCalcMSurfClick() { RunSurfaceMassCalculator(*CalcMSurfForm, TxtPanelMass); }

void TForm1::SBLWCalcMsurfClick() { RunSurfaceMassCalculator(*CalcLWMSurfForm, EdLWMass); }

// Applies the chosen language to the window first and then stores it. Unlike the model and
// settings commands, it starts no calculation, as only texts change.
void TForm1::SetLanguageClick() {
  TRadioGroup& languages = *DialogSetLanguage->RadioGroup1;
  languages.SetItemIndex(LanguageIndex);
  if (FRunDialog(*DialogSetLanguage) != QDialog::Accepted) {
    languages.SetItemIndex(LanguageIndex);
    return;
  }
  // The check must come before the cast, since -1 would turn into 255 as an unsigned byte.
  if (languages.ItemIndex() >= 0) LanguageIndex = static_cast<std::uint8_t>(languages.ItemIndex());
  ChangeLanguage(*this, LanguageIndex);
  WriteLanguageSetting(LanguageIndex);
  // Comes after ChangeLanguage() so that the model display is refreshed once the texts have been
  // exchanged.
  ShowAbsorberModel();
}

// The dialog's result is ignored because nothing depends on how it was closed.
void TForm1::SBAboutClick() { FRunDialog(*AboutBox); }

}  // namespace dz
