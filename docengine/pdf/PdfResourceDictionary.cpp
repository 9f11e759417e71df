// TPdfCanvas: the shared resources dictionary, which every page inherits
// from the page tree.

#include <string>
#include <vector>

#include "docengine/core/text/AnsiText.h"
#include "docengine/core/fonts/FontManager.h"
#include "docengine/core/document/Quib.h"
#include "docengine/core/resources/QuibResourceList.h"
#include "docengine/pdf/PdfCanvas.h"
#include "docengine/pdf/PdfXObject.h"

namespace quib {

// Fills the number reserved in FResourceObjNo. The entries are references, so the fonts, graphic
// states and XObjects must have their object numbers by now; a font or XObject whose number is
// still 0 is left out.
void TPdfCanvas::WriteResourceDictionary() {
  BeginReservedObject(FResourceObjNo);
  EmitLine("/ProcSet[/PDF/Text/ImageC]");
  if (FSrgbColorSpaceObjNo != 0) EmitLine("/ColorSpace <</sRGB " + ObjRef(FSrgbColorSpaceObjNo) + ">>");
  WriteFontResources();
  if (!FGraphicStateDics.Empty()) {
    EmitLine("/ExtGState <<");
    for (const TPdfClosingObjects::TEntry& entry : FGraphicStateDics.Entries()) {
      std::string line(1, '/');
      line += entry.Key;
      line += ' ';
      line += ObjRef(entry.Object->ObjNo());
      EmitLine(line);
    }
    EmitLine(">>");
  }
  WriteXObjectResources();
  EndDictObject();
}

void TPdfCanvas::WriteFontResources() {
  // A manager that wrote no font (it only measured, or no character of it
  // was drawn) has nothing a page could name, so it is left out.
  const TFontManagerList& managers = FontManagers();
  // Set once "/Font<<" is out: the dictionary opens at its first entry and closes only if it was
  // opened, so a document without fonts gets no font entry at all.
  bool listed = false;
  for (int i = 0; i < managers.Count(); ++i) {
    const TFontManager& manager = *managers.Items(i);
    if (manager.PdfObjNo() == 0) continue;
    if (!listed) EmitLine("/Font<<");
    listed = true;
    EmitLine(manager.PdfFontName() + " " + ObjRef(manager.PdfObjNo()));
  }
  // This font does not come from the managers, so it may be the first entry and have to open the
  // dictionary itself.
  if (FFormSymbolFontObjNo != 0) {
    if (!listed) EmitLine("/Font<<");
    listed = true;
    EmitLine("/ZaDb " + ObjRef(FFormSymbolFontObjNo));
  }
  if (listed) EmitLine(">>");
}

// Goes through the resources twice, so that all images come before all layers, each group in
// resource order.
void TPdfCanvas::WriteXObjectResources() {
  const TQuibResources& resources = Quib().Resources();
  std::vector<std::string> lines;
  for (const TPdfXObjectGroup group : {TPdfXObjectGroup::Image, TPdfXObjectGroup::Layer}) {
    for (std::size_t i = 0; i < resources.Count(); ++i) {
      const TQuibResource& resource = resources[i];
      const auto* xobject = dynamic_cast<const TPdfXObjectResource*>(&resource);
      // The null test must stay first, since the cast gives null for every resource that is not an
      // XObject.
      if (xobject == nullptr || !resource.InUse() || xobject->XObjectGroup() != group) continue;
      // The opening line is added before the number is checked, so resources in use that all lack
      // a number still give an empty dictionary.
      if (lines.empty()) lines.emplace_back("/XObject <<");
      if (resource.PdfObjNo() == 0) continue;
      std::string name(1, '/');
      name += UnicodeToUtf8(resource.ResID());
      lines.push_back(name + ' ' + ObjRef(resource.PdfObjNo()));
      // The mask is listed under its owner's name with "Mask" added: /A and /AMask.
      if (xobject->SoftMaskObjNo() != 0) lines.push_back(name + "Mask " + ObjRef(xobject->SoftMaskObjNo()));
    }
  }
  if (lines.empty()) return;
  lines.emplace_back(" >>");
  for (const std::string& line : lines) EmitLine(line);
}

}  // namespace quib
