#pragma once
// Shared resources that pages place as external objects (images, layers):
// the shared resources dictionary names each by its identifier under
// "/XObject", images first, then layers, each group in the order of the
// component's resource list.
//
// The PDF canvas places them through the interfaces below, which the
// resources of those kinds implement beside TQuibResource: a raster image
// (TPdfImageXObject), the transparency group a layer's drawing went into
// (TPdfLayerXObject), and the appearance stream of a signature
// (TPdfSignatureAppearance).

#include <cstdint>
#include <string>

#include "docengine/core/streams/QuibMemoryStream.h"
#include "docengine/core/values/QuibRect.h"

namespace quib {

class TQuibLayer;
class TQuibResource;
class TQuibSignature;

enum class TPdfXObjectGroup : std::uint8_t { Image, Layer };

class TPdfXObjectResource {
 public:
  virtual TPdfXObjectGroup XObjectGroup() const = 0;
  // The object number of an image's soft mask (its alpha channel); 0 when
  // it has none.
  virtual std::int32_t SoftMaskObjNo() const { return 0; }

 protected:
  ~TPdfXObjectResource() = default;
};

// A raster image resource.
class TPdfImageXObject : public TPdfXObjectResource {
 public:
  TPdfXObjectGroup XObjectGroup() const final { return TPdfXObjectGroup::Image; }
  // Encodes the pixel data for the file, the first time only.
  virtual void EncodePdfData() = 0;

 protected:
  ~TPdfImageXObject() = default;
};

// The resource of a layer: a page-sized group that its drawing went into,
// placed on the page as a whole.
class TPdfLayerXObject : public TPdfXObjectResource {
 public:
  TPdfXObjectGroup XObjectGroup() const final { return TPdfXObjectGroup::Layer; }
  // The layer whose resource this is.
  virtual const TQuibLayer* Layer() const = 0;
  // The layer's content stream, which the canvas draws into while the
  // layer is active.
  virtual TQuibMemoryStream& PdfCode() = 0;
  // Where the layer was put (document units): its client rectangle.
  virtual TRect ClientRect() const = 0;
  // 0 to 100.
  virtual int Opacity() const = 0;
  // The resource of the layer's drop shadow; nullptr without one.
  virtual TPdfLayerXObject* Shadow() const = 0;
  // The resource of the layer whose luminosity masks this one; nullptr
  // without a mask.
  virtual const TQuibResource* Mask() const = 0;
  // For a shadow: the resource of the layer that casts it; else nullptr.
  virtual const TQuibResource* Master() const = 0;

 protected:
  ~TPdfLayerXObject() = default;
};

// The resource of the document's signature: the stream its appearance is
// painted into.
class TPdfSignatureAppearance {
 public:
  // The signature whose resource this is.
  virtual const TQuibSignature* Signature() const = 0;
  virtual TQuibMemoryStream& PdfCode() = 0;
  // Hands the signature's parameters (certificate, time, reason, contact)
  // to the security library, which signs the finished file.
  virtual void AssignAdvSecurityParams() = 0;
  // Writes the reserved resources dictionary of the appearance when the
  // document ends; nothing for a signature without one.
  virtual void WriteResourcesDictionary() {}
  // That dictionary's number (the interactive form's default resources);
  // 0 without one.
  virtual std::int32_t ResourcesDicObjNo() const { return 0; }
  // The field's default appearance string (the interactive form's /DA).
  virtual const std::string& PdfAppString() const {
    static const std::string none;
    return none;
  }

 protected:
  ~TPdfSignatureAppearance() = default;
};

}  // namespace quib
