// The vector-image drivers: loading metafiles and document pages, the
// shared resource they are kept in, and the replay onto the PDF canvas.

#include "docengine/content/vectors/VectorImageDrivers.h"

#include <filesystem>
#include <system_error>

#include "docengine/content/vectors/DocumentPageMetafile.h"
#include "docengine/content/images/GraphicSources.h"
#include "docengine/content/images/MetafileGraphic.h"
#include "docengine/content/vectors/MetafileReplay.h"
#include "docengine/content/vectors/VectorImage.h"
#include "docengine/content/vectors/VectorImageResource.h"
#include "docengine/core/document/Quib.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/services/OfficeApplications.h"
#include "docengine/core/text/AnsiText.h"
#include "docengine/core/text/TextCase.h"
#include "docengine/core/values/VariantConversions.h"
#include "docengine/pdf/PdfCanvas.h"

namespace quib {
namespace {

// Builds the descriptor of one driver class. The lambda captures nothing and takes its type from
// TDriver, so each instantiation has its own factory.
template <class TDriver>
const TQuibVisualObjectDriverClass DriverClass(std::string_view aName) {
  return {aName, [](TQuibVisualObject& object) -> std::unique_ptr<TQuibVisualObjectDriver> {
            return std::make_unique<TDriver>(object);
          }};
}

}  // namespace

const TQuibVisualObjectDriverClass TQuibVectorImageDriver_Metafile::ClassInfo =
    DriverClass<TQuibVectorImageDriver_Metafile>("TQuibVectorImageDriver_Metafile");
const TQuibVisualObjectDriverClass TQuibVectorImageDriver_Doc::ClassInfo =
    DriverClass<TQuibVectorImageDriver_Doc>("TQuibVectorImageDriver_Doc");

TQuibVectorImage& TQuibVectorImageDriver::Image() const { return ObjectOfClass<TQuibVectorImage>(); }

TQuibVectorImageResource* TQuibVectorImageDriver::Resource() const { return Image().VectorResource(); }

// ---- Metafiles ------------------------------------------------------------------------

std::unique_ptr<TGraphic> TQuibVectorImageDriver_Metafile::NewGraphic() const { return std::make_unique<TMetafile>(); }

void TQuibVectorImageDriver_Metafile::LoadFromValue(const TQuibVariant& aValue, TGraphic& aGraphic) {
  LoadMetafileHandle(aValue, aGraphic, Description());
}

// The kind is ignored because ResourceKind gives grMetafile for this driver. Graphic and bytes are
// moved, so the resource owns both afterwards.
std::unique_ptr<TQuibCustomImageResource> TQuibVectorImageDriver_Metafile::MakeResource(
    TQuibGraphicType /*aKind*/, std::unique_ptr<TGraphic> aGraphic, TQuibMemoryStream aDataStream) {
  return std::make_unique<TQuibVectorImageResource>(Image(), std::move(aGraphic), std::move(aDataStream));
}

// Only the resource's class is tested, not its bytes; Resource() and Metafile() depend on that
// class for their casts.
bool TQuibVectorImageDriver_Metafile::ResourceFits(const TQuibCustomImageResource& aResource) const {
  return dynamic_cast<const TQuibVectorImageResource*>(&aResource) != nullptr;
}

// Activate has to come before Graphic(), since the resource may have dropped its graphic and kept
// only the bytes.
const TMetafile* TQuibVectorImageDriver_Metafile::Metafile() {
  TQuibVectorImageResource* resource = Resource();
  if (resource == nullptr) return nullptr;
  resource->Activate();
  return dynamic_cast<const TMetafile*>(resource->Graphic());
}

// Each draw gets a replay of its own, so no context state passes from one draw to the next. Only
// FWarnings is handed on by reference and gathers the notes of all draws.
void TQuibVectorImageDriver_Metafile::DrawImage(TPdfCanvas& aCanvas) {
  const TMetafile* metafile = Metafile();
  if (metafile == nullptr || metafile->Empty()) return;
  TMetafileReplay replay(aCanvas, FWarnings);
  replay.Play(*metafile, Image().ClientRect());
}

// ---- Document pages ---------------------------------------------------------------------

void TQuibVectorImageDriver_Doc::LoadFromFile(std::u16string_view aFileName, const TQuibVariant& aSelection,
                                              TGraphic& aGraphic) {
  std::int32_t page = 1;
  // An unassigned selection keeps page 1, a selection of 3 gives page 3, and one that is no whole
  // number is an error naming the selection.
  if (VariantAssigned(aSelection) && !TryVariantToInt(aSelection, page)) {
    RaiseQuibError(TQuibMessage::InvalidSelection, UnicodeToUtf8(VariantToStr(aSelection)));
  }
  const std::string name = UnicodeToUtf8(aFileName);
  std::error_code error;
  // The overload with an error code does not throw, so a missing file, a directory and a failed
  // query all end in the same error. Testing this first avoids starting the office suite for a
  // wrong name.
  if (!std::filesystem::is_regular_file(name, error)) RaiseQuibError(TQuibMessage::CannotOpenFile, name);
  // The suite is started before the page number is tested, so a failure to start it is reported
  // ahead of a page below 1.
  TWordProcessor& word = Quib().StartWord();
  // Pages are counted from 1: no page comes before the first.
  if (page < 1) RaiseQuibError(TQuibMessage::InvalidSource, name);
  // The name is made absolute so that its meaning does not depend on the current directory of the
  // program that opens it.
  const TDocumentPageMetafile made =
      DocumentPageAsMetafile(word, std::filesystem::absolute(name, error), page, Quib().TempDir());
  if (!made.Failure.empty()) RaiseQuibError(TQuibMessage::InvalidSource, name, made.Failure);
  // The page may have been made without a failure text and still not be readable as a metafile,
  // hence this second test. Once loaded, the inherited metafile code handles the page like any
  // other metafile.
  if (!aGraphic.LoadFromBytes(made.Bytes)) {
    RaiseQuibError(TQuibMessage::InvalidSource, name, "the office suite's page is no metafile");
  }
}

}  // namespace quib
