#pragma once
// The open and save dialogs of the viewer's commands: what a command asks
// (title, filter, default extension, proposed name and folder) and the
// file the user chose. The dialog that answers is the desktop's, unless a
// program or a test installs another.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <QString>

namespace quib {

struct TFileDialogRequest {
  bool Save = false;
  std::u16string Title;
  // Pairs of description and patterns, all separated by "|"; the patterns
  // of one description separated by ";" ("Text files|*.txt;*.rtf").
  std::u16string Filter;
  // With or without its dot.
  std::string DefaultExt;
  // The proposed file name, and the folder the dialog opens in.
  std::string FileName;
  std::string InitialDir;

  friend bool operator==(const TFileDialogRequest&, const TFileDialogRequest&) = default;
};

// The chosen file; nullopt when the user cancelled.
using TFileDialogRunner = std::function<std::optional<std::string>(const TFileDialogRequest&)>;

// Shows the dialog of the request through the installed runner.
std::optional<std::string> RunFileDialog(const TFileDialogRequest& aRequest);
// Installs a runner (an empty one brings the desktop's dialog back) and
// returns the one installed before.
TFileDialogRunner InstallFileDialogRunner(TFileDialogRunner aRunner);

// The filter as Qt's name filters ("Text files (*.txt *.rtf);;...").
QString QtNameFilters(std::u16string_view aFilter);

}  // namespace quib
