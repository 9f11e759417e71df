// Loading the viewer's bitmaps from the library's Qt resources, where each
// is a PNG file named after the bitmap in capitals.

#include "docengine/viewer/ViewerBitmaps.h"

#include <string>

#include <QString>

#include "docengine/core/errors/QuibError.h"

// The resources of a static library are registered by a call from outside
// any namespace.
static void RegisterViewerBitmaps() { Q_INIT_RESOURCE(ViewerBitmaps); }

namespace quib {
namespace {

// The name the warning gives to the viewer's resource file.
constexpr std::string_view ResourceFileName = "Tovrel.res";

}  // namespace

QImage LoadViewerBitmap(std::string_view aName) {
  static const bool registered = [] {
    RegisterViewerBitmaps();
    return true;
  }();
  (void)registered;
  const QString path = QStringLiteral(":/viewer/") + QString::fromUtf8(aName.data(), static_cast<qsizetype>(aName.size())).toUpper() +
                       QStringLiteral(".png");
  QImage image(path);
  if (image.isNull()) {
    ShowWarning(TQuibMessage::FileNotFound, ResourceFileName);
    return {};
  }
  return image;
}

}  // namespace quib
