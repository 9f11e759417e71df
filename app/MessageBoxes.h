#pragma once
// The program's message boxes: shown through the platform's ui layer (the
// desktop one in the program, a recording one in tests), captioned with the
// application title the program set at start.

#include <QString>

#include "platform/ui/Ui.h"

namespace dz {

// Shows one box and answers the button chosen.
platform::MessageAnswer ShowMessageBox(platform::MessageKind kind, const QString& text,
                                       platform::MessageButtons buttons = platform::MessageButtons::Ok);

}  // namespace dz
