// TPdfCanvas: link annotations and the actions of links.

#include <array>
#include <string>

#include "docengine/core/text/AnsiText.h"
#include "docengine/core/document/Quib.h"
#include "docengine/core/document/LinkTargets.h"
#include "docengine/core/text/ParamLines.h"
#include "docengine/core/text/TextCase.h"
#include "docengine/core/text/TextUtils.h"
#include "docengine/core/services/PdfFileNames.h"
#include "docengine/pdf/PdfCanvas.h"
#include "docengine/pdf/PdfTextStrings.h"

namespace quib {
namespace {

// The annotation flag that prints an annotation with the page.
constexpr int AnnotationPrintFlag = 4;

bool HasPdfExtension(std::u16string_view aFileName) {
  constexpr std::u16string_view Extension = u".pdf";
  return aFileName.size() >= Extension.size() &&
         SameText(aFileName.substr(aFileName.size() - Extension.size()), Extension);
}

}  // namespace

void TPdfCanvas::DoSetLink(std::int32_t aX1, std::int32_t aY1, std::int32_t aX2, std::int32_t aY2,
                           std::u16string_view aLink) {
  // A style prefix belongs to the text a link is written with, not to
  // its target.
  const std::u16string link = SplitStylePrefix(aLink).Rest;
  // An action needs a target: an empty link makes no annotation.
  if (link.empty()) return;
  const std::int32_t objNo = BeginObject();
  EmitLine("/Type/Annot");
  EmitLine("/Subtype/Link");
  const std::array<std::int32_t, 4> corners = {aX1, aY1, aX2, aY2};
  EmitLine("/Rect[" + PdfPointList(corners) + "]");
  EmitLine("/Border [0 0 0]");
  // PDF/A wants every annotation printed as it is shown.
  if (Quib().PDF_A()) EmitLine("/F " + std::to_string(AnnotationPrintFlag));
  EmitLine("/H/I");
  EmitLine("/A <<");
  WriteLinkAction(link, objNo);
  EmitLine(">>");
  EndDictObject();
  FCurrentPageAnnotObjNos.push_back(objNo);
}

void TPdfCanvas::WriteLinkAction(std::u16string_view aLink, std::int32_t aObjNo) {
  if (aLink.empty()) return;
  // Every string of the action is the object's, encrypted with its key
  // when the file is.
  if (const std::u16string_view action = PageActionOf(aLink); !action.empty()) {
    EmitLine("/S/Named");
    EmitLine("/N/" + UnicodeToUtf8(action));
    return;
  }
  if (IsInternetAddress(aLink)) {
    EmitLine("/S/URI");
    EmitLine("/URI" + PdfUriString(aLink, aObjNo));
    return;
  }
  const auto [file, parameter] = SplitAt(aLink, u'|');
  if (!file.empty() && IsExistingFile(file)) {
    if (HasPdfExtension(file)) {
      EmitLine("/S/GoToR");
      EmitLine("/F" + PdfFileSpecification(StandardFileSpec(file), aObjNo));
      // A destination of the other file: its name in the form this file's
      // own destination names take.
      if (!parameter.empty()) EmitLine("/D" + PdfNameString(parameter, aObjNo));
      EmitLine("/NewWindow true");
    } else {
      EmitLine("/S/Launch");
      if (!parameter.empty()) {
        // What the system runs: the file and its parameters in the bytes
        // the system takes them in.
        EmitLine("/Win<<");
        EmitLine("/F " + PdfLiteralString(PdfFileNameBytes(file), aObjNo));
        EmitLine("/P " + PdfLiteralString(PdfFileNameBytes(parameter), aObjNo));
        EmitLine(">>");
      } else {
        EmitLine("/F" + PdfFileSpecification(StandardFileSpec(file), aObjNo));
      }
    }
    return;
  }
  // A destination in the document, made a named destination when the
  // document ends. Locations are named without regard to letter case, and
  // a PDF name tree has regard to it: both use the upper-case form.
  EmitLine("/S/GoTo");
  EmitLine("/D" + PdfNameString(UpperCase(aLink), aObjNo));
  ReqLocations().insert(std::u16string(aLink));
}

}  // namespace quib
