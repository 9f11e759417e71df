/*
 * Implements the helpers the companion libraries use at their C interface: texts go into buffers
 * of the caller's, and binary results into blocks the caller frees. Failures are told by a false
 * result, with the output left empty where there is one to empty. Calls share no state here;
 * tracing opens and closes its file each time.
 */
#include "companions/CompanionSupport.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace quib::companions {

bool WriteText(char* buffer, std::size_t bufferSize, std::string_view text) {
  if (buffer == nullptr || bufferSize == 0) return false;
  // The terminating zero needs a byte too: a buffer of 8 holds at most 7 characters.
  if (text.size() >= bufferSize) {
    buffer[0] = '\0';
    return false;
  }
  std::memcpy(buffer, text.data(), text.size());
  buffer[text.size()] = '\0';
  return true;
}

bool AnswerLibInit(std::string_view libraryName, std::string_view details, const char* libraryFolder,
                   char* version, std::size_t versionSize, char* information, std::size_t informationSize,
                   std::uint8_t* flags) {
  if (libraryFolder == nullptr) return false;
#ifdef QUIB_TEST_REFUSE_INIT
  // A test build that declines to work, as a broken installation would.
  return false;
#endif
  if (!WriteText(version, versionSize, QUIB_REPORTED_VERSION)) return false;
  std::string description = std::string(libraryName) + " " + QUIB_REPORTED_VERSION;
  if (!details.empty()) description += " (" + std::string(details) + ")";
  // The description is informative only: cut it to the buffer rather than fail.
  if (information != nullptr && informationSize > 0) {
    // Leaves room for the terminating zero, so WriteText cannot refuse the text; the test for a
    // size above 0 keeps the subtraction from wrapping.
    const std::size_t length = std::min(description.size(), informationSize - 1);
    WriteText(information, informationSize, std::string_view(description).substr(0, length));
  }
  // No flags are defined yet.
  if (flags != nullptr) *flags = 0;
  return true;
}

std::string JoinFolder(std::string_view folder, std::string_view fileName) {
  std::string path(folder);
  // An empty folder also gets the separator, so the result is then "/<fileName>".
  if (path.empty() || path.back() != '/') path += '/';
  path += fileName;
  return path;
}

void TraceEntry(const char* entry) {
  const char* file = std::getenv("QUIB_COMPANION_TRACE_FILE");
  if (file == nullptr || *file == '\0') return;
  const int fd = ::open(file, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return;
  const std::string line = std::string(entry) + "\n";
  // One write per line keeps lines whole in the appended file.
  [[maybe_unused]] const ssize_t written = ::write(fd, line.data(), line.size());
  ::close(fd);
}

bool HandOut(std::span<const std::uint8_t> bytes, QuibOutBytes* out) {
  // Emptied first, so every failure below leaves a null pointer and size 0 instead of old
  // contents.
  HandOutNothing(out);
  if (out == nullptr || bytes.empty()) return false;
  auto* data = static_cast<std::uint8_t*>(std::malloc(bytes.size()));
  if (data == nullptr) return false;
  std::memcpy(data, bytes.data(), bytes.size());
  *out = QuibOutBytes{data, bytes.size()};
  return true;
}

}  // namespace quib::companions
