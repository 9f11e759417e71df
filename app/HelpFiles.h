#pragma once
// The help pages: HTML files in the folder "help" beside the program, shown in
// the desktop's browser. The contents page and a topic page per help context.

#include <QString>

namespace dz {

inline constexpr int kHelpContents = 0;
inline constexpr int kHelpModelChoice = 10;  // the absorber models
inline constexpr int kHelpResultTable = 11;  // the Table page
inline constexpr int kHelpModelDialog = 21;  // F1 in the model dialog
inline constexpr int kHelpSettingsDialog = 60;  // F1 in the settings dialog

// The help page of a context (the contents for an unknown context), below `startDir`.
QString HelpFilePath(const QString& startDir, int context);

// Opens the page of the context in the browser; a page that is missing or that
// no browser opens is reported as an error.
void ShowHelp(const QString& startDir, int context);

}  // namespace dz
