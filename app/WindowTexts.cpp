#include "app/WindowTexts.h"

#include <QAbstractButton>
#include <QAction>
#include <QChartView>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>

#include <array>

#include "app/AppGlobals.h"
#include "app/LanguageStrings.h"
#include "app/RadioGroup.h"
#include "models/CalcState.h"

namespace dz {
namespace {

using enum TTextRole;
using enum TTextForm;

constexpr std::array kEnglishStrings{
    TStringText{&MsgLightWall, "Light Wall"},
    TStringText{&MsgConcrete, "Concrete"},
    TStringText{&MsgInsulation, "Insulation"},
    TStringText{&MsgEmpty, "Empty"},
    TStringText{&MsgOpenArea, "Open Area"},
    TStringText{&MsgAbsorberModel, "Dezozoro Model"},
    TStringText{&MsgAlphaAxis, "Sound Absorption Coefficient"},
    TStringText{&MsgFrequencyAxis, "frequency (Hz)"},
    TStringText{&MsgNoValueFor, "No value for "},
    TStringText{&MsgWouldYouLike, " would you like to enter one?"},
    TStringText{&MsgLWThickness, "Light Wall Thickness"},
    TStringText{&MsgLWMass, "Light Wall Panel Surface Mass"},
    TStringText{&MsgSecondThickness, "2nd layer thickness"},
    TStringText{&MsgSecondFlowRes, "2nd Layer Flow Resistivity"},
    TStringText{&MsgFirstThickness, "1st layer thickness"},
    TStringText{&MsgFirstFlowRes, "1st Layer Flow Resistivity"},
    TStringText{&MsgClothFlowRes, "Cloth flow resistance"},
};

constexpr std::array kEnglishControls{
    // Absorber-type pages and result pages.
    TControlText{Main, "TSPlain", Caption, "Plain"},
    TControlText{Main, "TSSlat", Caption, "Slat Dezozoro"},
    TControlText{Main, "TSPerforated", Caption, "Perforated facing"},
    TControlText{Main, "TSSlot", Caption, "Slot Dezozoro"},
    TControlText{Main, "TSPanel", Caption, "Panel"},
    TControlText{Main, "TSAbsorption", Caption, "Absorption"},
    TControlText{Main, "TSImpedance", Caption, "Impedance"},
    TControlText{Main, "TSTable", Caption, "Table"},
    TControlText{Main, "TSHeader", Caption, "Header"},
    // Construction options; the backing option names the alternative a click selects.
    TControlText{Main, "CBdoublelayers", Caption, "Two layers"},
    TControlText{Main, "CBPorousCloth", Caption, "Porous Cloth"},
    TControlText{Main, "CBWallType", Caption, {}, &MsgLightWall},
    TControlText{Main, "CBLWIsPorous", Caption, {}, &MsgInsulation},
    TControlText{Main, "LbPercentageOpenArea", Caption, {}, &MsgOpenArea},
    TControlText{Main, "LbPercentageOpenAreaPerf", Caption, {}, &MsgOpenArea},
    TControlText{Main, "LbPercentOpenAreaSlotted", Caption, {}, &MsgOpenArea},
    TControlText{Main, "RGPerfPattern", Item, "Square", nullptr, 0},
    TControlText{Main, "RGPerfPattern", Item, "Diamond Square", nullptr, 1},
    TControlText{Main, "RGPerfPattern", Item, "Diamond Rectangle", nullptr, 2},
    // Menu items.
    TControlText{Main, "Save1", Caption, "Save"},
    TControlText{Main, "Saveas1", Caption, "Save As"},
    TControlText{Main, "Open1", Caption, "Open"},
    TControlText{Main, "Print1", Caption, "Print"},
    TControlText{Main, "Exit1", Caption, "Exit"},
    TControlText{Main, "Calc1", Caption, "Calc"},
    TControlText{Main, "Copy1", Caption, "Copy"},
    TControlText{Main, "Paste1", Caption, "Paste"},
    TControlText{Main, "SetComparison1", Caption, "Set Comparison"},
    TControlText{Main, "Setreference1", Caption, "Set reference"},
    TControlText{Main, "ClearComparison1", Caption, "Clear Comparison"},
    TControlText{Main, "Clear1", Caption, "Clear"},
    TControlText{Main, "Settings1", Caption, "Settings"},
    TControlText{Main, "Changepropagationmodel1", Caption, "Change propagation model"},
    TControlText{Main, "Setlanguage1", Caption, "Set language"},
    // Header page and Table page.
    TControlText{Main, "LbNotes", Caption, "Notes"},
    TControlText{Main, "LbJobName", Caption, "Job Name"},
    TControlText{Main, "LbInitials", Caption, "Initials"},
    TControlText{Main, "LbTableTitle", Caption, " Acoustic properties of the inner layer"},
    TControlText{Main, "SBCopyAdmittance", Caption, "Copy Admittance to clipboard"},
    TControlText{Main, "LbJobNo", Caption, "Job No"},
    // Tool bar.
    TControlText{Main, "SBOpen", Hint, "Open file"},
    TControlText{Main, "SBSave", Hint, "Save"},
    TControlText{Main, "SBPrint", Hint, "Print table"},
    TControlText{Main, "SBMakePDF", Hint, "make pdf file"},
    TControlText{Main, "SBCalculate", Hint, "Calculate (=F9)"},
    TControlText{Main, "SBNRC_Aw", Hint, "toggle NRC/alpha w"},
    TControlText{Main, "SBModel", Hint, "select absorber model"},
    TControlText{Main, "SBSetRef", Hint, "set/clear reference"},
    TControlText{Main, "SBSetComp", Hint, "set/clear comparison"},
    TControlText{Main, "SBSettings", Hint, "change settings"},
    TControlText{Main, "SBCopy", Hint, "copy alpha spectrum to clipboard"},
    TControlText{Main, "SBHelp", Hint, "help"},
    TControlText{Main, "SBAbout", Hint, "About"},
    // Charts.
    TControlText{Main, "Chart2", Caption, "Specific acoustic impedance"},
    // Main menu titles.
    TControlText{Main, "File1", Caption, "File"},
    TControlText{Main, "Edit1", Caption, "Edit"},
    TControlText{Main, "Tools1", Caption, "Tools"},
    // Buttons on the pages.
    TControlText{Main, "SBPaste", Hint, "Paste reference spectrum"},
    TControlText{Main, "SpeedButton1", Hint, "Clear Reference"},
    TControlText{Main, "SBCopyAdmittance", Hint, "Copy admittance spectrum to clipboard"},
    TControlText{Main, "SBFlowRes1", Hint, "calculate flow resistivity"},
    TControlText{Main, "SBFlowRes2Lay", Hint, "calculate flow resistivity"},
    TControlText{Main, "SBCalcMSurf", Hint, "calculate surface mass"},
    TControlText{Main, "SBLWCalcMsurf", Hint, "calculate surface mass"},
    // Flow-resistivity calculator.
    TControlText{FlowResistivity, "", Caption, "flow resistivity calculator"},
    TControlText{FlowResistivity, "LbDensity", Caption, "Density (kg/m3)"},
    TControlText{FlowResistivity, "LbFlowR", Caption, "Flow resistivity (Rayls/m)"},
    TControlText{FlowResistivity, "BitBtn1", Caption, "Calculate"},
    TControlText{FlowResistivity, "RGMaterial", Caption, "Material"},
    TControlText{FlowResistivity, "RGMaterial", Item, "fibreglass", nullptr, 0},
    TControlText{FlowResistivity, "RGMaterial", Item, "rockwool", nullptr, 1},
    TControlText{FlowResistivity, "RGMaterial", Item, "polyester (35um)", nullptr, 2},
    TControlText{FlowResistivity, "RGMaterial", Item, "polyester (15um)", nullptr, 3},
    TControlText{FlowResistivity, "RGMaterial", Item, "wool", nullptr, 4},
    TControlText{FlowResistivity, "CancelBtn", Caption, "Cancel"},
    TControlText{FlowResistivity, "HelpBtn", Caption, "Help"},
    // Surface-mass calculators.
    TControlText{SurfaceMass, "", Caption, "Surface Mass Calculator"},
    TControlText{SurfaceMass, "LbMaterial", Caption, "Material"},
    TControlText{SurfaceMass, "LbDensity", Caption, "Density"},
    TControlText{SurfaceMass, "LbThickness", Caption, "Thickness"},
    TControlText{SurfaceMass, "LbMSurf", Caption, "Surface Mass"},
    TControlText{SurfaceMass, "BitBtn1", Caption, "Calculate"},
    TControlText{SurfaceMass, "CancelBtn", Caption, "Cancel"},
    TControlText{SurfaceMass, "HelpBtn", Caption, "Help"},
    // Settings and model dialogs.
    TControlText{Settings, "", Caption, "Settings"},
    TControlText{Settings, "CBShowAlphaN", Caption, "Show Alpha Normal"},
    TControlText{ModelDialog, "", Caption, "Choose absorber model"},
    TControlText{ModelDialog, "RadioGroup1", Caption, "Dezozoro Model"},
    // About box and language dialog.
    TControlText{AboutBox, "", Caption, "About"},
    TControlText{AboutBox, "Version", Caption, "Version ", nullptr, 0, &VersionText},
    TControlText{Language, "CancelBtn", Caption, "Cancel"},
    TControlText{Language, "RadioGroup1", Caption, "Language"},
    TControlText{Language, "", Caption, "Set Language"},
};

// The object names of the dialogs by form; the main window is the window itself.
constexpr std::array<std::string_view, 2> FormNames(TTextForm form) {
  switch (form) {
    case ModelDialog: return {"ModelDialog"};
    case AboutBox: return {"AboutBox"};
    case FlowResistivity: return {"OKHelpBottomDlg"};
    case Settings: return {"OKBottomDlgSettings"};
    case SurfaceMass: return {"CalcMSurfForm", "CalcLWMSurfForm"};
    case Language: return {"DialogSetLanguage"};
    case Main: break;
  }
  return {};
}

// A control of the main window by name, outside the dialogs it owns (which
// reuse names such as RadioGroup1).
QObject* FindInMainWindow(QObject& parent, const QString& name) {
  for (QObject* child : parent.children()) {
    if (qobject_cast<QDialog*>(child) != nullptr) continue;
    if (child->objectName() == name) return child;
    if (QObject* found = FindInMainWindow(*child, name)) return found;
  }
  return nullptr;
}

// The tab widget that shows `page` as one of its pages, and the page's index.
std::pair<QTabWidget*, int> TabOf(QObject* page) {
  auto* widget = qobject_cast<QWidget*>(page);
  for (QObject* parent = page != nullptr ? page->parent() : nullptr; widget != nullptr && parent != nullptr;
       parent = parent->parent()) {
    if (auto* tabs = qobject_cast<QTabWidget*>(parent)) {
      const int index = tabs->indexOf(widget);
      if (index >= 0) return {tabs, index};
    }
  }
  return {nullptr, -1};
}

bool SetCaption(QObject* control, const QString& text) {
  if (auto* dialog = qobject_cast<QDialog*>(control)) {
    dialog->setWindowTitle(text);
  } else if (auto [tabs, index] = TabOf(control); tabs != nullptr) {
    tabs->setTabText(index, text);
  } else if (auto* action = qobject_cast<QAction*>(control)) {
    action->setText(text);
  } else if (auto* menu = qobject_cast<QMenu*>(control)) {
    menu->setTitle(text);
  } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
    button->setText(text);
  } else if (auto* label = qobject_cast<QLabel*>(control)) {
    label->setText(text);
  } else if (auto* group = qobject_cast<QGroupBox*>(control)) {
    group->setTitle(text);
  } else if (auto* chart = qobject_cast<QChartView*>(control)) {
    chart->chart()->setTitle(text);
  } else {
    return false;
  }
  return true;
}

bool SetHint(QObject* control, const QString& text) {
  if (auto* action = qobject_cast<QAction*>(control)) {
    action->setToolTip(text);
  } else if (auto* widget = qobject_cast<QWidget*>(control)) {
    widget->setToolTip(text);
  } else {
    return false;
  }
  return true;
}

bool SetItem(QObject* control, int index, const QString& text) {
  auto* group = qobject_cast<TRadioGroup*>(control);
  if (group == nullptr || index < 0 || index >= group->Count()) return false;
  group->SetItemText(index, text);
  return true;
}

}  // namespace

const TWindowTexts EnglishWindowTexts{10, "Class", kEnglishStrings, kEnglishControls};

QStringList ApplyWindowTexts(QWidget& window, const TWindowTexts& texts) {
  for (const TStringText& entry : texts.Strings) *entry.Target = QString::fromUtf8(entry.Text);
  if (!texts.ClassWord.empty()) CalcState.ClassWord = std::string(texts.ClassWord);

  QStringList unknown;
  if (auto* pages = window.findChild<QTabWidget*>(QStringLiteral("AbsorberType"))) {
    QFont font = pages->font();
    font.setPointSize(texts.AbsorberPageFontSize);
    pages->setFont(font);
  } else {
    unknown.append(QStringLiteral("AbsorberType"));
  }
  for (const TControlText& entry : texts.Controls) {
    QString text = entry.FromString != nullptr ? *entry.FromString : QString::fromUtf8(entry.Text);
    if (entry.Suffix != nullptr) text += *entry.Suffix;
    const QString name = QString::fromLatin1(entry.Control);
    const auto apply = [&](QObject* control) {
      if (control == nullptr) return false;
      switch (entry.Role) {
        case Caption: return SetCaption(control, text);
        case Hint: return SetHint(control, text);
        case Item: return SetItem(control, entry.Index, text);
      }
      return false;
    };
    if (entry.Form == Main) {
      if (!apply(FindInMainWindow(window, name))) unknown.append(name);
      continue;
    }
    for (const std::string_view formName : FormNames(entry.Form)) {
      if (formName.empty()) continue;
      const QString form = QString::fromLatin1(formName);
      auto* dialog = window.findChild<QDialog*>(form, Qt::FindDirectChildrenOnly);
      QObject* control = dialog == nullptr || name.isEmpty() ? dialog : dialog->findChild<QObject*>(name);
      if (!apply(control)) unknown.append(form + QLatin1Char('.') + name);
    }
  }
  return unknown;
}

void EnglishTexts(QWidget& window) { ApplyWindowTexts(window, EnglishWindowTexts); }

void ChangeLanguage(QWidget& window, std::uint8_t index) {
  // The index is a byte of which the language takes seven bits; the other
  // languages' tables come with the language texts.
  constexpr std::uint8_t kLanguageBits = 0x7F;
  if (static_cast<TLanguage>(index & kLanguageBits) == TLanguage::English) EnglishTexts(window);
}

}  // namespace dz
