#pragma once
// The calculator's main window: construction inputs on the left, results on
// the right, tool bar, menu and status bar. Controls carry their component
// names as object names; the pointers below are the window's own children.

#include <QMainWindow>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "app/ConstructionPictures.h"
#include "app/FileDialogs.h"
#include "app/ImpedanceChart.h"
#include "app/SaveQuestion.h"
#include "app/StringGrid.h"
#include "models/Construction.h"

class QAction;
class QDialog;
class QChartView;
class QCheckBox;
class QFrame;
class QGridLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QMenu;
class QTabWidget;
class QTableWidget;
class QToolBar;
class QToolButton;
class QVBoxLayout;
class QXYSeries;

namespace dz {

struct TCalculationState;
class TAboutBox;
class TCaptionColumn;
class TCalcLWMSurfForm;
class TCalcMSurfForm;
class EInputError;
class TDialogSetLanguage;
class TModelDialog;
class TNotesMemo;
class TOKBottomDlgSettings;
class TOKHelpBottomDlg;
class TRadioGroup;
class TSurfaceMassCalculator;

// The absorber-type pages in page order.
enum class TAbsorberPage { Plain = 0, Slat = 1, Perforated = 2, Slot = 3, Panel = 4 };
inline constexpr int kAbsorberPageCount = 5;

// The pictures of one absorber-type page, wall on the left, room on the right.
struct TPagePictures {
  QLabel* Back = nullptr;
  QLabel* Material = nullptr;
  QLabel* Facing = nullptr;
};

// The labels of a facing page that repeat the values entered on the Plain page.
struct TMirrorLabels {
  QLabel* InnerThickness = nullptr;  // ...L1
  QLabel* OuterThickness = nullptr;  // ...L2
  QLabel* InnerFlowRes = nullptr;    // ...Fr1
  QLabel* InnerFlowResUnit = nullptr;
  QLabel* OuterFlowRes = nullptr;  // ...Fr2
  QLabel* OuterFlowResUnit = nullptr;
  QLabel* Cloth = nullptr;  // ...CFR; the panel page has none
  QLabel* ClothUnit = nullptr;
  QLabel* WallDepth = nullptr;  // ...LWL
  QLabel* WallMass = nullptr;   // ...LWM
  QLabel* WallMassUnit = nullptr;
};

class TForm1 : public QMainWindow {
  Q_OBJECT

 public:
  // Builds the window with the English texts and runs FormCreate.
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  // Creation: settings key, start directory, defaults shown in the inputs,
  // spectra, panel-material lists. Problems are reported once at the end.
  void FormCreate();
  // Each time the window becomes active: the user name into empty initials,
  // the absorber model into the status bar.
  void FormActivate();
  // Asks about unsaved changes; false keeps the window open.
  bool FormClose();

  // Saves the job; true when it was written.
  bool SBSaveClick();
  void SBHelpClick();
  void SpeedButton2Click();
  void Exit1Click();

  // Shows the construction records in the inputs and brings the pages,
  // pictures and labels in step with the three options.
  void DisplayModelData(bool isDbLayer, bool isPorousCloth, bool isLightWall);
  // The text each construction input shows for the records of `state`: every
  // digit a record holds, lengths in millimetres.
  struct TInputText {
    QLineEdit* Edit = nullptr;
    QString Text;
  };
  std::vector<TInputText> InputTextsOf(const TCalculationState& state) const;
  void SetDbLayer();
  void SetPorousCloth();
  void SetWallType();
  void SetPerfPattern();
  void InnerThicknessChange();
  void ThicknessChange();
  void LWThicknessChange();
  void EdClothFResChange();
  void InnerFlowResChange();
  void FlowResChange();
  void LWMassChange();
  // Any input changed, or a calculation failed: the results no longer match
  // the inputs, so until the next calculation the charts are hidden and the
  // octave labels, the NRC, alpha-w and class, the open areas and the
  // one-third-octave results are empty (the 8 kHz label and the "Ref" column stay).
  void InputParameterChange();

  // The calculation: reads every input into the construction records, runs
  // the models and shows the results. A text that is not a number, or a size
  // below zero, raises EInputError and leaves the records as they were; a
  // calculation that fails leaves no result shown.
  void Calculate();
  // Calculate for the commands that calculate: errors are shown, not thrown.
  void CalculateGuarded();
  // Calculate for the gestures that calculate in passing (a click into an
  // input or on the octave table, another page): errors are shown, but an
  // input's error only once for each entry, however often the user clicks.
  void CalculateInPassing();
  // A key pressed in an input or option box; Enter and F9 calculate and are
  // not passed on. Answers whether the key was taken.
  bool EdModelKeyDown(int key);
  bool CalculateFromKey(int key);
  // A click on a perforation pattern: the picture, then the calculation.
  void ClickPerfPattern();
  // An input in millimetres as metres, and an input as it stands; an empty
  // edit asks for its value first (a cancelled prompt answers the default).
  double ReadLengthEdit(QLineEdit* edit, const QString& message);
  double ReadValueEdit(QLineEdit* edit, const QString& message, double defaultValue);
  // The number an input holds; one that holds none raises EInputError, whose
  // message names the input.
  double ReadNumberEdit(const QLineEdit* edit) const;
  // The name an input goes by in messages, in the interface language: the
  // field text of its prompt, or the caption of its row with the page.
  QString InputFieldName(const QLineEdit* edit) const;
  // The shape indicators of the last rating ("", "L", "MH", ...).
  const QString& ShapeIndicators() const { return FShapeIndicators; }

  // Result displays. The circles of constant absorption are drawn once, at
  // start-up. A click on a chart point marks its value (absorption chart) or
  // its label (impedance chart: frequency, or the alpha of a circle);
  // `position` is where it was clicked, in the chart's coordinates.
  void PlotAlphaCircles();
  void Chart1ClickSeries(QXYSeries& series, qsizetype valueIndex, QPointF position);
  void Chart2ClickSeries(QXYSeries& series, qsizetype valueIndex, QPointF position);
  // The NRC panel lies over the alpha-w panel: shown while SBNRC_Aw is down.
  void SBNRC_AwClick();
  void PanelAlphaClick();
  void PanelNRCClick();

  // The comparison curve (a frozen copy of the last result) and the reference
  // curve (the "Ref" column of the table): set or cleared by their tool
  // buttons, then recalculated.
  void ControlComparison();
  void SetComparison();
  void ClearComparison();
  void ControlReference();
  void SetReference();
  void ClearReference();
  // The "Ref" column back to 0, and the reference cleared.
  void ClearReferenceFig();
  // Clipboard: a reference spectrum pasted, the absorption and the admittance spectra copied.
  void SBRefPasteClick();
  void SBCopyClick();
  void SBCopyAdmittanceClick();

  // Job files. Save and Save As calculate first, so that the file holds
  // what the window shows. SaveFile writes the job, whole or not at all, and
  // answers whether it did; only then is the job saved. What the file cannot
  // keep is asked about before it is written. Opening asks first whether to
  // save unsaved changes, and refuses a file it cannot read completely, which
  // then changes nothing.
  bool SaveFile(const QString& fileName);
  bool Saveas1Click();
  // The header's edits into JobHeader.
  void GetHeader();
  // The header as its edits show it, in the job file's characters.
  TJobHeader HeaderOfEdits() const;
  void SBOpenClick();
  // The file of the last save or open.
  const QString& JobFileName() const { return FJobFileName; }
  // Picks a file in one of the file dialogs; empty when cancelled. Tests answer for the user.
  using TFileChooser = dz::TFileChooser;
  void SetFileChooser(TFileChooser choose) { FChooseFile = std::move(choose); }
  // The file picked in a file dialog made for the purpose and gone once it
  // closes (answered by the tests' chooser when set); empty when cancelled.
  QString ChooseFile(TFileDialogSettings& dialog);

  // Unsaved changes of the job: inputs, options, absorber page, pattern,
  // header, notes, reference values and reference toggle. Display choices
  // (result page, NRC or alpha w panel) do not count.
  bool JobModified() const { return FJobModified; }
  void SetJobModified(bool modified) { FJobModified = modified; }

  // While a program update runs (filling inputs from records or a file),
  // the changes it makes are not the user's and mark nothing as modified.
  class TProgramUpdate {
   public:
    explicit TProgramUpdate(TForm1& form) : FForm(form) { ++FForm.FProgramUpdates; }
    ~TProgramUpdate() { --FForm.FProgramUpdates; }
    TProgramUpdate(const TProgramUpdate&) = delete;
    TProgramUpdate& operator=(const TProgramUpdate&) = delete;

   private:
    TForm1& FForm;
  };

  // The model the calculation uses, index 0 to 8.
  int AbsorberModelIndex() const { return FAbsorberModelIndex; }
  void SetAbsorberModelIndex(int index) { FAbsorberModelIndex = index; }

  void SetStatusPanel(int panel, const QString& text);
  QString StatusPanel(int panel) const;

  // Shows problems collected since the last report (missing pictures) in one message.
  void ReportNewProblems();

  // Tool bar.
  QToolBar* ToolBar1 = nullptr;
  QToolButton* SBOpen = nullptr;
  QToolButton* SBSave = nullptr;
  QToolButton* SBPrint = nullptr;
  QToolButton* SBMakePDF = nullptr;
  QToolButton* SBCalculate = nullptr;
  QToolButton* SBNRC_Aw = nullptr;
  QToolButton* SBModel = nullptr;
  QToolButton* SBSetComp = nullptr;
  QToolButton* SBSetRef = nullptr;
  QToolButton* SBSettings = nullptr;
  QToolButton* SBCopy = nullptr;
  QToolButton* SBHelp = nullptr;
  QToolButton* SBAbout = nullptr;

  // Menu.
  QMenu* File1 = nullptr;
  QAction* Save1 = nullptr;
  QAction* Saveas1 = nullptr;
  QAction* Calc1 = nullptr;
  QAction* Open1 = nullptr;
  QAction* Print1 = nullptr;
  QAction* Exit1 = nullptr;
  QMenu* Edit1 = nullptr;
  QAction* Copy1 = nullptr;
  QAction* Paste1 = nullptr;
  QMenu* Tools1 = nullptr;
  QAction* SetComparison1 = nullptr;
  QAction* Setreference1 = nullptr;
  QAction* ClearComparison1 = nullptr;
  QAction* Clear1 = nullptr;
  QAction* Settings1 = nullptr;
  QAction* Changepropagationmodel1 = nullptr;
  QAction* Setlanguage1 = nullptr;

  // Status bar panels: 0 the absorber model, 1 the job file.
  std::array<QLabel*, 2> StatusBar1Panels{};

  // Absorber-type pages.
  QTabWidget* AbsorberType = nullptr;
  std::array<TPagePictures, kAbsorberPageCount> PagePictures{};
  std::array<TMirrorLabels, kAbsorberPageCount> MirrorLabels{};  // Plain has none

  // Plain page.
  QLineEdit* EdInnerThickness = nullptr;
  QLabel* LbInnerThicknessUnit = nullptr;
  QLineEdit* TxtThickness = nullptr;
  QLineEdit* EdInnerR1 = nullptr;
  QToolButton* SBFlowRes1 = nullptr;
  QLineEdit* TxtR1 = nullptr;
  QToolButton* SBFlowRes2Lay = nullptr;
  QCheckBox* CBdoublelayers = nullptr;
  QCheckBox* CBPorousCloth = nullptr;
  QLineEdit* EdClothFRes = nullptr;
  QCheckBox* CBWallType = nullptr;
  QLineEdit* EdLWThickness = nullptr;
  QLineEdit* EdLWMass = nullptr;
  QToolButton* SBLWCalcMsurf = nullptr;
  QCheckBox* CBLWIsPorous = nullptr;

  // Slat page.
  QLineEdit* EdSlatDl = nullptr;
  QLineEdit* EdSlatd1 = nullptr;
  QLineEdit* EdSlatD2 = nullptr;
  QLabel* LbPercentageOpenArea = nullptr;

  // Perforated page.
  QLineEdit* EdPerfDl = nullptr;
  QLineEdit* EdPerfDiam = nullptr;
  QLineEdit* EdPerfD = nullptr;
  QLineEdit* EdPerfd2 = nullptr;
  TRadioGroup* RGPerfPattern = nullptr;
  QLabel* LbPercentageOpenAreaPerf = nullptr;

  // Slot page.
  QLineEdit* EdslotDl = nullptr;
  QLineEdit* EdSlotdx1 = nullptr;
  QLineEdit* EdSlotDmD = nullptr;
  QLineEdit* EdSlotdy1 = nullptr;
  QLineEdit* EdSlotDy2 = nullptr;
  QLabel* LbPercentOpenAreaSlotted = nullptr;

  // Panel page.
  QLineEdit* TxtPanelMass = nullptr;
  QToolButton* SBCalcMSurf = nullptr;

  // Results at the top right.
  TStringGrid* OctTable = nullptr;
  QFrame* PanelNRC = nullptr;
  QLabel* LbNRC = nullptr;
  QFrame* PanelAlpha = nullptr;
  QLabel* LbSymbol = nullptr;
  QLabel* Label7 = nullptr;
  QLabel* LbAw = nullptr;
  QLabel* Label17 = nullptr;

  // Result pages.
  QTabWidget* PageControl1 = nullptr;
  QChartView* Chart1 = nullptr;
  TImpedanceChartView* Chart2 = nullptr;
  TStringGrid* ThirdOctTable = nullptr;
  QToolButton* SBPaste = nullptr;
  QToolButton* SpeedButton1 = nullptr;
  QToolButton* SBCopyAdmittance = nullptr;
  QToolButton* SpeedButton2 = nullptr;
  QLineEdit* TxtJobNo = nullptr;
  QLineEdit* TxtJobName = nullptr;
  QLineEdit* TxtInitials = nullptr;
  TNotesMemo* Notes = nullptr;

  // File dialogs of the job files and the PDF report, as they are kept
  // between uses; each is made when used.
  TFileDialogSettings OpenFileDialog;
  TFileDialogSettings SaveFileDialog;
  TFileDialogSettings SavePDF;

  // The dialogs, created after the window by CreateDialogs; the window owns them.
  TModelDialog* ModelDialog = nullptr;
  TAboutBox* AboutBox = nullptr;
  TOKHelpBottomDlg* OKHelpBottomDlg = nullptr;  // flow-resistivity calculator
  TOKBottomDlgSettings* OKBottomDlgSettings = nullptr;
  TCalcMSurfForm* CalcMSurfForm = nullptr;
  TCalcLWMSurfForm* CalcLWMSurfForm = nullptr;
  TDialogSetLanguage* DialogSetLanguage = nullptr;

  // Creates the dialogs in start-up order and connects the commands that show
  // them. Runs once after the window is created: the surface-mass calculators
  // take their materials from the lists the window has read.
  void CreateDialogs();

  // The dialog commands. OK applies and recalculates; Cancel leaves the window
  // as it was. The calculators recalculate also when cancelled.
  void SBModelClick();
  void SBSettingsClick();
  void SBFlowRes1Click();
  void SBFlowRes2LayClick();
  void SBCalcMSurfClick();
  void SBLWCalcMsurfClick();
  void SetLanguageClick();
  void SBAboutClick();

  // Shows a dialog modally and answers its result (tests answer for the user).
  using TDialogRunner = std::function<int(QDialog& dialog)>;
  void SetDialogRunner(TDialogRunner run) { FRunDialog = std::move(run); }

 protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // Window construction, one area each.
  void CreateCommands();
  void CreateStatusBar();
  QWidget* CreateAbsorberPages(QWidget* parent);
  QWidget* CreatePlainPage();
  QWidget* CreateFacingPage(TAbsorberPage page);
  void CreateFacingInputs(TAbsorberPage page, QGridLayout& grid, QVBoxLayout& extras);
  // The octave table and the result panels beside it, in a row.
  QLayout* CreateResultPanels(QWidget* parent);
  QTabWidget* CreateResultPages(QWidget* parent);
  QWidget* CreateTablePage();
  QWidget* CreateHeaderPage();
  void CreateFileDialogs();
  void LayOutClientArea(QWidget* central, QLayout* resultPanels);
  void WidenGridsFor120Dpi();

  // Connects an input edit: its change handler, and typing marks the job changed.
  void ConnectInput(QLineEdit* edit, void (TForm1::*changeHandler)());
  void MarkJobChanged();

  // Dialogs: the model in use in the status bar, and the calculators that
  // write their result into an input.
  void ShowAbsorberModel();
  void RunFlowResistivityCalculator(QLineEdit* target);
  void RunSurfaceMassCalculator(TSurfaceMassCalculator& calculator, QLineEdit* target);
  // A calculator's result into an input: a change of the job.
  void TakeCalculatorResult(QLineEdit* target, const QString& result);

  // Writes a value into every mirror label of a kind.
  void SetMirrorText(QLabel* TMirrorLabels::*label, const QString& text);
  void ShowMirrorLabels(std::initializer_list<QLabel* TMirrorLabels::*> labels, bool visible);
  void MoveInnerThickness(int editLeft, int unitLeft, int mirrorLeft);

  // The save dialog, then SaveFile; false when it is cancelled.
  bool SaveToChosenFile();

  // Calculation: the prompt for an empty edit, the gestures that calculate,
  // and the results handed to the displays.
  QString PromptForEmptyEdit(QLineEdit* edit, const QString& message, const QString& defaultAnswer);
  // An input in millimetres as metres: a length, thickness, spacing or width,
  // refused below zero.
  double MetresOfMillimetreEdit(const QLineEdit* edit) const;
  // `value`, read from `edit`, unless it is below zero: then EInputError
  // naming the input.
  double AtLeastZero(const QLineEdit* edit, double value) const;
  // Shows an input's error and remembers the entry it was shown for.
  void ShowInputError(const EInputError& error);
  void ConnectCalculateTriggers();
  void CalculateFromInputs();
  void ShowResults();
  void ConnectResultClicks();
  void ConnectReferenceCommands();
  void ConnectJobCommands();
  // Runs a command of a button or menu item: errors are shown, problems reported.
  void RunCommand(const std::function<void()>& command);
  template <typename TResult>
  std::function<void()> Command(TResult (TForm1::*member)()) {
    return [this, member] { RunCommand([this, member] { (this->*member)(); }); };
  }
  // The "Ref" cells of the rows from 1 to `rows` as numbers; EConvertError for a cell that is no number.
  std::vector<double> ReadReferenceCells(int rows) const;

  TPictureLoader FPictures;
  QStringList FPendingProblems;
  bool FJobModified = false;
  bool FShownBefore = false;
  int FProgramUpdates = 0;
  int FAbsorberModelIndex = 0;
  QString FShapeIndicators;
  QString FJobFileName;
  TFileChooser FChooseFile;
  // The entry whose error was shown last: the input and its text.
  struct TShownInputError {
    const QObject* Input = nullptr;
    QString Text;
  };
  TShownInputError FShownInputError;
  TDialogRunner FRunDialog;

  // Inputs shown only with two layers, with a cloth, with a light wall, and
  // for the diamond-rectangle pattern: the named controls with their captions and units.
  std::vector<QWidget*> FSecondLayerInputs;
  std::vector<QWidget*> FClothInputs;
  std::vector<QWidget*> FLightWallInputs;
  std::vector<QWidget*> FSecondSpacingInputs;
  // The captions of the input rows share one width; each holds the column too.
  std::shared_ptr<TCaptionColumn> FCaptions;
};

}  // namespace dz
