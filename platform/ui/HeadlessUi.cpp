/*
 * Keeps messages, cursor changes and exit requests in lists, in call order. Messages and exit
 * statuses are stored before anything else happens, so the entry exists even if the echo or the
 * exit action throws.
 */
#include "platform/ui/HeadlessUi.h"

#include <cstdlib>
#include <ostream>

namespace platform {
namespace {

// A terminal wants plain line feeds where a message box takes CR LF.
std::string WithLineFeeds(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Drops a CR only when LF follows; a lone CR stays.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i];
  }
  return out;
}

}  // namespace

HeadlessUi::HeadlessUi(std::string title, std::ostream* echo)
    : title_(std::move(title)), echo_(echo) {}

MessageAnswer HeadlessUi::ShowMessage(const MessageRequest& request) {
  messages_.push_back(request);
  if (echo_ != nullptr) {
    *echo_ << WithLineFeeds(request.Caption) << ": " << WithLineFeeds(request.Text) << std::endl;
  }
  // A set reply is returned whatever buttons the box has, and stays set for later boxes.
  return reply_.value_or(DefaultAnswer(request.Buttons));
}

void HeadlessUi::SetWaitCursor(bool waiting) { cursorCalls_.push_back(waiting); }

void HeadlessUi::SetApplicationTitle(std::string_view title) { title_ = title; }

void HeadlessUi::ExitProcess(int status) {
  exitStatuses_.push_back(status);
  if (exitAction_) {
    exitAction_(status);
    // With an exit action set, control returns to the caller once the action does.
    return;
  }
  std::exit(status);
}

}  // namespace platform
