#pragma once
// Shared resources: data of a document that several pages or objects use and
// that the output writes once (images, layers, signatures, embedded files,
// named locations). Every resource lives in its component's resource list
// (QuibResourceList.h) from its creation until it is deleted; the list gives
// it its identifier, the root of its class followed by the smallest free
// number ("Pic1", "Loc2").

#include <cstdint>
#include <string>
#include <string_view>

#include "docengine/core/streams/QuibMemoryStream.h"

namespace quib {

class TDocumentHost;
class TQuib;
class TQuibCanvas;
class TPdfObjectWriter;
class TQuibVisualObject;

class TQuibResource {
 public:
  // aContextDescription: the description of the content object the resource
  // is made for, named in messages; empty without one. aDataStream: data a
  // subclass brings along (an image's graphic as saved); empty otherwise.
  explicit TQuibResource(TDocumentHost& aQuib, std::u16string aContextDescription = {}, TQuibMemoryStream aDataStream = {});
  virtual ~TQuibResource();
  TQuibResource(const TQuibResource&) = delete;
  TQuibResource& operator=(const TQuibResource&) = delete;

  // ---- Virtual operations ------------------------------------------------
  // The document uses the resource; only resources in use are written.
  virtual void SetInUse(bool aValue) { FInUse = aValue; }
  // What a recorded document stores ahead of the data: the identifier;
  // subclasses append their own fields.
  virtual void WriteHeader(TQuibMemoryStream& aStream) const;
  // Writes the resource into the PDF file: "000" unless the component's
  // canvas writes PDF; notes that it ran.
  virtual void SaveToPdf();
  // The identifier root of the class; a class with an empty root gives its
  // resources an empty identifier.
  virtual std::u16string_view ResIDRoot() const { return {}; }
  // Whether a replay of the document may keep the resource for its second
  // pass; a resource of one content object's own goes with its document.
  virtual bool KeptForReplay() const { return true; }

  // ---- State -------------------------------------------------------------
  TQuib& Quib() const;
  TQuibCanvas& Canvas() const;
  const std::u16string& ContextDescription() const { return FContextDescription; }
  TQuibMemoryStream& DataStream() { return FDataStream; }
  const TQuibMemoryStream& DataStream() const { return FDataStream; }
  bool InUse() const { return FInUse; }
  std::int32_t PdfObjNo() const { return FPdfObjNo; }
  // A number the PDF writer reserved ahead of the object.
  void SetPdfObjNo(std::int32_t aValue) { FPdfObjNo = aValue; }
  const std::u16string& ResID() const { return FResID; }
  bool SavedToPdf() const { return FSavedToPdf; }
  // Kept for the next pass of a document: to be written again.
  void MarkNotWritten() {
    FPdfObjNo = 0;
    FSavedToPdf = false;
  }

  // Appends the resource to a recorded document: a 32-bit length (header
  // and data together), the header, the data.
  void RecordDataStream(TQuibMemoryStream& aDocStream) const;

 protected:
  // The PDF canvas's object writer; "000" naming SaveToPdf on any other canvas.
  TPdfObjectWriter& PdfWriter() const;

 private:
  friend class TQuibResources;  // gives the identifier

  TDocumentHost& FQuib;
  std::u16string FContextDescription;
  TQuibMemoryStream FDataStream;
  bool FInUse = false;
  std::int32_t FPdfObjNo = 0;
  std::u16string FResID;
  bool FSavedToPdf = false;
};

// A resource that a document names (a location, an embedded file, a layer
// group). The identifier does not depend on the name.
class TQuibNamedResource : public TQuibResource {
 public:
  TQuibNamedResource(TDocumentHost& aQuib, std::u16string aContextDescription, std::u16string aName,
                     TQuibMemoryStream aDataStream = {});

  const std::u16string& Name() const { return FName; }
  // The content object the resource belongs to, where the subclass keeps
  // one; not owned.
  TQuibVisualObject* VisualObject() const { return FVisualObject; }
  void SetVisualObject(TQuibVisualObject* aObject) { FVisualObject = aObject; }

 private:
  std::u16string FName;
  TQuibVisualObject* FVisualObject = nullptr;
};

}  // namespace quib
