// The shared resource of a vector image's metafile.

#include "docengine/content/vectors/VectorImageResource.h"

#include "docengine/content/images/Image.h"
#include "docengine/content/images/MetafileGraphic.h"

namespace quib {

TQuibVectorImageResource::TQuibVectorImageResource(TQuibCustomImage& aOriginalObject,
                                                   std::unique_ptr<TGraphic> aGraphic,
                                                   TQuibMemoryStream aDataStream)
    : TQuibCustomImageResource(aOriginalObject, std::move(aGraphic), std::move(aDataStream)) {
  std::u16string author;
  // Graphic() is asked because aGraphic was already moved into the base class. A graphic of
  // another class leaves the author blank, but the entry is still added, so "Title" stays second.
  if (const auto* metafile = dynamic_cast<const TMetafile*>(Graphic())) author = metafile->Author();
  FExtraInfo.push_back(u"Author=" + author);
  FExtraInfo.push_back(u"Title=" + ContextDescription());
}

// Rebuilds the graphic from the kept bytes; the caller owns the result.
std::unique_ptr<TGraphic> TQuibVectorImageResource::MakeGraphic() const {
  return TMetafile::FromData(DataStream().Memory());
}

}  // namespace quib
