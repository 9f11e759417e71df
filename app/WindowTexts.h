#pragma once
// The texts of one interface language: the language strings and the captions,
// hints and items of the controls of the main window and of its dialogs, found
// by their object names. A language is one table; applying it is one routine.

#include <QString>
#include <QStringList>

#include <cstdint>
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

// The window a text belongs to: the main window or one of its dialogs.
enum class TTextForm : std::uint8_t {
  Main,
  ModelDialog,
  AboutBox,
  FlowResistivity,
  Settings,
  SurfaceMass,  // both surface-mass calculators
  Language,
};

struct TControlText {
  TTextForm Form;
  std::string_view Control;  // object name; empty for the form's own caption
  TTextRole Role;
  std::string_view Text;                // used unless FromString is set
  const QString* FromString = nullptr;  // a language string set by the same table
  int Index = 0;                        // item index for TTextRole::Item
  const QString* Suffix = nullptr;      // a global text that follows (the version)
};

struct TWindowTexts {
  int AbsorberPageFontSize;  // points
  std::string_view ClassWord;
  std::span<const TStringText> Strings;
  std::span<const TControlText> Controls;
};

extern const TWindowTexts EnglishWindowTexts;

// Sets the language strings, then the controls of `window` and of the dialogs
// it owns. Returns the names of the targets of the table that it does not hold.
QStringList ApplyWindowTexts(QWidget& window, const TWindowTexts& texts);

// The English table.
void EnglishTexts(QWidget& window);

// Applies the table of a language index; an index without a table changes nothing.
void ChangeLanguage(QWidget& window, std::uint8_t index);

}  // namespace dz
