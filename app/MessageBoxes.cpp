/*
 * Looks up the ui and its title anew on each call and passes the text on as UTF-8.
 */
#include "app/MessageBoxes.h"

namespace dz {

platform::MessageAnswer ShowMessageBox(platform::MessageKind kind, const QString& text,
                                       platform::MessageButtons buttons) {
  platform::Ui& ui = platform::CurrentUi();
  return ui.ShowMessage({kind, ui.ApplicationTitle(), text.toStdString(), buttons});
}

}  // namespace dz
