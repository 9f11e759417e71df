// The canvas's image calls (Draw, DrawFromFile, StretchDraw,
// StretchDrawFromFile, CopyRect): each puts a temporary image object, made,
// set and put through the calls that record themselves.

#include <cmath>
#include <cstdlib>
#include <limits>

#include "docengine/content/images/Image.h"
#include "docengine/content/images/ImageResources.h"
#include "docengine/core/document/Quib.h"
#include "docengine/core/document/QuibCanvas.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/objects/QuibGraphics.h"
#include "platform/images/Bitmap.h"
#include "platform/images/BitmapDeviceContext.h"

namespace quib {
namespace {

// Values other than right and centre, left justification among them, give haLeft, so the function
// has a result whatever it is passed.
THorzAlignment HorzAlignmentOf(TAlignment aAlignment) {
  switch (aAlignment) {
    case TAlignment::taRightJustify:
      return THorzAlignment::haRight;
    case TAlignment::taCenter:
      return THorzAlignment::haCenter;
    default:
      return THorzAlignment::haLeft;
  }
}

// The far side of a picture drawn at its natural size: aStart plus
// aPixels pixels of aUnitsPerPixel units each. "006" naming Draw for a
// picture reaching beyond the coordinates the canvas draws in.
std::int32_t NaturalFarSide(std::int32_t aStart, std::int32_t aPixels, double aUnitsPerPixel) {
  // The sum is made in double so that it cannot overflow 32 bits before the range check. The pixel
  // extent alone is rounded: from 100, 3 pixels of 0.75 units give 2.25, rounded to 2, and so 102.
  const double side = static_cast<double>(aStart) + std::nearbyint(aPixels * aUnitsPerPixel);
  // Written as a negated range test so that a NaN, for which both comparisons are false, raises
  // the error too instead of reaching the cast.
  if (!(side >= std::numeric_limits<std::int32_t>::min() && side <= std::numeric_limits<std::int32_t>::max())) {
    RaiseQuibError(TQuibMessage::BadMethodParameters, "Draw");
  }
  return static_cast<std::int32_t>(side);
}

}  // namespace

// Passing the same corner twice asks for the natural size: DoDraw takes aX2 equal to aX1 as that
// request.
void TQuibCanvas::Draw(std::int32_t aX, std::int32_t aY, TGraphic& aGraphic) { DoDraw(aX, aY, {}, &aGraphic, aX, aY); }

void TQuibCanvas::DrawFromFile(std::int32_t aX, std::int32_t aY, std::u16string_view aFileName) {
  DoDraw(aX, aY, aFileName, nullptr, aX, aY);
}

// A rectangle whose Left equals its Right is drawn at natural size whatever its height, since
// DoDraw compares the x coordinates alone.
void TQuibCanvas::StretchDraw(const TRect& aRect, TGraphic& aGraphic) {
  DoDraw(aRect.Left, aRect.Top, {}, &aGraphic, aRect.Right, aRect.Bottom);
}

// The last argument keeps DoDraw from using the smart alignments, so the picture is fully
// justified in the rectangle even when SmartStretchDraw is on.
void TQuibCanvas::StretchDrawFilling(const TRect& aRect, TGraphic& aGraphic) {
  DoDraw(aRect.Left, aRect.Top, {}, &aGraphic, aRect.Right, aRect.Bottom, true);
}

void TQuibCanvas::StretchDraw(std::int32_t aX1, std::int32_t aY1, std::int32_t aX2, std::int32_t aY2,
                              TGraphic& aGraphic) {
  DoDraw(aX1, aY1, {}, &aGraphic, aX2, aY2);
}

void TQuibCanvas::StretchDrawFromFile(std::int32_t aX1, std::int32_t aY1, std::int32_t aX2, std::int32_t aY2,
                                      std::u16string_view aFileName) {
  DoDraw(aX1, aY1, aFileName, nullptr, aX2, aY2);
}

void TQuibCanvas::StretchDrawFromFile(const TRect& aRect, std::u16string_view aFileName) {
  DoDraw(aRect.Left, aRect.Top, aFileName, nullptr, aRect.Right, aRect.Bottom);
}

void TQuibCanvas::CopyRect(const TRect& aDest, const platform::TBitmap& aCanvas, const TRect& aSource) {
  // The source corners may come in either order: {50, 10, 20, 40} becomes {20, 10, 50, 40}. aDest
  // is passed on as given.
  const platform::TPixelRect source{std::min(aSource.Left, aSource.Right), std::min(aSource.Top, aSource.Bottom),
                                    std::max(aSource.Left, aSource.Right), std::max(aSource.Top, aSource.Bottom)};
  TBitmap bitmap(aCanvas.Copied(source));
  StretchDraw(aDest, bitmap);
  FIsBlank = false;
}

void TQuibCanvas::CopyRect(const TRect& aDest, const platform::TBitmapDeviceContext& aDeviceContext,
                           const TRect& aSource) {
  // Taken in 64 bits, since the distance between two 32-bit coordinates may not fit in 32: from
  // -2000000000 to 2000000000 is 4000000000.
  const std::int64_t wide = std::abs(std::int64_t{aSource.Right} - aSource.Left);
  const std::int64_t high = std::abs(std::int64_t{aSource.Bottom} - aSource.Top);
  // A block larger than a bitmap may be is no picture: an empty one.
  const bool allowed = platform::TBitmap::SizeAllowed(wide, high);
  const int width = allowed ? static_cast<int>(wide) : 0;
  const int height = allowed ? static_cast<int>(high) : 0;
  platform::TBitmap block(width, height, platform::TPixelFormat::pf24bit);
  platform::BitBlt(block, 0, 0, width, height, aDeviceContext, std::min(aSource.Left, aSource.Right),
                   std::min(aSource.Top, aSource.Bottom));
  // The block already starts at the source's lesser corner, so its own source rectangle starts at
  // 0, 0.
  CopyRect(aDest, block, TRect{0, 0, width, height});
}

void TQuibCanvas::DoDraw(std::int32_t aX1, std::int32_t aY1, std::u16string_view aFileName, TGraphic* aGraphic,
                         std::int32_t aX2, std::int32_t aY2, bool aFilling) {
  // Saved before anything is made or put, so that finish can set the text position and paragraph
  // state back: drawing a picture does not move the text.
  const TPoint textPos = FTextPos;
  const std::int32_t newParaY = FNewParaY;
  const bool paraStarted = FParaStarted;
  // Made outside the try block: if the creation itself throws, there is no image for finish to
  // free.
  auto& image = static_cast<TQuibImage&>(CreateVisualObject(TQuibImage::ClassInfo, nullptr, false, {}));
  const auto finish = [&] {
    AssignTextState(textPos.X, textPos.Y, paraStarted, newParaY);
    image.Free();
  };
  try {
    TQuib& quib = Quib();
    switch (quib.ImageCompressMode()) {
      case TPdfCompressMode::cpNone:
        image.Compress(TCompressionScheme::csNone, 0);
        break;
      case TPdfCompressMode::cpZlib:
        image.Compress(TCompressionScheme::csZlib, 0);
        break;
      case TPdfCompressMode::cpJpeg:
        image.Compress(TCompressionScheme::csJpeg, quib.JpegQuality());
        break;
    }
    image.SetBorderStyle(TQuibBorderStyle::brNone);
    image.SetBrushStyle(TBrushStyle::bsClear);
    // Smart alignment needs a box with a real width from left to right. Natural size (equal x) and
    // reversed corners take the other branch.
    if (quib.SmartStretchDraw() && aX1 < aX2 && !aFilling) {
      image.SetAlignment(HorzAlignmentOf(FSmartHorzAlignment));
      image.SetVertAlignment(FSmartVertAlignment);
    } else {
      image.SetAlignment(THorzAlignment::haFullJustify);
      image.SetVertAlignment(TVertAlignment::vaTop);
    }
    if (aGraphic != nullptr) {
      image.Assign(*aGraphic);
    } else {
      image.Assign(TQuibVariant::UString(std::u16string(aFileName)));
    }
    if (aX2 == aX1) {
      // The natural size comes from the loaded picture, so it is loaded here, ahead of the Put
      // that needs the far corner.
      image.CheckAndLoad();
      std::int32_t x2 = aX1;
      std::int32_t y2 = aY1;
      // Without a resource the far corner stays at aX1, aY1 and Put receives an empty rectangle.
      if (const TQuibCustomImageResource* resource = image.GetResource()) {
        x2 = NaturalFarSide(aX1, resource->PixelWidth(), FXPerPixel);
        y2 = NaturalFarSide(aY1, resource->PixelHeight(), FYPerPixel);
      }
      image.Put(aX1, aY1, x2, y2);
    } else {
      image.Put(aX1, aY1, aX2, aY2);
    }
  } catch (...) {
    finish();
    throw;
  }
  finish();
}

}  // namespace quib
