#pragma once
// The resource of a layer on the PDF canvas: the content stream the canvas
// writes into while the layer is active, and, when the document ends, the
// page-sized transparency group that places it, shown only while its layer
// groups are on.

#include <string>

#include "docengine/core/resources/LayerResource.h"
#include "docengine/core/streams/QuibMemoryStream.h"
#include "docengine/pdf/PdfXObject.h"

namespace quib {

class TQuibLayerResource_PDF final : public TQuibLayerResource, public TPdfLayerXObject {
 public:
  using TQuibLayerResource::TQuibLayerResource;

  // The group dictionary, then the form holding the drawing: its box the
  // page, its group, its optional content, its stream deflated under the
  // high compression policy. Its object number is the resource's.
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
  TQuibMemoryStream FPdfCode;
};

}  // namespace quib
