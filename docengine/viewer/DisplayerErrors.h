#pragma once
// The viewer's event handlers end every exception they meet in a message
// box with the error icon, as the desktop's default handler would: nothing
// crosses Qt's event loop.

#include <functional>

namespace quib {

// Runs a handler; any exception it raises is shown instead of let out.
void RunViewerAction(const std::function<void()>& aAction);

}  // namespace quib
