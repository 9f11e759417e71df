#pragma once
// The job header's edits take what a job file keeps of them: each field one
// line of no more characters than its place in the file, the notes no more
// lines, and no longer lines, than the file's note lines.

#include <QString>
#include <QValidator>

#include "models/Construction.h"

class QLineEdit;

namespace dz {

// The widths the job file gives the header's texts.
inline constexpr int kJobNoLength = static_cast<int>(decltype(TJobHeader::JobNo)::kCapacity);
inline constexpr int kJobNameLength = static_cast<int>(decltype(TJobHeader::JobName)::kCapacity);
inline constexpr int kInitialsLength = static_cast<int>(decltype(TJobHeader::Initials)::kCapacity);
inline constexpr int kNoteLineLength = static_cast<int>(decltype(TJobHeader::Notes)::value_type::kCapacity);

// `text` as one line: every line break (CR LF counts as one) and every other
// control character becomes a space. A job file holds each field on a line
// of its own; a line break inside one would end its line early.
QString OneLine(const QString& text);

// `text` as notes: CR LF, CR and the Unicode line and paragraph separators
// become LF; other control characters but the tab become spaces.
QString NotesText(const QString& text);

// Keeps an edit's text on one line, whether typed, pasted or set.
class TOneLineValidator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int& pos) const override;
};

// Makes `edit` a header field of `maxLength` characters on one line.
void MakeHeaderField(QLineEdit& edit, int maxLength);

}  // namespace dz
