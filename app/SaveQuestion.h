#pragma once
// The question that closing the main window asks about unsaved changes.

#include <functional>

namespace dz {

enum class TSaveAnswer { Yes, No, Cancel };

// "Do you want to save the changes" with Yes, No and Cancel; a box closed
// without a button cancels.
TSaveAnswer AskSaveChanges();

// Whether the window may close. Nothing changed since the last save: yes,
// without asking. Otherwise the question decides: No closes, Cancel keeps the
// window open, Yes saves and closes only when the job was written (a cancelled
// save dialog keeps the window open).
bool MayCloseAfterSaveQuestion(bool changedSinceSave, const std::function<TSaveAnswer()>& ask,
                               const std::function<bool()>& save);

}  // namespace dz
