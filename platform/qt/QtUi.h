#pragma once
// The desktop user interface: Qt message boxes, the application-wide override
// cursor, the application title and the Qt event loop. Needs a QApplication
// that lives longer than the object.

#include <string>

#include "platform/ui/Ui.h"

namespace platform {

class QtUi final : public Ui {
 public:
  MessageAnswer ShowMessage(const MessageRequest& request) override;
  void SetWaitCursor(bool waiting) override;
  std::string ApplicationTitle() const override;
  void SetApplicationTitle(std::string_view title) override;
  void ProcessPendingMessages() override;
  void ExitProcess(int status) override;

 private:
  bool waitCursorShown_ = false;
  // Kept here rather than as Qt's application display name, which the X11
  // platform would append to the caption of every window.
  std::string title_;
};

}  // namespace platform
