#pragma once
// The texts the viewer shows, as Name=Text lines looked up by name without
// regard to letter case: the built-in English list every component starts
// from, the list a section of an INI file gives for a language, and the
// texts a viewer puts into its controls, worked out from a list.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "docengine/core/text/ParamLines.h"
#include "platform/system/Ini.h"

namespace quib {

// The built-in English list: the hint of each built-in tool under the tool's
// name, then the viewer's other texts (71 lines). The names Load, Save and
// SaveAs stand twice, as tools and as dialog titles; a lookup finds the
// first. Made once per process.
const TParamLines& DefaultTranslations();

// The list the section aLanguage of an INI file gives: each name of the
// built-in list in its order, with the section's text for it, else its
// English text. Keys of the section the built-in list does not name are
// ignored.
TParamLines TranslationsFromIni(const platform::IniFile& aFile, std::string_view aLanguage);

// The text of aName (letter case aside); empty when the list lacks it.
std::u16string Translate(const TParamLines& aTranslations, std::u16string_view aName);

// Every text a viewer puts into its controls, worked out from a list.
struct TViewerTexts {
  // The hints of tools 2 to 23, in id order.
  std::array<std::u16string, 22> ToolHints;
  // The zoom box: fixed percentages, a line, then the fit modes.
  std::vector<std::u16string> ZoomItems;
  // The explorer's buttons, in the order of its tabs; each hint is also
  // the explorer panel's title while its tab is shown.
  std::array<std::u16string, 8> ExplorerHints;
  std::u16string SearchFieldLabel;
  std::u16string SearchButton;
  std::u16string SearchOptionsLabel;
  std::u16string CaseSensitive;
  std::u16string WholeWords;
  std::array<std::u16string, 5> AttachmentHeaders;
  std::array<std::u16string, 3> NoteHeaders;

  friend bool operator==(const TViewerTexts&, const TViewerTexts&) = default;
};

TViewerTexts ViewerTexts(const TParamLines& aTranslations);

}  // namespace quib
