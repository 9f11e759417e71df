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

// "name (n).ext" for "name.ext"; "name (n)" for a name without extension.
std::string NumberedKey(std::string_view aKey, int aNumber) {
  const std::size_t dot = aKey.rfind('.');
  const std::size_t stem = dot == std::string_view::npos || dot == 0 ? aKey.size() : dot;
  return std::string(aKey.substr(0, stem)) + " (" + std::to_string(aNumber) + ")" + std::string(aKey.substr(stem));
}

}  // namespace

void TPdfCanvas::AddEmbeddedFile(std::u16string_view aName, std::int32_t aFileSpecObjNo) {
  const std::string name = UnicodeToAnsi(aName);
  const auto taken = [this](std::string_view aKey) {
    return std::any_of(FEmbeddedFiles.begin(), FEmbeddedFiles.end(),
                       [aKey](const auto& aEntry) { return aEntry.first == aKey; });
  };
  std::string key = name;
  for (int number = 2; taken(key); ++number) key = NumberedKey(name, number);
  FEmbeddedFiles.emplace_back(std::move(key), aFileSpecObjNo);
}

std::int32_t TPdfCanvas::WriteNames() {
  // The resources wrote themselves (and took their numbers) unless this is
  // the counting pass.
  if (DummyOutput()) return 0;
  std::vector<TNameTreeEntry> destinations;
  for (const TListedResource& listed : Quib().ListResources<TQuibLocation>(false)) {
    destinations.push_back({UnicodeToAnsi(UpperCase(listed.Name)), listed.Resource->PdfObjNo()});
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
