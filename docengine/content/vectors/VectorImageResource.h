#pragma once
// The resource of one distinct metafile of a document, shared by every
// vector image of the same bytes. It keeps the metafile's bytes and the
// metafile built from them, with a few facts about it (its author and the
// object that made it); it is never written into the PDF file as an
// image, since vector images are replayed into page content.

#include <memory>
#include <string>
#include <vector>

#include "docengine/content/images/ImageResources.h"

namespace quib {

class TQuibVectorImageResource final : public TQuibCustomImageResource {
 public:
  // ExtraInfo starts with "Author" (the metafile's author text) and
  // "Title" (the description of the object that made the resource).
  TQuibVectorImageResource(TQuibCustomImage& aOriginalObject, std::unique_ptr<TGraphic> aGraphic,
                           TQuibMemoryStream aDataStream);

  TQuibGraphicType GraphicType() const override { return TQuibGraphicType::grMetafile; }
  std::unique_ptr<TGraphic> MakeGraphic() const override;
  // Name=value pairs.
  const std::vector<std::u16string>& ExtraInfo() const { return FExtraInfo; }

 private:
  std::vector<std::u16string> FExtraInfo;
};

}  // namespace quib
