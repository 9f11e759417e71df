// The conversion of one page of a word-processor document into a metafile
// by the office suite.
//
// The suite's own graphic export of a text document draws the page into a
// bitmap, whatever the format asked for; its PDF export keeps text and
// drawings, and its drawing program reads a PDF page back as shapes and
// writes them as an enhanced metafile. So the page goes through a PDF file
// of that page alone.

#include "docengine/content/vectors/DocumentPageMetafile.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "docengine/core/services/OfficeApplications.h"
#include "platform/system/Shell.h"
#include "platform/text/PercentEncoding.h"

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

// Runs the suite on one file until aDeadline: empty when it ended in time,
// else why not. The suite's exit status says nothing (it answers 0 also
// when it wrote no file): the file it was to write tells.
std::string RunSuite(const TWordProcessor& aWordProcessor, const std::filesystem::path& aProfile,
                     const std::vector<std::string>& aConversion, std::chrono::steady_clock::time_point aDeadline,
                     std::chrono::milliseconds aTimeLimit) {
  std::vector<std::string> arguments = {
      aWordProcessor.Program(),
      "--headless",
      "--invisible",
      "--nologo",
      "--norestore",
      "--nolockcheck",
      "-env:UserInstallation=file://" + platform::PercentEncoded(aProfile.string(), "/"),
  };
  arguments.insert(arguments.end(), aConversion.begin(), aConversion.end());
  platform::ChildProgram suite;
  if (!suite.Start(arguments)) return "the office suite " + aWordProcessor.Program() + " could not be started";
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(aDeadline - std::chrono::steady_clock::now());
  if (!suite.WaitWithin(std::max(left, std::chrono::milliseconds(0))).has_value()) {
    // The whole process group goes: the suite hands its work to a child.
    suite.Stop();
    return "the office suite did not finish the page within " +
           std::to_string(std::chrono::duration_cast<std::chrono::seconds>(aTimeLimit).count()) + " s and was ended";
  }
  return {};
}

std::optional<std::vector<std::uint8_t>> ReadPageFile(const std::filesystem::path& aFile) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(aFile, error);
  if (error || size == 0 || size > MaxPageMetafileSize) return std::nullopt;
  std::ifstream file(aFile, std::ios::binary);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  if (!file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
    return std::nullopt;
  }
  return bytes;
}

}  // namespace

TDocumentPageMetafile DocumentPageAsMetafile(const TWordProcessor& aWordProcessor,
                                             const std::filesystem::path& aDocument, std::int32_t aPage,
                                             const std::filesystem::path& aWorkFolder,
                                             std::chrono::milliseconds aTimeLimit) {
  std::string pattern = (aWorkFolder / "QuibPage-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) return {{}, "no folder for the office suite's files in " + aWorkFolder.string()};
  const TScratchFolder scratch{pattern};
  const std::filesystem::path profile = scratch.Path / "profile";
  const std::filesystem::path pdfFolder = scratch.Path / "pdf";
  const std::filesystem::path emfFolder = scratch.Path / "emf";
  const auto deadline = std::chrono::steady_clock::now() + aTimeLimit;

  // The PDF export takes the page it prints as its page range.
  const std::string pdfFilter = "pdf:writer_pdf_Export:{\"PageRange\":{\"type\":\"string\",\"value\":\"" +
                                std::to_string(aPage) + "\"}}";
  std::string failure = RunSuite(aWordProcessor, profile,
                                 {"--convert-to", pdfFilter, "--outdir", pdfFolder.string(), aDocument.string()},
                                 deadline, aTimeLimit);
  if (!failure.empty()) return {{}, failure};
  const std::filesystem::path pdf = pdfFolder / aDocument.filename().replace_extension(".pdf");
  std::error_code error;
  if (!std::filesystem::is_regular_file(pdf, error)) {
    return {{}, "the office suite gave no page " + std::to_string(aPage) + " of the document"};
  }

  failure = RunSuite(aWordProcessor, profile,
                     {"--infilter=draw_pdf_import", "--convert-to", "emf:draw_emf_Export", "--outdir",
                      emfFolder.string(), pdf.string()},
                     deadline, aTimeLimit);
  if (!failure.empty()) return {{}, failure};
  std::optional<std::vector<std::uint8_t>> bytes = ReadPageFile(emfFolder / pdf.filename().replace_extension(".emf"));
  if (!bytes.has_value()) return {{}, "the office suite drew no metafile of page " + std::to_string(aPage)};
  return {std::move(*bytes), {}};
}

}  // namespace quib
