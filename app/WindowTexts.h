#pragma once
// The interface languages: the language strings and the captions, hints and
// items of the controls of the main window and of its dialogs, found by their
// object names. One table holds every text in the five languages, in the
// order the languages are numbered; applying a language writes its column. A
// text that a language leaves out keeps what the language before it wrote.

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "app/AppGlobals.h"

class QWidget;

namespace dz {

// One UTF-8 text per language, in TLanguage order; nullptr: that language
// leaves the text as it is.
using TLanguageTexts = std::array<const char*, kLanguageCount>;

enum class TTextRole : std::uint8_t {
  Caption,  // the text shown: page tab, menu, button, label, group, window, chart title, axis title, series name
  Hint,     // the tool tip
  Item,     // one item of a radio group, by index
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

struct TStringText {
  QString* Target;
  TLanguageTexts Texts;
};

struct TControlText {
  TTextForm Form;
  std::string_view Control;  // object name; empty for the form's own caption
  TTextRole Role;
  TLanguageTexts Texts{};
  int Index = 0;                        // item index for TTextRole::Item
  const QString* FromString = nullptr;  // instead of Texts: a language string, in every language
  const QString* Suffix = nullptr;      // a global text that follows (the version)
};

struct TLanguageTable {
  std::array<int, kLanguageCount> AbsorberPageFontSizes;  // points
  TLanguageTexts ClassWords;                              // the word before the absorption class letter
  std::span<const TStringText> Strings;
  std::span<const TControlText> Controls;
};

extern const TLanguageTable LanguageTable;

// Sets the language strings and the class word, then the controls of `window`
// and of the dialogs it owns. Returns the names of the targets of the
// language that the window does not hold.
QStringList ApplyWindowTexts(QWidget& window, TLanguage language);

// One routine per language.
void EnglishTexts(QWidget& window);
void FrenchTexts(QWidget& window);
void GermanTexts(QWidget& window);
void SpanishTexts(QWidget& window);
void SwedishTexts(QWidget& window);

// Applies the language of a language index (of which seven bits count); an
// index beyond the five languages changes nothing.
void ChangeLanguage(QWidget& window, std::uint8_t index);

}  // namespace dz
