#pragma once
// The question that closing the main window asks about unsaved changes.

#include <functional>

namespace dz {

enum class TSaveAnswer { Yes, No, Cancel };

// "Do you want to save the changes" with Yes, No and Cancel; a box closed
// without a button cancels.
TSaveAnswer AskSaveChanges();

// Whether the job on the screen may go (the window close, another job open).
// Nothing changed since the last save: yes, without asking. Otherwise the
// question decides: No lets it go, Cancel keeps it, Yes saves and lets it go
// only when the job was written (a cancelled save dialog keeps it).
bool MayLeaveJobAfterSaveQuestion(bool changedSinceSave, const std::function<TSaveAnswer()>& ask,
                               const std::function<bool()>& save);

}  // namespace dz
