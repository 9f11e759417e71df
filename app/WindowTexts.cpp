#include "app/WindowTexts.h"

#include <QAbstractButton>
#include <QAction>
#include <QChartView>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>

#include <array>

#include "app/LanguageStrings.h"
#include "app/RadioGroup.h"
#include "models/CalcState.h"

namespace dz {
namespace {

using enum TTextRole;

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
    TControlText{"TSPlain", Caption, "Plain"},
    TControlText{"TSSlat", Caption, "Slat Dezozoro"},
    TControlText{"TSPerforated", Caption, "Perforated facing"},
    TControlText{"TSSlot", Caption, "Slot Dezozoro"},
    TControlText{"TSPanel", Caption, "Panel"},
    TControlText{"TSAbsorption", Caption, "Absorption"},
    TControlText{"TSImpedance", Caption, "Impedance"},
    TControlText{"TSTable", Caption, "Table"},
    TControlText{"TSHeader", Caption, "Header"},
    // Construction options; the backing option names the alternative a click selects.
    TControlText{"CBdoublelayers", Caption, "Two layers"},
    TControlText{"CBPorousCloth", Caption, "Porous Cloth"},
    TControlText{"CBWallType", Caption, {}, &MsgLightWall},
    TControlText{"CBLWIsPorous", Caption, {}, &MsgInsulation},
    TControlText{"LbPercentageOpenArea", Caption, {}, &MsgOpenArea},
    TControlText{"LbPercentageOpenAreaPerf", Caption, {}, &MsgOpenArea},
    TControlText{"LbPercentOpenAreaSlotted", Caption, {}, &MsgOpenArea},
    TControlText{"RGPerfPattern", Item, "Square", nullptr, 0},
    TControlText{"RGPerfPattern", Item, "Diamond Square", nullptr, 1},
    TControlText{"RGPerfPattern", Item, "Diamond Rectangle", nullptr, 2},
    // Menu items.
    TControlText{"Save1", Caption, "Save"},
    TControlText{"Saveas1", Caption, "Save As"},
    TControlText{"Open1", Caption, "Open"},
    TControlText{"Print1", Caption, "Print"},
    TControlText{"Exit1", Caption, "Exit"},
    TControlText{"Calc1", Caption, "Calc"},
    TControlText{"Copy1", Caption, "Copy"},
    TControlText{"Paste1", Caption, "Paste"},
    TControlText{"SetComparison1", Caption, "Set Comparison"},
    TControlText{"Setreference1", Caption, "Set reference"},
    TControlText{"ClearComparison1", Caption, "Clear Comparison"},
    TControlText{"Clear1", Caption, "Clear"},
    TControlText{"Settings1", Caption, "Settings"},
    TControlText{"Changepropagationmodel1", Caption, "Change propagation model"},
    TControlText{"Setlanguage1", Caption, "Set language"},
    // Header page and Table page.
    TControlText{"LbNotes", Caption, "Notes"},
    TControlText{"LbJobName", Caption, "Job Name"},
    TControlText{"LbInitials", Caption, "Initials"},
    TControlText{"LbTableTitle", Caption, " Acoustic properties of the inner layer"},
    TControlText{"SBCopyAdmittance", Caption, "Copy Admittance to clipboard"},
    TControlText{"LbJobNo", Caption, "Job No"},
    // Tool bar.
    TControlText{"SBOpen", Hint, "Open file"},
    TControlText{"SBSave", Hint, "Save"},
    TControlText{"SBPrint", Hint, "Print table"},
    TControlText{"SBMakePDF", Hint, "make pdf file"},
    TControlText{"SBCalculate", Hint, "Calculate (=F9)"},
    TControlText{"SBNRC_Aw", Hint, "toggle NRC/alpha w"},
    TControlText{"SBModel", Hint, "select absorber model"},
    TControlText{"SBSetRef", Hint, "set/clear reference"},
    TControlText{"SBSetComp", Hint, "set/clear comparison"},
    TControlText{"SBSettings", Hint, "change settings"},
    TControlText{"SBCopy", Hint, "copy alpha spectrum to clipboard"},
    TControlText{"SBHelp", Hint, "help"},
    TControlText{"SBAbout", Hint, "About"},
    // Charts.
    TControlText{"Chart2", Caption, "Specific acoustic impedance"},
    // Main menu titles.
    TControlText{"File1", Caption, "File"},
    TControlText{"Edit1", Caption, "Edit"},
    TControlText{"Tools1", Caption, "Tools"},
    // Buttons on the pages.
    TControlText{"SBPaste", Hint, "Paste reference spectrum"},
    TControlText{"SpeedButton1", Hint, "Clear Reference"},
    TControlText{"SBCopyAdmittance", Hint, "Copy admittance spectrum to clipboard"},
    TControlText{"SBFlowRes1", Hint, "calculate flow resistivity"},
    TControlText{"SBFlowRes2Lay", Hint, "calculate flow resistivity"},
    TControlText{"SBCalcMSurf", Hint, "calculate surface mass"},
    TControlText{"SBLWCalcMsurf", Hint, "calculate surface mass"},
};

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
  if (auto [tabs, index] = TabOf(control); tabs != nullptr) {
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
    const QString name = QString::fromLatin1(entry.Control);
    QObject* control = window.objectName() == name ? &window : window.findChild<QObject*>(name);
    const QString text = entry.FromString != nullptr ? *entry.FromString : QString::fromUtf8(entry.Text);
    bool applied = false;
    if (control != nullptr) {
      switch (entry.Role) {
        case Caption: applied = SetCaption(control, text); break;
        case Hint: applied = SetHint(control, text); break;
        case Item: applied = SetItem(control, entry.Index, text); break;
      }
    }
    if (!applied) unknown.append(name);
  }
  return unknown;
}

void EnglishTexts(QWidget& window) { ApplyWindowTexts(window, EnglishWindowTexts); }

}  // namespace dz
