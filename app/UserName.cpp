/*
 * Asks the password database for the effective user's name, with a fixed word as the fallback.
 */
#include "app/UserName.h"

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace dz {

QString GetWindowsUserName() {
  long bufferSize = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when the system names no size limit.
  if (bufferSize <= 0) bufferSize = 16384;
  std::vector<char> buffer(static_cast<std::size_t>(bufferSize));
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_name != nullptr && found->pw_name[0] != '\0') {
    return QString::fromLocal8Bit(found->pw_name);
  }
  return QStringLiteral("Unknown");
}

}  // namespace dz
