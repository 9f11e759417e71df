// The conversion of one page of a word-processor document into a metafile
// by the office suite.

#include "docengine/content/vectors/DocumentPageMetafile.h"

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "docengine/core/services/OfficeApplications.h"
#include "platform/text/PercentEncoding.h"
#include "platform/system/Shell.h"

namespace quib {
namespace {

// A page drawn as a metafile is far below this; a larger file is no page.
constexpr std::uintmax_t MaxPageMetafileSize = std::uintmax_t{1} << 28;

// Removes the folder and what it holds when it goes.
struct TScratchFolder {
  std::filesystem::path Path;
  ~TScratchFolder() {
    std::error_code ignored;
    if (!Path.empty()) std::filesystem::remove_all(Path, ignored);
  }
};

}  // namespace

std::optional<std::vector<std::uint8_t>> DocumentPageAsMetafile(const TWordProcessor& aWordProcessor,
                                                                const std::filesystem::path& aDocument,
                                                                std::int32_t aPage,
                                                                const std::filesystem::path& aWorkFolder) {
  std::string pattern = (aWorkFolder / "QuibPage-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) return std::nullopt;
  const TScratchFolder scratch{pattern};
  const std::filesystem::path output = scratch.Path / "out";
  const std::filesystem::path profile = scratch.Path / "profile";
  // The graphic export takes the page it draws as its page range.
  const std::string filter = "emf:writer_emf_Export:{\"PageRange\":{\"type\":\"string\",\"value\":\"" +
                             std::to_string(aPage) + "\"}}";
  const std::string arguments[] = {
      aWordProcessor.Program(),
      "--headless",
      "--invisible",
      "--nologo",
      "--norestore",
      "--nolockcheck",
      "-env:UserInstallation=file://" + platform::PercentEncoded(profile.string(), "/"),
      "--convert-to",
      filter,
      "--outdir",
      output.string(),
      aDocument.string(),
  };
  if (platform::RunProgram(arguments, {}) != 0) return std::nullopt;
  const std::filesystem::path made = output / aDocument.filename().replace_extension(".emf");
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(made, error);
  if (error || size == 0 || size > MaxPageMetafileSize) return std::nullopt;
  std::ifstream file(made, std::ios::binary);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  if (!file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
    return std::nullopt;
  }
  return bytes;
}

}  // namespace quib
