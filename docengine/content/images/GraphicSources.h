#pragma once
// Graphics that come from the platform rather than as graphic objects:
// from a metafile handle (an integer value) and from the clipboard, for
// the image and vector-image drivers and their look-ups.

#include <optional>
#include <string>

#include "docengine/core/values/QuibVariant.h"
#include "platform/ui/Clipboard.h"

namespace quib {

class TGraphic;
class TQuibSourceObject;

// Whether the value is an integer that a metafile accepts as its handle:
// a live metafile handle of the platform.
bool IsValidMetafileHandle(const TQuibVariant& aValue);

// The metafile of a handle value into aGraphic: "070" naming the value for
// a value that is no integer, "070" naming aDescription for no live
// metafile handle or bytes the graphic does not take.
void LoadMetafileHandle(const TQuibVariant& aValue, TGraphic& aGraphic, const std::string& aDescription);

// The clipboard the object stands for; nullptr for an object that is not
// the clipboard.
const platform::Clipboard* ClipboardOf(const TQuibSourceObject& aObject);

// What the clipboard holds of the graphic's kind (a bitmap, a metafile)
// into aGraphic; false, the graphic unchanged, when it holds none or
// bytes the graphic does not take.
bool LoadFromClipboard(const platform::Clipboard& aClipboard, TGraphic& aGraphic);

}  // namespace quib
