#pragma once
// The resource of a layer on the PDF canvas: the content stream the canvas
// writes into while the layer is active, and, when the document ends, the
// page-sized transparency group that places it, shown only while its layer
// groups are on. A shadow's resource holds a copy of its layer's drawing,
// whose shape lets black through at the shadow's darkness, shown only
// while its layer's groups are on.

#include <string>

#include "docengine/core/resources/LayerResource.h"
#include "docengine/core/streams/QuibMemoryStream.h"
#include "docengine/pdf/PdfXObject.h"

namespace quib {

class TPdfCanvas;

class TQuibLayerResource_PDF final : public TQuibLayerResource, public TPdfLayerXObject {
 public:
  using TQuibLayerResource::TQuibLayerResource;

  // The group dictionary, then the form holding the drawing: its box the
  // page, its group, its optional content, its stream deflated under the
  // high compression policy. Its object number is the resource's. A
  // shadow's: see SaveShadowToPdf.
  void SaveToPdf() override;

  // The placing interface.
  TQuibLayer* Layer() const override { return TQuibLayerResource::Layer(); }
  TQuibMemoryStream& PdfCode() override { return FPdfCode; }
  TRect ClientRect() const override { return Placement(); }
  int Opacity() const override { return TQuibLayerResource::Opacity(); }
  TPdfLayerXObject* Shadow() const override;
  const TQuibResource* Mask() const override { return TQuibLayerResource::Mask(); }
  const TQuibResource* Master() const override { return TQuibLayerResource::Master(); }

  // "/OC" and the one group, or a membership dictionary that shows the
  // layer only while all of its groups are on; nothing without groups.
  // Annotations drawn while the layer is active carry it too.
  void WriteOptionalContent(TPdfObjectWriter& aPdf) const;

 private:
  // Three page-sized forms: the layer's drawing as a transparency group
  // (the shape), a group that paints the shape at the shadow's opacity
  // (the soft mask), and, at the resource's number, the shadow itself,
  // black through that mask, with its master's optional content. Every
  // reader draws it alike: no transfer function.
  void SaveShadowToPdf(TPdfCanvas& aCanvas, const TQuibLayerResource_PDF& aMaster);

  TQuibMemoryStream FPdfCode;
};

}  // namespace quib
