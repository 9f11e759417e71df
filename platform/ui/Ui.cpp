/*
 * Keeps the current user interface in one atomic pointer, where null selects a fallback built on
 * first use.
 */
#include "platform/ui/Ui.h"

#include <atomic>
#include <cerrno>
#include <iostream>

#include "platform/ui/HeadlessUi.h"

namespace platform {
namespace {

std::atomic<Ui*> installedUi{nullptr};

Ui& StandardErrorUi() {
  // Named after the running program, as a desktop message box would be.
  static HeadlessUi ui(program_invocation_short_name, &std::cerr);
  return ui;
}

}  // namespace

MessageAnswer DefaultAnswer(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::Ok:
    case MessageButtons::OkCancel:
      return MessageAnswer::Ok;
    case MessageButtons::YesNo:
    case MessageButtons::YesNoCancel:
      return MessageAnswer::Yes;
  }
  // Reached only by a value outside the enumeration.
  return MessageAnswer::Ok;
}

Ui& CurrentUi() {
  Ui* ui = installedUi.load();
  return ui != nullptr ? *ui : StandardErrorUi();
}

// Swaps and returns the old pointer in one step, so two threads installing at once cannot both get
// the same predecessor.
Ui* InstallUi(Ui* ui) { return installedUi.exchange(ui); }

}  // namespace platform
