/*
 * Copies the construction of a job file into the calculation records, and lists where the window's
 * texts differ from a job read back from its written bytes. The list comes from rehearsing an
 * open: the read-back job goes through TakeConstruction, as it does when a file is opened, but
 * into a copy of CalcState. The form then gives the input texts for that copy, and these are
 * compared with the edits. Header texts and reference cells need no records and are compared
 * directly with the job.
 */
#include "app/JobFileKeeping.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

#include "app/AnsiText.h"
#include "app/MainWindow.h"
#include "app/NotesMemo.h"
#include "app/NumberFormat.h"
#include "app/NumberInput.h"
#include "app/ResultTexts.h"
#include "models/CalcState.h"

namespace dz {
namespace {

constexpr int kRefColumn = static_cast<int>(TThirdOctColumn::Ref);

// A label the form does not have gives its object name, so the line still tells which field is
// meant.
QString Caption(const TForm1& form, const char* labelName) {
  const auto* label = form.findChild<const QLabel*>(QString::fromLatin1(labelName));
  return label != nullptr ? label->text() : QString::fromLatin1(labelName);
}

// Two texts of numbers stand for the same number; texts that are no numbers
// must be the same texts.
bool SameNumber(const QString& shown, const QString& kept) {
  try {
    return StrToFloat(shown) == StrToFloat(kept);
  } catch (const EConvertError&) {
    return shown == kept;
  }
}

void CompareHeader(const TForm1& form, const TJobHeader& kept, QStringList& lost) {
  const auto text = [&lost](const QString& field, const QString& shown, const QString& keeps) {
    if (shown != keeps) lost.append(QStringLiteral("%1: \"%2\" is kept as \"%3\"").arg(field, shown, keeps));
  };
  text(Caption(form, "LbJobNo"), form.TxtJobNo->text(), FromAnsi(kept.JobNo));
  text(Caption(form, "LbJobName"), form.TxtJobName->text(), FromAnsi(kept.JobName));
  text(Caption(form, "LbInitials"), form.TxtInitials->text(), FromAnsi(kept.Initials));

  const QStringList lines = form.Notes->Lines();
  // Runs to the longer of the two: a line the memo lacks reads as empty, and a line past
  // kNoteLines is compared with an empty text, so an extra blank line is not reported.
  for (qsizetype i = 0; i < std::max<qsizetype>(lines.size(), kNoteLines); ++i) {
    const QString shown = lines.value(i);
    const QString keeps = i < kNoteLines ? FromAnsi(kept.Notes[static_cast<std::size_t>(i)]) : QString();
    if (shown == keeps) continue;
    const QString line = QStringLiteral("%1, line %2").arg(Caption(form, "LbNotes")).arg(i + 1);
    lost.append(i < kNoteLines ? QStringLiteral("%1: \"%2\" is kept as \"%3\"").arg(line, shown, keeps)
                               : QStringLiteral("%1: \"%2\" is left out").arg(line, shown));
  }
}

}  // namespace

void TakeConstruction(const TJobFileData& job, TCalculationState& state) {
  state.SecondLayer.Thickness = job.OuterLayer.Thickness;
  state.SecondLayer.FlowResistivity = job.OuterLayer.FlowResistivity;
  state.FirstLayer.Thickness = job.InnerLayer.Thickness;
  state.FirstLayer.FlowResistivity = job.InnerLayer.FlowResistivity;
  if (job.LightWall) state.LightWall = *job.LightWall;
  TFacingSet& facing = state.FacingSet;
  // The cloth is no optional part: a job whose layout lacks it switches the cloth off and sets its
  // resistance to the default of 100.
  facing.PorousCloth = job.PorousCloth;
  facing.ClothFlowResistance = job.ClothFlowResistance;
  // The facings are copied field by field because the file stores no open areas or end
  // corrections; assigning a whole facing would replace those in the records with defaults.
  if (job.Slats) {
    facing.Slats.Thickness = job.Slats->Thickness;
    facing.Slats.Gap = job.Slats->Gap;
    facing.Slats.Period = job.Slats->Period;
  }
  if (job.Perforated) {
    facing.Perforated.Thickness = job.Perforated->Thickness;
    facing.Perforated.Radius = job.Perforated->Radius;
    facing.Perforated.Spacing = job.Perforated->Spacing;
    facing.Perforated.Spacing2 = job.Perforated->Spacing2;
    // With KeepPattern set, the job's pattern is only the reader's ppSquare placeholder.
    if (!job.KeepPattern) facing.Perforated.Pattern = job.Perforated->Pattern;
  }
  if (job.Slots) {
    facing.Slots.Thickness = job.Slots->Thickness;
    facing.Slots.Length = job.Slots->Length;
    facing.Slots.Width = job.Slots->Width;
    facing.Slots.PeriodAlong = job.Slots->PeriodAlong;
    facing.Slots.PeriodAcross = job.Slots->PeriodAcross;
  }
  if (job.PanelMass) facing.PanelMass = *job.PanelMass;
}

QStringList WhatTheFileCannotKeep(const TForm1& form, const TJobFileData& kept) {
  QStringList lost;
  CompareHeader(form, kept.Header, lost);

  // Each input as the file would show it again, beside what it shows now.
  TCalculationState reopened = CalcState;
  TakeConstruction(kept, reopened);
  for (const TForm1::TInputText& input : form.InputTextsOf(reopened)) {
    if (!SameNumber(input.Edit->text(), input.Text)) {
      lost.append(
          QStringLiteral("%1: %2 is kept as %3").arg(form.InputFieldName(input.Edit), input.Edit->text(), input.Text));
    }
  }
  for (int row = 1; row <= kJobReferenceCount; ++row) {
    const QString shown = form.ThirdOctTable->item(row, kRefColumn)->text();
    // Formatted as opening a file fills the cell, so a value typed with more digits shows up here
    // as rounded.
    const QString keeps = FloatToStrF(kept.Reference[static_cast<std::size_t>(row - 1)], 2);
    if (SameNumber(shown, keeps)) continue;
    // Row 1 goes with Reference[0] and the first table band; with bands 4 to 24, row 21 goes with
    // Reference[20] and band 24.
    const double frequency = BandFrequencies[static_cast<std::size_t>(row + kFirstTableBand - 1)];
    lost.append(QStringLiteral("%1 %2 Hz: %3 is kept as %4")
                    .arg(QString::fromLatin1(ThirdOctHeader[kRefColumn]), FloatToStrF(frequency, 0), shown, keeps));
  }
  return lost;
}

}  // namespace dz
