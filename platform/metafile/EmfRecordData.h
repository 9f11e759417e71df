#pragma once
// The data of the metafile records that players and recorders use, as
// values: read from a record (every count and offset checked against the
// record's bytes; EmfError naming the record otherwise) and made into one.
// Points of the 16-bit records are read as 32-bit points.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/images/Bitmap.h"
#include "platform/metafile/EmfMetafile.h"
#include "platform/graphics/GraphicObjects.h"

namespace platform {

// PolyBezier, Polygon, Polyline, PolyBezierTo, PolylineTo and their 16-bit forms.
struct TEmfPoly {
  TEmfRectL Bounds;
  std::vector<TEmfPointL> Points;
};
TEmfPoly ReadEmfPoly(const TEmfRecord& record);
// A 16-bit type takes points whose coordinates fit 16 bits (EmfError otherwise).
TEmfRecord MakeEmfPoly(TEmfRecordType type, std::span<const TEmfPointL> points);

// PolyPolyline, PolyPolygon and their 16-bit forms: the counts add up to the points.
struct TEmfPolyPoly {
  TEmfRectL Bounds;
  std::vector<std::uint32_t> Counts;
  std::vector<TEmfPointL> Points;
};
TEmfPolyPoly ReadEmfPolyPoly(const TEmfRecord& record);
TEmfRecord MakeEmfPolyPoly(TEmfRecordType type, std::span<const std::vector<TEmfPointL>> figures);

// Ellipse, Rectangle, IntersectClipRect, ExcludeClipRect.
TEmfRectL ReadEmfRect(const TEmfRecord& record);
TEmfRecord MakeEmfRect(TEmfRecordType type, const TEmfRectL& rect);

struct TEmfRoundRect {
  TEmfRectL Box;
  TEmfSizeL Corner;
};
TEmfRoundRect ReadEmfRoundRect(const TEmfRecord& record);
TEmfRecord MakeEmfRoundRect(const TEmfRoundRect& data);

// Arc, Chord, Pie, ArcTo: the ellipse's box and the radial points.
struct TEmfArc {
  TEmfRectL Box;
  TEmfPointL Start;
  TEmfPointL End;
};
TEmfArc ReadEmfArc(const TEmfRecord& record);
TEmfRecord MakeEmfArc(TEmfRecordType type, const TEmfArc& data);

// MoveToEx, LineTo, SetWindowOrgEx, SetViewportOrgEx, SetBrushOrgEx.
TEmfPointL ReadEmfPoint(const TEmfRecord& record);
TEmfRecord MakeEmfPoint(TEmfRecordType type, TEmfPointL point);

// SetWindowExtEx, SetViewportExtEx.
TEmfSizeL ReadEmfSize(const TEmfRecord& record);
TEmfRecord MakeEmfSize(TEmfRecordType type, TEmfSizeL size);

// ScaleWindowExtEx, ScaleViewportExtEx: extent × Num / Denom.
struct TEmfScaleExt {
  std::int32_t XNum = 1;
  std::int32_t XDenom = 1;
  std::int32_t YNum = 1;
  std::int32_t YDenom = 1;
};
TEmfScaleExt ReadEmfScaleExt(const TEmfRecord& record);
TEmfRecord MakeEmfScaleExt(TEmfRecordType type, const TEmfScaleExt& data);

// The records of one 32-bit value: SetMapMode, SetBkMode, SetPolyFillMode,
// SetROP2, SetStretchBltMode, SetTextAlign, SetTextColor, SetBkColor,
// SelectObject, DeleteObject, RestoreDC (signed), SelectClipPath,
// SetArcDirection, SelectPalette.
std::uint32_t ReadEmfValue(const TEmfRecord& record);
TEmfRecord MakeEmfValue(TEmfRecordType type, std::uint32_t value);
// Records without data: SaveDC, BeginPath, EndPath, CloseFigure, FillPath,
// StrokeAndFillPath, StrokePath, AbortPath, FlattenPath, WidenPath, RealizePalette.
TEmfRecord MakeEmfEmpty(TEmfRecordType type);

// SetWorldTransform.
TEmfXForm ReadEmfXForm(const TEmfRecord& record);
TEmfRecord MakeEmfSetWorldTransform(const TEmfXForm& form);
struct TEmfModifyWorldTransform {
  TEmfXForm Form;
  std::uint32_t Mode = 0;  // TEmfTransformMode
};
TEmfModifyWorldTransform ReadEmfModifyWorldTransform(const TEmfRecord& record);
TEmfRecord MakeEmfModifyWorldTransform(const TEmfModifyWorldTransform& data);

// CreatePen.
struct TEmfLogPen {
  std::uint32_t Style = 0;  // TEmfPenStyle in the low nibble, caps and joins above
  std::int32_t Width = 0;   // logical units; 0 is one device pixel
  TColor Color = 0;
};
struct TEmfCreatePen {
  std::uint32_t Index = 0;
  TEmfLogPen Pen;
};
TEmfCreatePen ReadEmfCreatePen(const TEmfRecord& record);
TEmfRecord MakeEmfCreatePen(const TEmfCreatePen& data);

// ExtCreatePen (a pattern bitmap it may carry is not kept).
struct TEmfExtPen {
  std::uint32_t Style = 0;
  std::uint32_t Width = 0;
  std::uint32_t BrushStyle = 0;  // TEmfBrushStyle
  TColor Color = 0;
  std::uint32_t Hatch = 0;
  std::vector<std::uint32_t> StyleEntries;  // dash and gap lengths of a user style
};
struct TEmfExtCreatePen {
  std::uint32_t Index = 0;
  TEmfExtPen Pen;
};
TEmfExtCreatePen ReadEmfExtCreatePen(const TEmfRecord& record);
TEmfRecord MakeEmfExtCreatePen(const TEmfExtCreatePen& data);

// CreateBrushIndirect.
struct TEmfLogBrush {
  std::uint32_t Style = 0;  // TEmfBrushStyle
  TColor Color = 0;
  std::uint32_t Hatch = 0;  // TEmfHatchStyle
};
struct TEmfCreateBrush {
  std::uint32_t Index = 0;
  TEmfLogBrush Brush;
};
TEmfCreateBrush ReadEmfCreateBrush(const TEmfRecord& record);
TEmfRecord MakeEmfCreateBrush(const TEmfCreateBrush& data);

// A device-independent bitmap a record carries: its info header (with the
// colour table) and its bits. Empty bits: the record carries none.
struct TEmfDib {
  std::vector<std::uint8_t> Info;
  std::vector<std::uint8_t> Bits;
  bool Empty() const { return Bits.empty(); }
};
// The bitmap of a DIB (assembled as a BMP file and read by the bitmap
// layer); nullopt for one it cannot read.
std::optional<TBitmap> EmfDibToBitmap(const TEmfDib& dib);
// The DIB of a bitmap: its BMP file without the 14-byte file header.
TEmfDib EmfDibFromBitmap(const TBitmap& bitmap);

// CreateDIBPatternBrushPt.
struct TEmfCreateDibPatternBrush {
  std::uint32_t Index = 0;
  std::uint32_t Usage = 0;  // colour usage
  TEmfDib Dib;
};
TEmfCreateDibPatternBrush ReadEmfCreateDibPatternBrush(const TEmfRecord& record);
TEmfRecord MakeEmfCreateDibPatternBrush(const TEmfCreateDibPatternBrush& data);

// ExtCreateFontIndirectW (the fixed logical font; what may follow it is not kept).
struct TEmfLogFont {
  std::int32_t Height = 0;  // logical units; negative: the em height, positive: the cell height
  std::int32_t Width = 0;
  std::int32_t Escapement = 0;  // tenths of a degree
  std::int32_t Orientation = 0;
  std::int32_t Weight = 400;
  std::uint8_t Italic = 0;
  std::uint8_t Underline = 0;
  std::uint8_t StrikeOut = 0;
  std::uint8_t CharSet = 1;
  std::uint8_t OutPrecision = 0;
  std::uint8_t ClipPrecision = 0;
  std::uint8_t Quality = 0;
  std::uint8_t PitchAndFamily = 0;
  std::u16string FaceName;  // up to 31 characters
  friend bool operator==(const TEmfLogFont&, const TEmfLogFont&) = default;
};
struct TEmfCreateFont {
  std::uint32_t Index = 0;
  TEmfLogFont Font;
};
TEmfCreateFont ReadEmfCreateFont(const TEmfRecord& record);
TEmfRecord MakeEmfCreateFont(const TEmfCreateFont& data);

// CreatePalette.
struct TEmfCreatePalette {
  std::uint32_t Index = 0;
  std::vector<std::uint32_t> Entries;  // red, green, blue, flags from the low byte up
};
TEmfCreatePalette ReadEmfCreatePalette(const TEmfRecord& record);
TEmfRecord MakeEmfCreatePalette(const TEmfCreatePalette& data);

// ExtTextOutW and ExtTextOutA. The characters of the 8-bit record are
// taken as Windows-1252 into Chars and kept as they are in AnsiChars.
struct TEmfText {
  TEmfRectL Bounds;
  std::uint32_t GraphicsMode = 1;
  float XScale = 0;
  float YScale = 0;
  TEmfPointL Reference;
  std::uint32_t Options = 0;
  TEmfRectL Rect;  // the opaquing or clipping rectangle the options name
  std::u16string Chars;
  std::string AnsiChars;
  // One advance per character (two, x and y, with EmfEtoPdy); empty when
  // the record carries none.
  std::vector<std::int32_t> Dx;
};
TEmfText ReadEmfText(const TEmfRecord& record);
// ExtTextOutW of the text's Chars, Dx and the rest.
TEmfRecord MakeEmfTextW(const TEmfText& text);

// BitBlt, StretchBlt, AlphaBlend, TransparentBlt, StretchDIBits and
// SetDIBitsToDevice in one form: what a record does not carry keeps its
// default (the source size of BitBlt and SetDIBitsToDevice is the
// destination's).
struct TEmfBlt {
  std::uint32_t Type = 0;
  TEmfRectL Bounds;
  std::int32_t XDest = 0, YDest = 0, CxDest = 0, CyDest = 0;
  std::int32_t XSrc = 0, YSrc = 0, CxSrc = 0, CySrc = 0;
  std::uint32_t Rop = EmfRopSrcCopy;  // AlphaBlend: the blend function
  TEmfXForm SrcTransform;
  TColor BkColorSrc = 0;
  std::uint32_t Usage = EmfDibRgbColors;
  std::uint32_t StartScan = 0;
  std::uint32_t Scans = 0;
  TEmfDib Dib;
};
TEmfBlt ReadEmfBlt(const TEmfRecord& record);
// StretchDIBits of the blt's destination, source and DIB.
TEmfRecord MakeEmfStretchDIBits(const TEmfBlt& blt);
// BitBlt, StretchBlt, AlphaBlend or TransparentBlt (by the blt's Type) of
// all its fields; BitBlt leaves out the source size.
TEmfRecord MakeEmfBitmapBlt(const TEmfBlt& blt);
// BitBlt without a bitmap (a pattern or constant raster operation over the destination).
TEmfRecord MakeEmfBitBltWithoutBits(std::int32_t x, std::int32_t y, std::int32_t cx, std::int32_t cy, std::uint32_t rop);

// ExtSelectClipRgn: the rectangles in device units; none with Copy resets the clip.
struct TEmfClipRegion {
  std::uint32_t Mode = 0;  // TEmfRegionMode
  std::vector<TEmfRectL> Rects;
};
TEmfClipRegion ReadEmfClipRegion(const TEmfRecord& record);
TEmfRecord MakeEmfClipRegion(const TEmfClipRegion& data);

// GdiComment.
std::vector<std::uint8_t> ReadEmfComment(const TEmfRecord& record);
TEmfRecord MakeEmfComment(std::span<const std::uint8_t> data);

}  // namespace platform
