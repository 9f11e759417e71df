#pragma once
// The function numbers of Windows metafile records that this system reads
// and writes, and the fixed sizes and key of the file's headers.

#include <cstddef>
#include <cstdint>

namespace platform {

// Function numbers are fixed by the file format: the low byte names the
// call, the high byte the number of its parameter words.
enum class TWmfFunction : std::uint16_t {
  Eof = 0x0000,
  SaveDC = 0x001E,
  RealizePalette = 0x0035,
  CreatePalette = 0x00F7,
  SetBkMode = 0x0102,
  SetMapMode = 0x0103,
  SetRop2 = 0x0104,
  SetPolyFillMode = 0x0106,
  SetStretchBltMode = 0x0107,
  RestoreDC = 0x0127,
  SelectObject = 0x012D,
  SetTextAlign = 0x012E,
  DibCreatePatternBrush = 0x0142,
  DeleteObject = 0x01F0,
  CreatePatternBrush = 0x01F9,
  SetBkColor = 0x0201,
  SetTextColor = 0x0209,
  SetWindowOrg = 0x020B,
  SetWindowExt = 0x020C,
  SetViewportOrg = 0x020D,
  SetViewportExt = 0x020E,
  OffsetWindowOrg = 0x020F,
  OffsetViewportOrg = 0x0211,
  LineTo = 0x0213,
  MoveTo = 0x0214,
  SelectPalette = 0x0234,
  CreatePenIndirect = 0x02FA,
  CreateFontIndirect = 0x02FB,
  CreateBrushIndirect = 0x02FC,
  Polygon = 0x0324,
  Polyline = 0x0325,
  ScaleWindowExt = 0x0410,
  ScaleViewportExt = 0x0412,
  ExcludeClipRect = 0x0415,
  IntersectClipRect = 0x0416,
  Ellipse = 0x0418,
  Rectangle = 0x041B,
  PatBlt = 0x061D,
  TextOut = 0x0521,
  PolyPolygon = 0x0538,
  RoundRect = 0x061C,
  CreateRegion = 0x06FF,
  Arc = 0x0817,
  Pie = 0x081A,
  Chord = 0x0830,
  DibBitBlt = 0x0940,
  ExtTextOut = 0x0A32,
  DibStretchBlt = 0x0B41,
  StretchDib = 0x0F43,
};

// The placeable header that goes before the metafile header: its key
// (bytes D7 CD C6 9A) and its size.
inline constexpr std::uint32_t WmfPlaceableKey = 0x9AC6CDD7;
inline constexpr std::size_t WmfPlaceableSize = 22;
// The metafile header: its size in bytes and in 16-bit words.
inline constexpr std::size_t WmfMetaHeaderSize = 18;
inline constexpr std::uint16_t WmfMetaHeaderWords = 9;
// A record's size (32-bit word count) and function before its parameters.
inline constexpr std::size_t WmfRecordHeaderSize = 6;
// The longest face name a logical font of the older form holds, its
// terminating zero included.
inline constexpr std::size_t WmfFaceNameSize = 32;

}  // namespace platform
