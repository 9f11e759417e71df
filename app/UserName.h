#pragma once

#include <QString>

namespace dz {

// The login name of the user running the program; "Unknown" when the system
// has none for this user.
QString GetWindowsUserName();

}  // namespace dz
