#pragma once
// Vector images: a content object whose source is an enhanced metafile (a
// ".emf" or ".wmf" file or a metafile graphic). It is loaded, shared and
// laid out like a raster image; on the PDF canvas its driver replays the
// metafile record by record into canvas drawing calls, so that it stays
// lines, curves and text in the file, while every other canvas paints the
// metafile as it is.

#include <memory>
#include <string_view>

#include "docengine/content/images/Image.h"

namespace quib {

class TMetafile;
class TQuibVectorImageDriver;
class TQuibVectorImageResource;

class TQuibVectorImage : public TQuibCustomImage {
 public:
  static const TQuibVisualObjectClass ClassInfo;

  using TQuibCustomImage::TQuibCustomImage;
  const TQuibVisualObjectClass& Class() const override { return ClassInfo; }

  TQuibVectorImage& CreateClone(std::u16string_view aStyle);
  // Loads the object when it is still only assigned; a copy of the loaded
  // metafile, the caller's (an empty one for an empty object).
  std::unique_ptr<TMetafile> GetMetafile();
  TQuibVectorImageDriver* VectorDriver() const;
  TQuibVectorImageResource* VectorResource() const;

  // Class-level driver look-ups: ".emf" and ".wmf" files (letter case
  // ignored), metafile graphics, the clipboard holding a metafile and
  // metafile handles go to the metafile driver.
  static bool FindFileDriver(std::u16string_view aFileName, const TQuibVariant& aSelection,
                             const TQuibVisualObjectDriverClass*& aDriverClass, bool Probing);
  static bool FindObjectDriver(const TQuibSourceObject& aObject, const TQuibVariant& aSelection,
                               const TQuibVisualObjectDriverClass*& aDriverClass, bool Probing);
  static bool FindValueDriver(const TQuibVariant& aValue, const TQuibVariant& aSelection,
                              const TQuibVisualObjectDriverClass*& aDriverClass, bool Probing);

 protected:
  // On the PDF canvas the driver replays the metafile; elsewhere the
  // output canvas paints it.
  void PaintImage() override;
  // Loaded while recording, so that the record of the load precedes the
  // put that replays it.
  bool BeforePut() override;
};

}  // namespace quib
