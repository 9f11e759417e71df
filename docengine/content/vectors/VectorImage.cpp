// TQuibVectorImage: its descriptor and typed factory, the choice of its
// driver by source, the copy of its metafile and its painting.

#include "docengine/content/vectors/VectorImage.h"

#include "docengine/content/images/GraphicSources.h"
#include "docengine/content/images/MetafileGraphic.h"
#include "docengine/content/vectors/VectorImageDrivers.h"
#include "docengine/content/vectors/VectorImageResource.h"
#include "docengine/core/document/QuibCanvas.h"
#include "docengine/core/text/TextCase.h"
#include "docengine/pdf/PdfCanvas.h"

namespace quib {
namespace {

using TStatus = TQuibVisualObjectStatus;

// The three finders are static members, so a driver class can be looked up through this record
// before an object exists.
TQuibVisualObjectClass VectorImageClassInfo() {
  TQuibVisualObjectClass info;
  info.Name = "TQuibVectorImage";
  info.ID = TQuibVisualObjectClassID::voQuibVectorImage;
  info.Create = MakeVisualObject<TQuibVectorImage>;
  info.FindValueDriver = TQuibVectorImage::FindValueDriver;
  info.FindFileDriver = TQuibVectorImage::FindFileDriver;
  info.FindObjectDriver = TQuibVectorImage::FindObjectDriver;
  return info;
}

}  // namespace

const TQuibVisualObjectClass TQuibVectorImage::ClassInfo = VectorImageClassInfo();

TQuibVectorImage& TQuibCanvas::CreateVectorImage(std::u16string_view aStyle) {
  return CreateTypedObject<TQuibVectorImage>(aStyle);
}

// The cast is unchecked; it relies on the base clone having the class of the object it was made
// from.
TQuibVectorImage& TQuibVectorImage::CreateClone(std::u16string_view aStyle) {
  return static_cast<TQuibVectorImage&>(TQuibVisualObject::CreateClone(aStyle));
}

// The cast also yields nullptr when there is no driver or it is of another class, so callers test
// the result before use.
TQuibVectorImageDriver* TQuibVectorImage::VectorDriver() const {
  return dynamic_cast<TQuibVectorImageDriver*>(Driver());
}

TQuibVectorImageResource* TQuibVectorImage::VectorResource() const {
  return dynamic_cast<TQuibVectorImageResource*>(Resource());
}

// The driver's metafile sits in a resource that other images may share, so the caller gets a
// separate object to change freely. The result is never null: without a driver or a metafile the
// new TMetafile is returned as constructed.
std::unique_ptr<TMetafile> TQuibVectorImage::GetMetafile() {
  if (Status() == TStatus::stAssigned) CheckAndLoad();
  auto copy = std::make_unique<TMetafile>();
  if (TQuibVectorImageDriver* driver = VectorDriver()) {
    if (const TMetafile* metafile = driver->Metafile()) copy->Assign(*metafile);
  }
  return copy;
}

// Only a PDF canvas together with a vector driver leads to a replay; if either cast fails, the
// base class paints the image.
void TQuibVectorImage::PaintImage() {
  auto* pdf = dynamic_cast<TPdfCanvas*>(&Canvas());
  TQuibVectorImageDriver* driver = VectorDriver();
  if (pdf == nullptr || driver == nullptr) {
    TQuibCustomImage::PaintImage();
    return;
  }
  // A PDF canvas that cannot output gets nothing at all, not even the base class's painting.
  if (!pdf->CanOutput()) return;
  driver->DrawImage(*pdf);
}

bool TQuibVectorImage::BeforePut() {
  if (Status() == TStatus::stAssigned) CheckAndLoad();
  return true;
}

// Only the name is examined, the file is not opened. "plan.Emf" is compared as ".EMF", which is
// why the literals are in upper case. On false aDriverClass is left as it was.
bool TQuibVectorImage::FindFileDriver(std::u16string_view aFileName, const TQuibVariant& /*aSelection*/,
                                      const TQuibVisualObjectDriverClass*& aDriverClass, bool /*Probing*/) {
  const std::u16string extension = UpperCaseExtension(aFileName);
  if (extension != u".EMF" && extension != u".WMF") return false;
  aDriverClass = &TQuibVectorImageDriver_Metafile::ClassInfo;
  return true;
}

// The object may be a metafile itself or a clipboard offering one; the clipboard is only asked for
// the format here, its content is not read.
bool TQuibVectorImage::FindObjectDriver(const TQuibSourceObject& aObject, const TQuibVariant& /*aSelection*/,
                                        const TQuibVisualObjectDriverClass*& aDriverClass, bool /*Probing*/) {
  const platform::Clipboard* clipboard = ClipboardOf(aObject);
  const bool metafileOnClipboard =
      clipboard != nullptr && clipboard->HasFormat(platform::TClipboardFormat::MetafilePicture);
  if (dynamic_cast<const TMetafile*>(&aObject) == nullptr && !metafileOnClipboard) return false;
  aDriverClass = &TQuibVectorImageDriver_Metafile::ClassInfo;
  return true;
}

// This only tests the handle; turning it into a graphic is left to the driver's LoadFromValue.
bool TQuibVectorImage::FindValueDriver(const TQuibVariant& aValue, const TQuibVariant& /*aSelection*/,
                                       const TQuibVisualObjectDriverClass*& aDriverClass, bool /*Probing*/) {
  if (!IsValidMetafileHandle(aValue)) return false;
  aDriverClass = &TQuibVectorImageDriver_Metafile::ClassInfo;
  return true;
}

}  // namespace quib
