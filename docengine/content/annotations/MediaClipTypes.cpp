// The media groups' extension tables and MIME subtypes.

#include "docengine/content/annotations/MediaClipTypes.h"

#include <algorithm>
#include <array>
#include <span>

#include "docengine/core/text/TextCase.h"

namespace quib {
namespace {

// Extensions are compared exactly with the result of UpperCaseExtension, so an entry in small
// letters or without its dot would never match.
struct TMediaExtension {
  std::u16string_view Extension;  // in capitals, with its dot
  std::string_view Subtype;
};

struct TMediaTable {
  std::string_view Group;
  std::string_view DefaultSubtype;
  // A view of one of the arrays below, which last as long as the program.
  std::span<const TMediaExtension> Extensions;
};

constexpr std::array<TMediaExtension, 9> ImageExtensions{{
    {u".BMP", "bmp"},
    {u".GIF", "gif"},
    {u".IEF", "ief"},
    {u".JPEG", "jpeg"},
    {u".JPG", "jpeg"},
    {u".JPE", "jpeg"},
    {u".PNG", "png"},
    {u".TIF", "tif"},
    {u".TIFF", "tif"},
}};
constexpr std::array<TMediaExtension, 6> AudioExtensions{{
    {u".WAV", "wav"},
    {u".MP3", "mp3"},
    {u".MID", "mid"},
    {u".AIF", "aiff"},
    {u".AU", "basic"},
    {u".SND", "basic"},
}};
constexpr std::array<TMediaExtension, 9> VideoExtensions{{
    {u".AVI", "avi"},
    {u".MPEG", "mpeg"},
    {u".MPG", "mpeg"},
    {u".MPE", "mpeg"},
    {u".QT", "quicktime"},
    {u".MOV", "quicktime"},
    {u".WMV", "x-ms-wmv"},
    {u".MP4", "mp4"},
    {u".DIVX", "divx"},
}};

// In TMediaGroup order.
constexpr std::array<TMediaTable, 3> MediaTables{{
    {"image", "bmp", ImageExtensions},
    {"audio", "wav", AudioExtensions},
    {"video", "avi", VideoExtensions},
}};

// For Scan.Jpeg the extension becomes .JPEG and the jpeg entry is returned; null means that the
// group does not hold it. aGroup indexes MediaTables directly, so the tables have to keep the
// enumeration's order. The pointer leads into a constant table and is not to be freed.
const TMediaExtension* FindExtension(TMediaGroup aGroup, std::u16string_view aFileName) {
  const std::u16string extension = UpperCaseExtension(aFileName);
  const std::span<const TMediaExtension> entries = MediaTables[static_cast<std::size_t>(aGroup)].Extensions;
  const auto found = std::find_if(entries.begin(), entries.end(),
                                  [&extension](const TMediaExtension& entry) { return entry.Extension == extension; });
  return found == entries.end() ? nullptr : &*found;
}

}  // namespace

bool IsMediaFile(TMediaGroup aGroup, std::u16string_view aFileName) {
  return FindExtension(aGroup, aFileName) != nullptr;
}

// No extension stands in two tables at present, so the order of asking decides nothing yet; it
// would for an extension added to a second table.
std::optional<TMediaGroup> MediaGroupOf(std::u16string_view aFileName) {
  for (const TMediaGroup group : {TMediaGroup::mgVideo, TMediaGroup::mgAudio, TMediaGroup::mgImage}) {
    if (IsMediaFile(group, aFileName)) return group;
  }
  return std::nullopt;
}

// The audio group gives audio/aiff for a name ending in .aif; the video group falls back to
// video/avi for .xyz.
std::string MediaMimeType(TMediaGroup aGroup, std::u16string_view aFileName) {
  const TMediaTable& table = MediaTables[static_cast<std::size_t>(aGroup)];
  const TMediaExtension* entry = FindExtension(aGroup, aFileName);
  return std::string(table.Group) + "/" + std::string(entry != nullptr ? entry->Subtype : table.DefaultSubtype);
}

}  // namespace quib
