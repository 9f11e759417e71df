// The module's bitmaps turned into Qt images for the viewer.

#include "docengine/viewer/ViewerBitmaps.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "docengine/devices/ModuleBitmaps.h"
#include "docengine/viewer/BitmapImages.h"

namespace quib {

QImage LoadViewerBitmap(std::string_view aName) {
  std::string name(aName);
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return ImageOfBitmap(LoadModuleBitmap(name));
}

}  // namespace quib
