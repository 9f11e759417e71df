// The main window's commands: tool bar, menu and status bar, and the file
// dialogs of the job files and the PDF report.

#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include <array>

#include "app/ErrorReporting.h"
#include "app/MainWindow.h"
#include "app/ToolIcons.h"

namespace dz {
namespace {

// One row of the tool bar. The pointer to member names the window field that receives the button,
// so a single loop in CreateCommands can build the bar and fill the fields.
struct TToolButtonEntry {
  QToolButton* TForm1::*Button;
  const char* Name;
  TToolIcon Icon;
  bool Toggle;           // stays down until clicked again
  bool SeparatorBefore;  // starts a new group
};

// Left to right.
constexpr std::array<TToolButtonEntry, 13> kToolButtons{{
    {&TForm1::SBOpen, "SBOpen", TToolIcon::Open, false, false},
    {&TForm1::SBSave, "SBSave", TToolIcon::Save, false, false},
    {&TForm1::SBPrint, "SBPrint", TToolIcon::Print, false, false},
    {&TForm1::SBMakePDF, "SBMakePDF", TToolIcon::MakePdf, false, false},
    {&TForm1::SBCalculate, "SBCalculate", TToolIcon::Calculate, false, true},
    {&TForm1::SBNRC_Aw, "SBNRC_Aw", TToolIcon::NrcAlphaW, true, false},
    {&TForm1::SBModel, "SBModel", TToolIcon::Model, false, false},
    {&TForm1::SBSetComp, "SBSetComp", TToolIcon::Comparison, true, true},
    {&TForm1::SBSetRef, "SBSetRef", TToolIcon::Reference, true, false},
    {&TForm1::SBSettings, "SBSettings", TToolIcon::Settings, false, true},
    {&TForm1::SBCopy, "SBCopy", TToolIcon::Copy, false, false},
    {&TForm1::SBHelp, "SBHelp", TToolIcon::Help, false, true},
    {&TForm1::SBAbout, "SBAbout", TToolIcon::About, false, false},
}};

// One menu command. Both pointers to members are resolved against the window when CreateCommands
// runs: Menu is read there and so must already be set, while Item is written.
struct TMenuItemEntry {
  QAction* TForm1::*Item;
  QMenu* TForm1::*Menu;
  const char* Name;
  int Shortcut;  // a combined key, 0 for none
};

constexpr int kNoKey = 0;

// In menu order; the captions come from the language table.
constexpr std::array<TMenuItemEntry, 15> kMenuItems{{
    {&TForm1::Save1, &TForm1::File1, "Save1", kNoKey},
    {&TForm1::Saveas1, &TForm1::File1, "Saveas1", kNoKey},
    {&TForm1::Calc1, &TForm1::File1, "Calc1", Qt::Key_F9},
    {&TForm1::Open1, &TForm1::File1, "Open1", kNoKey},
    {&TForm1::Print1, &TForm1::File1, "Print1", kNoKey},
    {&TForm1::Exit1, &TForm1::File1, "Exit1", kNoKey},
    {&TForm1::Copy1, &TForm1::Edit1, "Copy1", kNoKey},
    {&TForm1::Paste1, &TForm1::Edit1, "Paste1", kNoKey},
    {&TForm1::SetComparison1, &TForm1::Tools1, "SetComparison1", (Qt::CTRL | Qt::Key_S).toCombined()},
    {&TForm1::Setreference1, &TForm1::Tools1, "Setreference1", (Qt::CTRL | Qt::Key_R).toCombined()},
    {&TForm1::ClearComparison1, &TForm1::Tools1, "ClearComparison1", kNoKey},
    {&TForm1::Clear1, &TForm1::Tools1, "Clear1", kNoKey},
    {&TForm1::Settings1, &TForm1::Tools1, "Settings1", kNoKey},
    {&TForm1::Changepropagationmodel1, &TForm1::Tools1, "Changepropagationmodel1", kNoKey},
    {&TForm1::Setlanguage1, &TForm1::Tools1, "Setlanguage1", kNoKey},
}};

// In pixels: the model panel is held at exactly this width, while the file panel's value is only a
// lower bound.
constexpr int kStatusModelPanelWidth = 300;
constexpr int kStatusFilePanelWidth = 50;

}  // namespace

// Builds the commands from the two tables. The order matters: the menus come first because the
// items are added to them, and the separators and connections come after the loops that fill the
// fields they use. Captions stay empty here, while object names are set from the tables.
void TForm1::CreateCommands() {
  const auto addMenu = [this](const char* name) {
    QMenu* menu = menuBar()->addMenu(QString());
    menu->setObjectName(QString::fromLatin1(name));
    return menu;
  };
  File1 = addMenu("File1");
  Edit1 = addMenu("Edit1");
  Tools1 = addMenu("Tools1");
  // Items land in their menu in table order, so moving a row within the table moves the command on
  // screen.
  for (const TMenuItemEntry& entry : kMenuItems) {
    QAction* item = (this->*entry.Menu)->addAction(QString());
    item->setObjectName(QString::fromLatin1(entry.Name));
    if (entry.Shortcut != kNoKey) item->setShortcut(QKeySequence(entry.Shortcut));
    this->*entry.Item = item;
  }
  // insertSeparator places the line before the given action, so File1 ends with Print1, separator,
  // Exit1, and in Tools1 the separator falls between Clear1 and Settings1. Both actions must exist
  // by now, since a null one would put the line at the end of the menu.
  File1->insertSeparator(Exit1);
  Tools1->insertSeparator(Settings1);

  // The Tools title carries its own short cut: it opens the menu.
  auto* toolsShortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_T), this);
  toolsShortcut->setObjectName(QStringLiteral("Tools1Shortcut"));
  connect(toolsShortcut, &QShortcut::activated, this, [this] { menuBar()->setActiveAction(Tools1->menuAction()); });

  ToolBar1 = addToolBar(QString());
  ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
  ToolBar1->setMovable(false);
  ToolBar1->setFloatable(false);
  ToolBar1->setIconSize(QSize(24, 24));
  // Keeps a right click on the bar from reaching the main window, whose own context menu would let
  // the user hide the bar.
  ToolBar1->setContextMenuPolicy(Qt::PreventContextMenu);
  for (const TToolButtonEntry& entry : kToolButtons) {
    // The separator must be added before the button, as the bar lays out its contents in the order
    // they are added.
    if (entry.SeparatorBefore) ToolBar1->addSeparator();
    auto* button = new QToolButton(ToolBar1);
    button->setObjectName(QString::fromLatin1(entry.Name));
    button->setIcon(ToolIcon(entry.Icon));
    button->setIconSize(QSize(24, 24));
    button->setAutoRaise(true);
    button->setCheckable(entry.Toggle);
    ToolBar1->addWidget(button);
    this->*entry.Button = button;
  }

  connect(SBHelp, &QToolButton::clicked, this, [this] { SBHelpClick(); });
  connect(Exit1, &QAction::triggered, this, [this] { Exit1Click(); });
  // The reference curve is saved with the job.
  connect(SBSetRef, &QToolButton::toggled, this, [this] { MarkJobChanged(); });
}

// Creates one label for each entry of StatusBar1Panels, then sizes and places entries 0 and 1, so
// the array needs at least two.
void TForm1::CreateStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setObjectName(QStringLiteral("StatusBar1"));
  bar->setSizeGripEnabled(false);
  for (std::size_t i = 0; i < StatusBar1Panels.size(); ++i) {
    auto* panel = new QLabel(bar);
    panel->setObjectName(QStringLiteral("StatusBar1Panel%1").arg(i));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Sunken);
    StatusBar1Panels[i] = panel;
  }
  StatusBar1Panels[0]->setFixedWidth(kStatusModelPanelWidth);
  // The last panel runs to the right edge, so a long file name stays readable.
  StatusBar1Panels[1]->setMinimumWidth(kStatusFilePanelWidth);
  // Without a stretch factor this panel takes no share of spare width; the file panel below has
  // factor 1 and gets all of it.
  bar->addWidget(StatusBar1Panels[0]);
  bar->addWidget(StatusBar1Panels[1], 1);
}

// Panels count from 0: 0 is the fixed-width one, 1 the one that grows. The labels are made in
// CreateStatusBar, which has to run first.
void TForm1::SetStatusPanel(int panel, const QString& text) {
  StatusBar1Panels.at(static_cast<std::size_t>(panel))->setText(text);
}

// The label itself holds the text, so this returns what SetStatusPanel last put there.
QString TForm1::StatusPanel(int panel) const { return StatusBar1Panels.at(static_cast<std::size_t>(panel))->text(); }

// Only fills in the settings of the three dialogs and opens none of them. The PDF dialog gets
// neither a name filter nor a suffix here.
void TForm1::CreateFileDialogs() {
  OpenFileDialog.Name = QStringLiteral("OpenFileDialog");
  OpenFileDialog.AcceptMode = QFileDialog::AcceptOpen;
  OpenFileDialog.FileMode = QFileDialog::ExistingFile;
  OpenFileDialog.NameFilter = QStringLiteral("Dezozoro data files (*.abs)");
  SaveFileDialog.Name = QStringLiteral("SaveFileDialog");
  SaveFileDialog.AcceptMode = QFileDialog::AcceptSave;
  SaveFileDialog.NameFilter = QStringLiteral("Absorb data files (*.abs)");
  // The loop goes over addresses, so the suffix is written to the window's own settings and not to
  // copies.
  for (TFileDialogSettings* jobDialog : {&OpenFileDialog, &SaveFileDialog}) jobDialog->DefaultSuffix = QStringLiteral("abs");
  SavePDF.Name = QStringLiteral("SavePDF");
  SavePDF.AcceptMode = QFileDialog::AcceptSave;
}

}  // namespace dz
