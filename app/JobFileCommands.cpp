// Saving the job to a job file and opening one: the file dialogs, the job
// header, and the window filled from what a file holds.

#include <QAction>
#include <QChartView>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

#include <stdexcept>

#include "app/AnsiText.h"
#include "app/AppGlobals.h"
#include "app/JobFile.h"
#include "app/JobFileKeeping.h"
#include "app/MainWindow.h"
#include "app/MessageBoxes.h"
#include "app/NotesMemo.h"
#include "app/NumberFormat.h"
#include "app/SaveQuestion.h"
#include "models/CalcState.h"
#include "platform/system/WholeFile.h"

namespace dz {
namespace {

constexpr int kRefColumn = 3;
const QString kFilePrefix = QStringLiteral("File: ");

std::runtime_error FileError(const char* what, const QString& fileName, const QString& reason) {
  return std::runtime_error(QStringLiteral("%1 \"%2\". %3").arg(QString::fromLatin1(what), fileName, reason).toStdString());
}

// What went wrong while saving, naming the file and the system's reason, and
// saying whether the file on disk still holds the job saved before.
std::runtime_error SaveError(const QString& fileName, const platform::FileWriteError& error, bool fileExisted) {
  const bool creating =
      error.Stage() == platform::FileWriteStage::Create || error.Stage() == platform::FileWriteStage::Replace;
  QString message = QStringLiteral("%1 \"%2\": %3.")
                        .arg(creating ? QStringLiteral("Cannot create file") : QStringLiteral("Cannot write file"),
                             fileName, QString::fromStdString(error.Reason()));
  // A file that was written to but not replaced: the user's first worry.
  if (!creating && fileExisted && error.EarlierFileKept()) {
    message += QStringLiteral(" The file keeps its earlier contents.");
  }
  return std::runtime_error(message.toStdString());
}

// The job as the window holds it: the header its edits show, the records of
// the last calculation, the choices of the window and the given reference values.
TJobFileData JobOfWindow(const TForm1& form, const std::vector<double>& reference) {
  const TCalculationState& state = CalcState;
  TJobFileData job;
  job.Version = VersionText.toStdString();
  job.Header = form.HeaderOfEdits();
  job.OuterLayer = {state.SecondLayer.Thickness, state.SecondLayer.FlowResistivity};
  job.InnerLayer = {state.FirstLayer.Thickness, state.FirstLayer.FlowResistivity};
  job.AbsorberPage = form.AbsorberType->currentIndex();
  job.ResultPage = form.PageControl1->currentIndex();
  job.LightWallOn = form.CBWallType->isChecked();
  job.LightWall = state.LightWall;
  job.TwoLayers = form.CBdoublelayers->isChecked();
  job.PorousCloth = state.FacingSet.PorousCloth;
  job.ClothFlowResistance = state.FacingSet.ClothFlowResistance;
  job.Slats = state.FacingSet.Slats;
  job.Perforated = state.FacingSet.Perforated;
  job.Slots = state.FacingSet.Slots;
  job.PanelMass = state.FacingSet.PanelMass;
  std::copy_n(reference.begin(), job.Reference.size(), job.Reference.begin());
  job.ReferenceOn = form.SBSetRef->isChecked();
  job.NrcShown = form.SBNRC_Aw->isChecked();
  return job;
}

// Asks whether to save a job that its file cannot keep whole.
bool SaveAllTheSame(const QStringList& lost) {
  constexpr qsizetype kShownLines = 12;
  QStringList lines = lost.mid(0, kShownLines);
  if (lost.size() > kShownLines) lines.append(QStringLiteral("... and %1 more.").arg(lost.size() - kShownLines));
  const QString text = QStringLiteral("The job file cannot keep everything as the window shows it:\n\n%1\n\nSave all the same?")
                           .arg(lines.join(QLatin1Char('\n')));
  return ShowMessageBox(platform::MessageKind::Question, text, platform::MessageButtons::YesNo) ==
         platform::MessageAnswer::Yes;
}

}  // namespace

QString TForm1::ChooseFile(TFileDialogSettings& dialog) { return ChooseFileIn(dialog, this, FChooseFile); }

TJobHeader TForm1::HeaderOfEdits() const {
  TJobHeader header;
  header.Spare = CalcState.JobHeader.Spare;  // no edit shows it; a file's stays
  header.JobNo = ToAnsi(TxtJobNo->text());
  header.JobName = ToAnsi(TxtJobName->text());
  header.Initials = ToAnsi(TxtInitials->text());
  const QStringList lines = Notes->Lines();
  for (std::size_t i = 0; i < header.Notes.size(); ++i) header.Notes[i] = ToAnsi(lines.value(static_cast<qsizetype>(i)));
  return header;
}

void TForm1::GetHeader() { CalcState.JobHeader = HeaderOfEdits(); }

bool TForm1::SaveFile(const QString& fileName) {
  // A reference value that is no number stops the save before anything is written.
  const std::vector<double> reference = ReadReferenceCells(kJobReferenceCount);
  const TJobFileData job = JobOfWindow(*this, reference);
  const std::string bytes = WriteJobFile(job);
  // What the file cannot keep is said before it is written, never found at the next open.
  if (const QStringList lost = WhatTheFileCannotKeep(*this, ReadJobFile(bytes)); !lost.isEmpty() && !SaveAllTheSame(lost)) {
    return false;
  }
  for (int band = kFirstTableBand; band <= kLastTableBand; ++band) {
    CalcState.ReferenceSpectrum[static_cast<std::size_t>(band)] =
        reference[static_cast<std::size_t>(band - kFirstTableBand)];
  }
  CalcState.JobHeader = job.Header;

  // Written whole or not at all: the previous file stays until the new one
  // is on the disk, and a save that fails is no save.
  const bool fileExisted = QFileInfo::exists(fileName);
  try {
    platform::WriteWholeFile(QFile::encodeName(fileName).toStdString(), bytes);
  } catch (const platform::FileWriteError& error) {
    throw SaveError(fileName, error, fileExisted);
  }

  JobSaved = true;
  FJobFileName = fileName;
  SaveFileDialog.SelectedFile = fileName;
  SetStatusPanel(1, kFilePrefix + fileName);
  SetJobModified(false);
  return true;
}

bool TForm1::SBSaveClick() {
  Calculate();
  GetHeader();
  if (JobSaved && !FJobFileName.isEmpty()) return SaveFile(FJobFileName);
  return SaveToChosenFile();
}

bool TForm1::Saveas1Click() {
  // The file holds what the window shows, inputs typed since the last
  // calculation too, as Save has it.
  Calculate();
  GetHeader();
  return SaveToChosenFile();
}

bool TForm1::SaveToChosenFile() {
  const QString fileName = ChooseFile(SaveFileDialog);
  if (fileName.isEmpty()) return false;
  return SaveFile(fileName);
}

void TForm1::SBOpenClick() {
  // The job on the screen goes: as closing does, ask first whether to save it.
  if (!MayLeaveJobAfterSaveQuestion(FJobModified, AskSaveChanges, [this] { return SBSaveClick(); })) return;
  const QString fileName = ChooseFile(OpenFileDialog);
  if (fileName.isEmpty()) return;
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) throw FileError("Cannot open file", fileName, file.errorString());
  const QByteArray bytes = file.readAll();
  TJobFileData job;
  try {
    job = ReadJobFile(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  } catch (const EJobFileError& error) {
    throw std::runtime_error(
        QStringLiteral("The job file \"%1\" cannot be read, %2.").arg(fileName, QString::fromStdString(error.what()))
            .toStdString());
  }

  // The whole file is read: from here on the window shows it.
  InputParameterChange();  // the results shown belong to the job that goes
  FJobFileName = fileName;
  SaveFileDialog.SelectedFile = fileName;
  SetStatusPanel(1, kFilePrefix + fileName);
  JobFileTag = job.Tag;
  {
    const TProgramUpdate update(*this);
    CalcState.JobHeader = job.Header;
    const TJobHeader& header = CalcState.JobHeader;
    TxtJobNo->setText(FromAnsi(header.JobNo));
    TxtJobName->setText(FromAnsi(header.JobName));
    TxtInitials->setText(FromAnsi(header.Initials));
    QStringList notes;
    for (const auto& note : header.Notes) notes.append(FromAnsi(note));
    Notes->setPlainText(notes.join(QLatin1Char('\n')));

    TakeConstruction(job, CalcState);
    AbsorberType->setCurrentIndex(job.AbsorberPage);
    PageControl1->setCurrentIndex(job.ResultPage);
    if (!job.KeepInputs) DisplayModelData(job.TwoLayers, job.PorousCloth, job.LightWallOn);
    for (int row = 1; row <= kJobReferenceCount; ++row) {
      ThirdOctTable->item(row, kRefColumn)->setText(FloatToStrF(job.Reference[static_cast<std::size_t>(row - 1)], 2));
    }
    SBSetRef->setChecked(job.ReferenceOn);
    SBNRC_Aw->setChecked(job.NrcShown);
  }
  SetJobModified(false);
  ControlReference();
  SBNRC_AwClick();
  Calculate();
}

void TForm1::ConnectJobCommands() {
  connect(SBSave, &QToolButton::clicked, this, Command(&TForm1::SBSaveClick));
  connect(Save1, &QAction::triggered, this, Command(&TForm1::SBSaveClick));
  connect(Saveas1, &QAction::triggered, this, Command(&TForm1::Saveas1Click));
  connect(SBOpen, &QToolButton::clicked, this, Command(&TForm1::SBOpenClick));
  connect(Open1, &QAction::triggered, this, Command(&TForm1::SBOpenClick));
}

}  // namespace dz
