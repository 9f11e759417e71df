#pragma once
// A device context that draws into a bitmap of its own, standing in for a
// memory device context with a bitmap selected into it: what is drawn
// lands in its 32-bit surface (the metafile rasteriser draws there, pixels
// are set one by one), and a block transfer copies a block of its pixels
// into another bitmap as they are (source copy).

#include "platform/images/Bitmap.h"

namespace platform {

class TBitmapDeviceContext {
 public:
  // A surface of that size, opaque white; sides below 1 give an empty one.
  TBitmapDeviceContext(int aWidth, int aHeight);
  // The bitmap selected into the context, taken as 32-bit pixels.
  explicit TBitmapDeviceContext(const TBitmap& aSurface);

  int Width() const { return FSurface.Width(); }
  int Height() const { return FSurface.Height(); }
  // The pixels, to draw into and to read.
  TBitmap& Surface() { return FSurface; }
  const TBitmap& Surface() const { return FSurface; }

 private:
  TBitmap FSurface;
};

// Block transfer, source copy: aWidth by aHeight pixels from (aSourceX,
// aSourceY) of the context to (aDestX, aDestY) of aDest, in aDest's format
// (an indexed one takes the nearest palette entries). Pixels outside the
// context's surface, or outside aDest, are left as they are. Negative sizes
// copy nothing.
void BitBlt(TBitmap& aDest, int aDestX, int aDestY, int aWidth, int aHeight, const TBitmapDeviceContext& aSource,
            int aSourceX, int aSourceY);

}  // namespace platform
