#pragma once
// One page of a word-processor document as the bytes of an enhanced
// metafile, made by the office suite the component started: the suite is
// run once more, headless, in a profile folder of its own beside the
// running one's, first to print the page as a PDF file and then to draw
// that page as a metafile file, in folders of its own that are read and
// removed. A suite that does not finish in time is ended.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace quib {

class TWordProcessor;

// How long the suite may take for one page, both runs together; a first
// run sets up its profile, which takes a while on a loaded machine.
inline constexpr std::chrono::seconds DocumentPageTimeLimit{180};

// The page's metafile bytes, or why there are none.
struct TDocumentPageMetafile {
  std::vector<std::uint8_t> Bytes;
  // Empty when the page was made.
  std::string Failure;
};

// A ".dot" template gives a new document made from it, as the suite opens
// those. A page the document does not have gives a failure.
TDocumentPageMetafile DocumentPageAsMetafile(const TWordProcessor& aWordProcessor,
                                             const std::filesystem::path& aDocument, std::int32_t aPage,
                                             const std::filesystem::path& aWorkFolder,
                                             std::chrono::milliseconds aTimeLimit = DocumentPageTimeLimit);

}  // namespace quib
