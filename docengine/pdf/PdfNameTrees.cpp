// TPdfCanvas: the names dictionary, whose destination tree lets links and
// viewers go to the document's named locations ("Intro", "PAGE 3"), and
// whose embedded-file tree lists the files the document carries.

#include <algorithm>
#include <string>
#include <vector>

#include "docengine/core/document/Quib.h"
#include "docengine/core/resources/QuibLocation.h"
#include "docengine/core/text/AnsiText.h"
#include "docengine/core/text/TextCase.h"
#include "docengine/pdf/PdfCanvas.h"
#include "docengine/pdf/PdfTextStrings.h"

namespace quib {
namespace {

struct TNameTreeEntry {
  // The key's bytes (PdfNameStringBytes); a destination's as links write
  // it, in upper case.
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

// "name (n).ext" for "name.ext"; "name (n)" for a name without extension.
std::u16string NumberedName(std::u16string_view aName, int aNumber) {
  const std::size_t dot = aName.rfind(u'.');
  const std::size_t stem = dot == std::u16string_view::npos || dot == 0 ? aName.size() : dot;
  return std::u16string(aName.substr(0, stem)) + u" (" + Utf8ToUnicode(std::to_string(aNumber)) + u")" +
         std::u16string(aName.substr(stem));
}

}  // namespace

void TPdfCanvas::AddEmbeddedFile(std::u16string_view aName, std::int32_t aFileSpecObjNo) {
  std::u16string key(aName);
  for (int number = 2; FEmbeddedFileNames.contains(key); ++number) key = NumberedName(aName, number);
  FEmbeddedFiles.emplace_back(PdfNameStringBytes(key), aFileSpecObjNo);
  FEmbeddedFileNames.insert(std::move(key));
}

std::int32_t TPdfCanvas::WriteNames() {
  // The resources wrote themselves (and took their numbers) unless this is
  // the counting pass.
  if (DummyOutput()) return 0;
  std::vector<TNameTreeEntry> destinations;
  for (const TListedResource& listed : Quib().ListResources<TQuibLocation>(false)) {
    destinations.push_back({PdfNameStringBytes(UpperCase(listed.Name)), listed.Resource->PdfObjNo()});
  }
  std::vector<TNameTreeEntry> files;
  for (const auto& [key, objNo] : FEmbeddedFiles) files.push_back({key, objNo});
  if (destinations.empty() && files.empty()) return 0;
  const std::int32_t destinationsObjNo =
      destinations.empty() ? 0 : WriteNameTreeNode(*this, SortedEntries(std::move(destinations)));
  const std::int32_t filesObjNo = files.empty() ? 0 : WriteNameTreeNode(*this, SortedEntries(std::move(files)));
  const std::int32_t objNo = BeginObject();
  if (destinationsObjNo != 0) EmitLine("/Dests " + ObjRef(destinationsObjNo));
  if (filesObjNo != 0) EmitLine("/EmbeddedFiles " + ObjRef(filesObjNo));
  EndDictObject();
  return objNo;
}

}  // namespace quib
