#pragma once
// The user-interface services the engine and the calculator rely on: a
// message box, the wait cursor, the application title, pending-message
// processing and the end of the process. The program installs its Qt
// implementation at start; tests and command-line tools use the headless one.

#include <string>
#include <string_view>

namespace platform {

// The icon a message box shows.
enum class MessageKind { Plain, Information, Warning, Error, Question };

enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };

enum class MessageAnswer { Ok, Cancel, Yes, No };

// One message box; texts are UTF-8, a CR LF in the text is a line break.
struct MessageRequest {
  MessageKind Kind = MessageKind::Plain;
  std::string Caption;
  std::string Text;
  MessageButtons Buttons = MessageButtons::Ok;

  friend bool operator==(const MessageRequest&, const MessageRequest&) = default;
};

// The answer a box gives when nobody chooses: its first button.
MessageAnswer DefaultAnswer(MessageButtons buttons);

class Ui {
 public:
  virtual ~Ui() = default;

  // Shows the box and returns the button chosen.
  virtual MessageAnswer ShowMessage(const MessageRequest& request) = 0;
  // The hourglass over the whole application, or the default arrow.
  virtual void SetWaitCursor(bool waiting) = 0;
  virtual std::string ApplicationTitle() const = 0;
  virtual void SetApplicationTitle(std::string_view title) = 0;
  // Lets queued input and paint events run during a long piece of work.
  virtual void ProcessPendingMessages() = 0;
  // Ends the process with the given status, running the usual clean-up of an
  // orderly exit. Replaceable so that tests can observe it without dying.
  virtual void ExitProcess(int status) = 0;
};

// The process-wide implementation. Until one is installed this is a headless
// one that writes every message to standard error.
Ui& CurrentUi();

// Makes `ui` current (not owned; it must outlive its installation) and returns
// the one it replaces; nullptr goes back to the standard-error default.
Ui* InstallUi(Ui* ui);

// Installs an implementation for the lifetime of the guard, then restores the
// one that was current before.
class ScopedUi {
 public:
  explicit ScopedUi(Ui& ui) : previous_(InstallUi(&ui)) {}
  ~ScopedUi() { InstallUi(previous_); }
  ScopedUi(const ScopedUi&) = delete;
  ScopedUi& operator=(const ScopedUi&) = delete;

 private:
  Ui* previous_;
};

// Shows the wait cursor of the current implementation for its lifetime, then
// the default arrow again, also when the work it covers throws. Not nested:
// the first guard to end brings the arrow back.
class ScopedWaitCursor {
 public:
  ScopedWaitCursor() { CurrentUi().SetWaitCursor(true); }
  ~ScopedWaitCursor() { CurrentUi().SetWaitCursor(false); }
  ScopedWaitCursor(const ScopedWaitCursor&) = delete;
  ScopedWaitCursor& operator=(const ScopedWaitCursor&) = delete;
};

}  // namespace platform
