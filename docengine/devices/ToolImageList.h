#pragma once
// A list of square tool-bar images of one size, indexed by tool id, each
// with the colour that shows as transparent (its bottom-left pixel).

#include <cstddef>
#include <vector>

#include "platform/images/Bitmap.h"
#include "platform/graphics/GraphicObjects.h"

namespace quib {

class TToolImageList {
 public:
  // The size a list starts with, as tool-bar buttons usually have.
  static constexpr int DefaultSize = 16;

  int Size() const { return FSize; }
  // Takes another image size. The images already there are scaled to it,
  // so that a tool defined with larger images keeps the others' pictures.
  void SetSize(int aSize);

  // Puts aImage (already of the list's size) at aIndex, growing the list
  // with empty images as needed; its bottom-left pixel becomes its
  // transparent colour.
  void Put(std::size_t aIndex, const platform::TBitmap& aImage);
  std::size_t Count() const { return FImages.size(); }
  // The image at aIndex; an empty bitmap beyond the list.
  const platform::TBitmap& Image(std::size_t aIndex) const;
  platform::TColor TransparentColor(std::size_t aIndex) const;

 private:
  struct TEntry {
    platform::TBitmap Image;
    platform::TColor Transparent = platform::clWhite;
  };
  int FSize = DefaultSize;
  std::vector<TEntry> FImages;
};

// aImage scaled to aSize x aSize by averaging the source pixels each target
// pixel covers (pf24bit); an empty bitmap stays empty.
platform::TBitmap ScaledToolImage(const platform::TBitmap& aImage, int aSize);

}  // namespace quib
