// TPdfCanvas: the names dictionary, whose destination tree lets links and
// viewers go to the document's named locations ("Intro", "PAGE 3").

#include <algorithm>
#include <string>
#include <vector>

#include "docengine/core/document/Quib.h"
#include "docengine/core/resources/QuibLocation.h"
#include "docengine/core/text/AnsiText.h"
#include "docengine/core/text/TextCase.h"
#include "docengine/pdf/PdfCanvas.h"

namespace quib {
namespace {

struct TNameTreeEntry {
  // The name as links write it: upper case, in the system's code page.
  std::string Key;
  std::int32_t ObjNo;
};

// Readers look names up by bisection: the keys go in the order of their
// bytes.
std::vector<TNameTreeEntry> SortedEntries(std::vector<TNameTreeEntry> aEntries) {
  std::stable_sort(aEntries.begin(), aEntries.end(),
                   [](const TNameTreeEntry& a, const TNameTreeEntry& b) { return a.Key < b.Key; });
  return aEntries;
}

// One node holding every entry of its tree.
std::int32_t WriteNameTreeNode(TPdfCanvas& aPdf, const std::vector<TNameTreeEntry>& aEntries) {
  const std::int32_t objNo = aPdf.BeginObject();
  std::string names = "/Names [";
  for (const TNameTreeEntry& entry : aEntries) names += aPdf.PdfLiteralString(entry.Key, objNo) + ObjRef(entry.ObjNo);
  aPdf.EmitLine(names + "]");
  // The limits are strings of the node like its keys, encrypted with them.
  aPdf.EmitLine("/Limits [" + aPdf.PdfLiteralString(aEntries.front().Key, objNo) +
                aPdf.PdfLiteralString(aEntries.back().Key, objNo) + "]");
  aPdf.EndDictObject();
  return objNo;
}

}  // namespace

std::int32_t TPdfCanvas::WriteNames() {
  // The resources wrote themselves (and took their numbers) unless this is
  // the counting pass.
  if (DummyOutput()) return 0;
  std::vector<TNameTreeEntry> destinations;
  for (const TListedResource& listed : Quib().ListResources<TQuibLocation>(false)) {
    destinations.push_back({UnicodeToAnsi(UpperCase(listed.Name)), listed.Resource->PdfObjNo()});
  }
  // Embedded files join the names dictionary as an /EmbeddedFiles tree
  // once attachments exist.
  if (destinations.empty()) return 0;
  const std::int32_t destinationsObjNo = WriteNameTreeNode(*this, SortedEntries(std::move(destinations)));
  const std::int32_t objNo = BeginObject();
  EmitLine("/Dests " + ObjRef(destinationsObjNo));
  EndDictObject();
  return objNo;
}

}  // namespace quib
