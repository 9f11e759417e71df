#include "app/HeaderEdits.h"

#include <QLineEdit>

#include <algorithm>

namespace dz {
namespace {

constexpr char16_t kLineSeparator = u'\u2028';
constexpr char16_t kParagraphSeparator = u'\u2029';

bool IsLineEnd(QChar c) {
  return c == u'\n' || c == u'\r' || c == kLineSeparator || c == kParagraphSeparator;
}

// Line ends, with CR LF as one, each replaced by `lineEnd`; other control
// characters but those `keep` lets stay by a space.
template <typename TKeep>
QString WithLineEnds(const QString& text, QChar lineEnd, TKeep keep) {
  QString result;
  result.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') continue;  // the LF follows
    if (IsLineEnd(c)) {
      result += lineEnd;
    } else if (c.category() == QChar::Other_Control && !keep(c)) {
      result += u' ';
    } else {
      result += c;
    }
  }
  return result;
}

}  // namespace

QString OneLine(const QString& text) {
  return WithLineEnds(text, u' ', [](QChar) { return false; });
}

QString NotesText(const QString& text) {
  return WithLineEnds(text, u'\n', [](QChar c) { return c == u'\t'; });
}

QValidator::State TOneLineValidator::validate(QString& input, int& pos) const {
  const QString line = OneLine(input);
  if (line != input) {
    // A CR LF becomes one space: the cursor keeps its place after what it followed.
    pos = std::min(static_cast<int>(OneLine(input.left(pos)).size()), static_cast<int>(line.size()));
    input = line;
  }
  return Acceptable;
}

void MakeHeaderField(QLineEdit& edit, int maxLength) {
  edit.setMaxLength(maxLength);
  edit.setValidator(new TOneLineValidator(&edit));
}

}  // namespace dz
