/*
 * Asks about unsaved changes and decides whether the job may be left; asking and saving are passed
 * in, so the decision itself opens no box.
 */
#include "app/SaveQuestion.h"

#include "app/MessageBoxes.h"

namespace dz {

TSaveAnswer AskSaveChanges() {
  switch (ShowMessageBox(platform::MessageKind::Question, QStringLiteral("Do you want to save the changes"),
                         platform::MessageButtons::YesNoCancel)) {
    case platform::MessageAnswer::Yes: return TSaveAnswer::Yes;
    case platform::MessageAnswer::No: return TSaveAnswer::No;
    default: return TSaveAnswer::Cancel;
  }
}

bool MayLeaveJobAfterSaveQuestion(bool changedSinceSave, const std::function<TSaveAnswer()>& ask,
                               const std::function<bool()>& save) {
  if (!changedSinceSave) return true;
  switch (ask()) {
    case TSaveAnswer::Yes: return save();
    case TSaveAnswer::No: return true;
    case TSaveAnswer::Cancel: return false;
  }
  // Reached only if ask returns a value outside the enumeration; the job then stays.
  return false;
}

}  // namespace dz
