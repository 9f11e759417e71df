#pragma once
// A user interface without a screen: it records every call, answers message
// boxes with a configurable reply at once and, when given a stream, echoes the
// messages to it. Used by tests and by command-line tools.

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Ui.h"

namespace platform {

class HeadlessUi final : public Ui {
 public:
  explicit HeadlessUi(std::string title = {}, std::ostream* echo = nullptr);

  MessageAnswer ShowMessage(const MessageRequest& request) override;
  void SetWaitCursor(bool waiting) override;
  std::string ApplicationTitle() const override { return title_; }
  void SetApplicationTitle(std::string_view title) override;
  void ProcessPendingMessages() override { ++pendingMessageCalls_; }
  // Records the status, then runs the exit action; without one, std::exit.
  void ExitProcess(int status) override;

  // The answer every later box gives; std::nullopt for the box's first button.
  void SetReply(std::optional<MessageAnswer> reply) { reply_ = reply; }
  void SetExitAction(std::function<void(int)> action) { exitAction_ = std::move(action); }

  const std::vector<MessageRequest>& Messages() const { return messages_; }
  // Every SetWaitCursor call in order, and the state they left.
  const std::vector<bool>& CursorCalls() const { return cursorCalls_; }
  bool WaitCursorShown() const { return !cursorCalls_.empty() && cursorCalls_.back(); }
  int PendingMessageCalls() const { return pendingMessageCalls_; }
  const std::vector<int>& ExitStatuses() const { return exitStatuses_; }

 private:
  std::string title_;
  std::ostream* echo_;
  std::optional<MessageAnswer> reply_;
  std::function<void(int)> exitAction_;
  std::vector<MessageRequest> messages_;
  std::vector<bool> cursorCalls_;
  int pendingMessageCalls_ = 0;
  std::vector<int> exitStatuses_;
};

}  // namespace platform
