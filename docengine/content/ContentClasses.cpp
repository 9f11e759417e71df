// The registrations of the content library's classes and drivers. Made in
// one function-local object rather than by static objects of each class's
// file: a static library drops files nothing refers to, and with them
// their registrations.

#include "docengine/content/ContentClasses.h"

#include "docengine/content/Image.h"
#include "docengine/content/ImageDrivers.h"
#include "docengine/core/objects/VisualObjectClass.h"
#include "docengine/core/objects/VisualObjectDriver.h"

namespace quib {
namespace {

// One row per class (under its identifier) and per driver (under its
// number); the classes add their rows here.
struct TContentRegistrations {
  TVisualObjectClassRegistration image{TQuibImage::ClassInfo};
  TDriverClassRegistration imageBitmap{ImageDriverBitmapIndex, TQuibImageDriver_Bitmap::ClassInfo};
  TDriverClassRegistration imageIcon{ImageDriverIconIndex, TQuibImageDriver_Icon::ClassInfo};
  TDriverClassRegistration imageJpeg{ImageDriverJpegIndex, TQuibImageDriver_Jpeg::ClassInfo};
  TDriverClassRegistration imageExternal{ImageDriverExternalIndex, TQuibImageDriver_External::ClassInfo};
  TDriverClassRegistration imageVideo{ImageDriverVideoIndex, TQuibImageDriver_Video::ClassInfo};
};

}  // namespace

void RegisterContentClasses() {
  static const TContentRegistrations registrations;
  (void)registrations;
}

}  // namespace quib
