// TPdfCanvas: the outline and the document catalog.

#include <string>

#include "docengine/core/document/Quib.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/pdf/PdfBookmark.h"
#include "docengine/pdf/PdfCanvas.h"

namespace quib {
namespace {

// The output condition PDF/A readers reproduce the colours for.
constexpr std::string_view SrgbOutputCondition = "sRGB IEC61966-2.1";

}  // namespace

// Returns 0 when there are no bookmarks, which makes WriteCatalog leave out /Outlines. Numbering
// starts from ObjectCount(), the highest number so far, and is done before Write().
std::int32_t TPdfCanvas::WriteOutlines() {
  auto& root = static_cast<TPdfBookmark&>(RootBookmark());
  if (root.Children().empty()) return 0;
  std::int32_t objNo = ObjectCount();
  root.AssignObjNo(objNo);
  root.Write();
  return root.ObjNo();
}

// Runs after the optional objects have been written, as it needs their numbers; 0 stands for an
// object that does not exist, and its entry is omitted. The page tree is referred to by its
// reserved number and is written only afterwards. The result becomes /Root in the trailer.
std::int32_t TPdfCanvas::WriteCatalog(std::int32_t aOutlinesObjNo, std::int32_t aAcroFormObjNo,
                                      std::int32_t aNamesObjNo, std::int32_t aViewerPreferencesObjNo) {
  const std::int32_t objNo = BeginObject();
  EmitLine("/Type/Catalog");
  EmitLine("/Pages " + ObjRef(FPageTreeObjNo));
  if (aViewerPreferencesObjNo != 0) EmitLine("/ViewerPreferences " + ObjRef(aViewerPreferencesObjNo));
  if (aAcroFormObjNo != 0) EmitLine("/AcroForm " + ObjRef(aAcroFormObjNo));
  if (aOutlinesObjNo != 0) EmitLine("/Outlines " + ObjRef(aOutlinesObjNo));
  if (aNamesObjNo != 0) EmitLine("/Names " + ObjRef(aNamesObjNo));
  WriteCatalogViewerEntries();
  if (FMetadataObjNo != 0) EmitLine("/Metadata " + ObjRef(FMetadataObjNo));
  if (FSrgbProfileObjNo != 0) {
    // PDF/A readers take the document's colours as meant for this profile.
    const std::string condition = PdfLiteralString(SrgbOutputCondition, objNo);
    // One literal serves both entries; it is made with the catalog's number because the string
    // lies in that object.
    EmitLine("/OutputIntents[<</Type/OutputIntent/S/GTS_PDFA1/OutputConditionIdentifier" + condition + "/Info" +
             condition + "/DestOutputProfile " + ObjRef(FSrgbProfileObjNo) + ">>]");
  }
  if (FOCPropertiesObjNo != 0) EmitLine("/OCProperties " + ObjRef(FOCPropertiesObjNo));
  WriteCatalogTriggerEntries();
  EndDictObject();
  return objNo;
}

}  // namespace quib
