// TPdfCanvas: the interactive form dictionary, which lists the document's
// form fields and the resources their appearances are drawn with.

#include <string>

#include "docengine/core/document/Quib.h"

#include "docengine/pdf/PdfCanvas.h"
#include "docengine/pdf/PdfXObject.h"

namespace quib {

std::int32_t TPdfCanvas::WriteAcroForm() {
  if (FFieldObjNos.empty()) return 0;
  // Viewers that draw the fields themselves take the marks of check boxes
  // and radio buttons from this font of the resources. PDF/A allows no
  // font that is not embedded.
  if (!Quib().PDF_A()) {
    FFormSymbolFontObjNo = BeginObject();
    EmitLine("/Type/Font");
    EmitLine("/Subtype/Type1");
    EmitLine("/BaseFont/ZapfDingbats");
    EndDictObject();
  }
  const std::int32_t objNo = BeginObject();
  EmitLine("/Fields[");
  for (const std::int32_t field : FFieldObjNos) EmitLine(ObjRef(field));
  EmitLine("]");
  // A signed document's fields are drawn by their own appearances, with
  // the resources of the signature's, since a viewer may not draw them anew
  // once the file is signed.
  if (const TPdfSignatureAppearance* signature = SignatureAppearance();
      signature != nullptr && signature->ResourcesDicObjNo() != 0) {
    EmitLine("/DA" + PdfLiteralString(signature->PdfAppString(), objNo));
    EmitLine("/DR " + ObjRef(signature->ResourcesDicObjNo()));
    EndDictObject();
    return objNo;
  }
  // The viewer draws the fields' appearances itself, with the fonts of the
  // document's shared resources. A PDF/A file shows only what it holds, so
  // it asks no viewer for that: a viewer draws a field without appearance
  // as it would anyway, and check boxes and radio buttons bring theirs.
  if (!Quib().PDF_A()) EmitLine("/NeedAppearances true");
  EmitLine("/DR " + ObjRef(FResourceObjNo));
  EndDictObject();
  return objNo;
}

}  // namespace quib
