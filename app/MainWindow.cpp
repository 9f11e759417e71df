/*
 * Puts the main window together and runs it from start-up to closing. The constructor creates the
 * controls, lays them out and connects them before FormCreate fills in the defaults. Each
 * activation goes through changeEvent to FormActivate, and a close request through closeEvent to
 * FormClose. Problems collect in FPendingProblems until ReportNewProblems shows them together,
 * while FProgramUpdates tells the program's own changes from the user's.
 */
#include "app/MainWindow.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QShowEvent>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>

#include <cmath>
#include <tuple>

#include "app/AbsorberModels.h"
#include "app/AnsiText.h"
#include "app/AppGlobals.h"
#include "app/ErrorReporting.h"
#include "app/HelpFiles.h"
#include "app/LanguageSetting.h"
#include "app/LanguageStrings.h"
#include "app/PanelMaterialFile.h"
#include "app/UserName.h"
#include "app/WindowTexts.h"
#include "models/CalcState.h"

namespace dz {
namespace {

// The client area at start: everything inside the frame and below the menu.
constexpr int kClientWidth = 952;
constexpr int kClientHeight = 610;

// The inputs on the left keep their width; the results on the right take
// what the window gives.
constexpr int kMargin = 4;
constexpr int kInputSideWidth = 468;
constexpr int kSideGap = 6;
constexpr int kResultGap = 6;  // between the octave table and the result pages

constexpr int kRefColumn = 3;
constexpr double kWideScreenDpi = 120.0;

constexpr char kPanelMaterialFile[] = "PanelMaterial.txt";
constexpr char kLWPanelMaterialFile[] = "LWPanelMaterial.txt";

}  // namespace

// The layout places controls that the Create calls have made, and FormCreate writes into them, so
// it comes last.
TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QString::fromUtf8(kMainWindowTitle));

  CreateCommands();
  CreateStatusBar();
  auto* central = new QWidget(this);
  central->setObjectName(QStringLiteral("ClientArea"));
  setCentralWidget(central);
  CreateAbsorberPages(central);
  QLayout* resultPanels = CreateResultPanels(central);
  CreateResultPages(central);
  CreateFileDialogs();
  LayOutClientArea(central, resultPanels);
  ConnectCalculateTriggers();
  ConnectReferenceCommands();
  ConnectJobCommands();

  EnglishTexts(*this);
  FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::LayOutClientArea(QWidget* central, QLayout* resultPanels) {
  auto* results = new QVBoxLayout;
  results->setSpacing(kResultGap);
  results->addLayout(resultPanels);
  results->addWidget(PageControl1, 1);

  auto* client = new QHBoxLayout(central);
  client->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
  client->setSpacing(kSideGap);
  AbsorberType->setFixedWidth(kInputSideWidth);
  // At the start width the results get 952 - 2 * 4 - 468 - 6 = 470 pixels.
  client->addWidget(AbsorberType);
  client->addLayout(results, 1);

  resize(kClientWidth, kClientHeight);  // the menu bar is added when the window is first shown
}

void TForm1::showEvent(QShowEvent* event) {
  // The window opens with the client area of the original arrangement: tool
  // bar, pages and status bar below the menu bar, whose height is known once
  // it is shown.
  if (!FShownBefore && !event->spontaneous()) {
    // Set once, so a window hidden and shown again keeps the user's size.
    FShownBefore = true;
    // A menu bar hint of 22 pixels gives a height of 632, which leaves 610 below it.
    resize(kClientWidth, menuBar()->sizeHint().height() + kClientHeight);
  }
  QMainWindow::showEvent(event);
}

void TForm1::FormCreate() {
  LanguageIndex = ReadLanguageSetting();
  // Taken before anything that needs a path: the pictures, the file dialogs and the material lists
  // below all start from this folder.
  StartDir = QDir::currentPath();
  FPictures.SetFolder(StartDir);
  // Rounding lets a reported 119.9 count as 120; other resolutions keep the normal grid widths.
  if (std::nearbyint(screen()->logicalDotsPerInch()) == kWideScreenDpi) WidenGridsFor120Dpi();
  VersionText = QString::fromLatin1(kVersionText);
  SetConstructionDefaults(CalcState);
  {
    // The update lasts only for this block. It must end before ReportNewProblems below, which
    // returns without a message while the count is above 0.
    TProgramUpdate update(*this);
    DisplayModelData(false, false, false);
    JobSaved = false;
    for (TFileDialogSettings* dialog : {&OpenFileDialog, &SaveFileDialog, &SavePDF}) dialog->Directory = StartDir;
    ClearSpectra(CalcState);
    for (int row = 1; row < ThirdOctTable->rowCount(); ++row) {
      // The cell is used without a null check, so the table page must already have created an item
      // here for each row from 1.
      ThirdOctTable->item(row, kRefColumn)->setText(QStringLiteral("0"));
    }
  }
  // The surface-mass calculators take their materials from these lists.
  for (const auto& [file, list, count] :
       {std::tuple{kPanelMaterialFile, &CalcState.PanelMaterials, &CalcState.PanelMaterialCount},
        std::tuple{kLWPanelMaterialFile, &CalcState.LWPanelMaterials, &CalcState.LWPanelMaterialCount}}) {
    const QString path = QDir(StartDir).filePath(QString::fromLatin1(file));
    const TPanelMaterialFileResult result = ReadPanelMaterialFile(QFile::encodeName(path).toStdString(), *list);
    *count = result.Count;
    // Only queued here, so trouble with both lists comes up in one message.
    for (const std::string& problem : result.Problems) FPendingProblems.append(QString::fromLocal8Bit(problem));
  }
  PlotAlphaCircles();
  FJobModified = false;
  ReportNewProblems();
}

void TForm1::FormActivate() {
  // Comes before ShowAbsorberModel, which puts the translated MsgAbsorberModel into the status
  // bar.
  ChangeLanguage(*this, LanguageIndex);
  // A name typed into the initials or read from a job file stays.
  if (TxtInitials->text().isEmpty()) {
    const QString userName = GetWindowsUserName();
    CalcState.JobHeader.Initials = ToAnsi(userName);
    TProgramUpdate update(*this);
    TxtInitials->setText(userName);
  }
  ShowAbsorberModel();
}

void TForm1::ShowAbsorberModel() {
  // The cast turns a negative index into a huge one, so a single comparison catches both ends: -1
  // and an index past the table both show the first model.
  const auto model = static_cast<std::size_t>(FAbsorberModelIndex) < AbsorberModelTexts.size()
                         ? AbsorberModelTexts[static_cast<std::size_t>(FAbsorberModelIndex)]
                         : AbsorberModelTexts.front();
  SetStatusPanel(0, MsgAbsorberModel + QString::fromLatin1(model));
}

bool TForm1::FormClose() {
  return MayLeaveJobAfterSaveQuestion(FJobModified, AskSaveChanges, [this] { return SBSaveClick(); });
}

void TForm1::SBHelpClick() { ShowHelp(StartDir, kHelpContents); }

void TForm1::SpeedButton2Click() { ShowHelp(StartDir, kHelpResultTable); }

void TForm1::Exit1Click() { close(); }

void TForm1::MarkJobChanged() {
  if (FProgramUpdates == 0) FJobModified = true;
}

void TForm1::ReportNewProblems() {
  if (FProgramUpdates > 0) return;  // reported when the update ends
  FPendingProblems.append(FPictures.TakeNewProblems());
  if (FPendingProblems.isEmpty()) return;
  const QString message = FPendingProblems.join(QStringLiteral("\n\n"));
  // Emptied before the message opens, so a call made while it is showing does not repeat the same
  // problems.
  FPendingProblems.clear();
  ShowErrorMessage(message);
}

void TForm1::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // Qt sends this event on losing activation too; the second test lets only the gain through.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) RunGuarded([this] { FormActivate(); });
}

void TForm1::closeEvent(QCloseEvent* event) {
  // Starts as false, so the window stays open if FormClose ends in an exception.
  bool mayClose = false;
  RunGuarded([&] { mayClose = FormClose(); });
  if (mayClose) {
    event->accept();
  } else {
    event->ignore();
  }
}

}  // namespace dz
