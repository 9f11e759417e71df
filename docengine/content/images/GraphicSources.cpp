// Graphics from metafile handles and from the clipboard.

#include "docengine/content/images/GraphicSources.h"

#include <vector>

#include "docengine/content/images/ImageDrivers.h"
#include "docengine/content/images/MetafileGraphic.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/objects/QuibGraphics.h"
#include "docengine/core/objects/TextSourceObjects.h"
#include "docengine/core/text/AnsiText.h"
#include "docengine/core/values/VariantConversions.h"
#include "platform/graphics/GraphicHandles.h"

namespace quib {
namespace {

// Turns platform metafile handles and clipboard contents into bytes that a graphic object then
// parses through LoadFromBytes. Both handle functions below get their bytes here: nullopt means
// that the value is no handle or that the platform finds no metafile for it. The clipboard path
// lets the type of the receiving graphic choose which format is fetched.
std::optional<std::vector<std::uint8_t>> MetafileBytesOf(const TQuibVariant& aValue) {
  const std::optional<std::int32_t> handle = GraphicHandleOf(aValue);
  if (!handle) return std::nullopt;
  return platform::GraphicOfHandle(*handle, platform::TGraphicHandleKind::Metafile);
}

}  // namespace

bool IsValidMetafileHandle(const TQuibVariant& aValue) {
  // Finding bytes is not enough: a trial load into a temporary metafile decides, so a handle whose
  // contents do not parse is refused.
  const std::optional<std::vector<std::uint8_t>> bytes = MetafileBytesOf(aValue);
  TMetafile metafile;
  return bytes.has_value() && metafile.LoadFromBytes(*bytes);
}

void LoadMetafileHandle(const TQuibVariant& aValue, TGraphic& aGraphic, const std::string& aDescription) {
  // Tested apart from the bytes because the two failures name different things: the value itself
  // here, the caller's description below.
  if (!GraphicHandleOf(aValue)) RaiseQuibError(TQuibMessage::InvalidSource, UnicodeToUtf8(VariantToStr(aValue)));
  const std::optional<std::vector<std::uint8_t>> bytes = MetafileBytesOf(aValue);
  if (!bytes || !aGraphic.LoadFromBytes(*bytes)) RaiseQuibError(TQuibMessage::InvalidSource, aDescription);
}

const platform::Clipboard* ClipboardOf(const TQuibSourceObject& aObject) {
  const auto* source = dynamic_cast<const TQuibClipboardSource*>(&aObject);
  return source != nullptr ? &source->Clipboard() : nullptr;
}

bool LoadFromClipboard(const platform::Clipboard& aClipboard, TGraphic& aGraphic) {
  switch (aGraphic.GraphicType()) {
    case TQuibGraphicType::grBitmap: {
      const std::optional<platform::TBitmap> bitmap = aClipboard.Bitmap();
      // An empty bitmap counts as none, so the graphic is not asked to load it.
      return bitmap.has_value() && !bitmap->Empty() && aGraphic.LoadFromBytes(bitmap->ToBmp());
    }
    case TQuibGraphicType::grMetafile: {
      const std::optional<std::vector<std::uint8_t>> bytes = aClipboard.Metafile();
      return bytes.has_value() && aGraphic.LoadFromBytes(*bytes);
    }
    default:
      // Icons and JPEG pictures are not taken from the clipboard.
      return false;
  }
}

}  // namespace quib
