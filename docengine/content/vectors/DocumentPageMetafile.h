#pragma once
// One page of a word-processor document as the bytes of an enhanced
// metafile, made by the office suite the component started: the suite is
// run once more, headless, in a profile folder of its own beside the
// running one's, to convert the page into a metafile file in a folder of
// its own, which is read and removed.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace quib {

class TWordProcessor;

// The page's metafile bytes; none when the suite gave no file. A ".dot"
// template gives a new document made from it, as the suite opens those.
std::optional<std::vector<std::uint8_t>> DocumentPageAsMetafile(const TWordProcessor& aWordProcessor,
                                                                const std::filesystem::path& aDocument,
                                                                std::int32_t aPage,
                                                                const std::filesystem::path& aWorkFolder);

}  // namespace quib
