#pragma once
// The raster of an enhanced metafile: its records played through the
// playing device context and drawn with cairo into a 32-bit bitmap, the
// frame stretched over a destination rectangle; text in the faces the
// fonts layer finds, through FreeType.

#include <set>
#include <string>

#include "platform/images/Bitmap.h"
#include "platform/metafile/EmfGeometry.h"
#include "platform/metafile/EmfMetafile.h"

namespace platform {

// The most pixels a metafile is rendered with at a resolution chosen by
// EmfRenderResolution.
inline constexpr double MaxMetafileRenderPixels = 4'000'000;

// Draws the metafile into `target` (a pf32bit bitmap; EmfError for another
// format) with its frame over `destination`, in the target's pixels; what
// lies outside the drawing keeps its pixels. Answers what the playing
// skipped (unknown records, unsupported values, faces not found).
std::set<std::string> RasterizeEmf(const TEmfMetafile& metafile, TBitmap& target, const TEmfRectD& destination);

// A pf32bit bitmap of `width` by `height` pixels filled with `background`
// (opaque) and the metafile stretched over all of it.
TBitmap RasterizeEmf(const TEmfMetafile& metafile, int width, int height, TColor background = clWhite);

// The resolution (dots per inch) to render a metafile of `width` by
// `height` screen pixels at, asked for at `resolution` on a screen of
// `screenPixelsPerInch`: the asked one, or, when that would give more than
// MaxMetafileRenderPixels, the whole number nearest to it times
// √(MaxMetafileRenderPixels / pixels).
int EmfRenderResolution(double width, double height, int resolution, int screenPixelsPerInch);

}  // namespace platform
