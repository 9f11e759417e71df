#pragma once
// The texts of one interface language: the language strings and the captions
// and hints of the main window's controls, found by their object names. A
// language is one table; applying it is one routine.

#include <QString>
#include <QStringList>

#include <span>
#include <string_view>

class QWidget;

namespace dz {

enum class TTextRole {
  Caption,  // the text shown on the control (page tab, menu, button, label, group, chart title)
  Hint,     // the tool tip
  Item,     // one item of a radio group, by index
};

struct TStringText {
  QString* Target;
  std::string_view Text;
};

struct TControlText {
  std::string_view Control;  // object name
  TTextRole Role;
  std::string_view Text;                // used unless FromString is set
  const QString* FromString = nullptr;  // a language string set by the same table
  int Index = 0;                        // item index for TTextRole::Item
};

struct TWindowTexts {
  int AbsorberPageFontSize;  // points
  std::string_view ClassWord;
  std::span<const TStringText> Strings;
  std::span<const TControlText> Controls;
};

extern const TWindowTexts EnglishWindowTexts;

// Sets the language strings, then the controls of `window`. Returns the
// object names of the table that the window does not hold.
QStringList ApplyWindowTexts(QWidget& window, const TWindowTexts& texts);

// The English table.
void EnglishTexts(QWidget& window);

}  // namespace dz
