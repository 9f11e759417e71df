#pragma once
// The desktop user interface: Qt message boxes, the application-wide override
// cursor, the application display name and the Qt event loop. Needs a
// QApplication that lives longer than the object.

#include "platform/Ui.h"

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
};

}  // namespace platform
