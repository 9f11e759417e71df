// Exceptions of the viewer's event handlers shown in a message box.
#include "docengine/viewer/DisplayerErrors.h"

#include <exception>

#include "platform/ui/Ui.h"

namespace quib {

void RunViewerAction(const std::function<void()>& aAction) {
  try {
    aAction();
  } catch (const std::exception& error) {
    platform::Ui& ui = platform::CurrentUi();
    ui.ShowMessage({platform::MessageKind::Error, ui.ApplicationTitle(), error.what()});
  } catch (...) {
    platform::Ui& ui = platform::CurrentUi();
    ui.ShowMessage({platform::MessageKind::Error, ui.ApplicationTitle(), "Unknown error"});
  }
}

}  // namespace quib
