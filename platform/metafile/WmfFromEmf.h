#pragma once
// Enhanced metafiles turned into placeable Windows metafiles, the older
// form that programs without enhanced metafiles read: the drawing carried
// as lines, shapes, polygons, text, pens, brushes, fonts and bitmaps of
// the older records, not as one picture of the page.

#include <cstdint>
#include <vector>

#include "platform/metafile/EmfMetafile.h"

namespace platform {

// The placeable Windows metafile (key D7 CD C6 9A) of the metafile, its
// logical units the pixels of the metafile's frame (fewer when a side
// would not fit a 16-bit coordinate). The records are played through the
// playing device context and written in those units, every transform
// applied:
// - rectangles, ellipses, rounded rectangles, arcs, chords and pies as
//   their own records where the transform keeps axes and directions, as
//   polygons otherwise; Bézier curves and paths as polygons and polylines;
//   single lines as a move and a line;
// - text as ExtTextOut in the code page of the font's character set, with
//   its advances;
// - bitmaps as StretchDIB records; bitmap records without bits as PatBlt;
// - pens, brushes and fonts made when a drawing needs one that differs
//   from the one selected;
// - the clip as rectangles (the older form clips by rectangles only: a
//   region of another shape clips to its bounding box, and a union with
//   the clip does not narrow it).
// Text of glyph indices, which the older text records cannot carry, and
// records the playing context skips are left out. EmfError when the
// drawing does not fit the older form's sizes.
std::vector<std::uint8_t> ConvertEmfToWmf(const TEmfMetafile& metafile);

}  // namespace platform
