#pragma once
// The recording device context: GDI-like calls (objects, lines, shapes,
// text, bitmaps, paths, clip, save and restore, transforms) appended as
// enhanced-metafile records, and the metafile they make. Coordinates are
// logical units; by default (map mode text, no transform) one logical unit
// is one pixel of the recording's size.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/images/Bitmap.h"
#include "platform/metafile/EmfMetafile.h"
#include "platform/metafile/EmfRecordData.h"

namespace platform {

class TEmfRecorder {
 public:
  // A recording of `width` by `height` pixels at `pixelsPerInch`: its frame
  // is that size in hundredths of a millimetre. Sides below 1 count as 1.
  TEmfRecorder(int width, int height, int pixelsPerInch = 96);

  // Objects: each creation takes the lowest free table index and answers it.
  std::uint32_t CreatePen(TEmfPenStyle style, std::int32_t width, TColor color);
  std::uint32_t ExtCreatePen(const TEmfExtPen& pen);
  std::uint32_t CreateBrush(const TEmfLogBrush& brush);
  std::uint32_t CreateSolidBrush(TColor color) { return CreateBrush({0, color, 0}); }
  std::uint32_t CreateHatchBrush(TEmfHatchStyle hatch, TColor color) {
    return CreateBrush({static_cast<std::uint32_t>(TEmfBrushStyle::Hatched), color, static_cast<std::uint32_t>(hatch)});
  }
  std::uint32_t CreatePatternBrush(const TBitmap& pattern);
  std::uint32_t CreateFont(const TEmfLogFont& font);
  void SelectObject(std::uint32_t index);
  void SelectStockObject(TEmfStockObject object);
  void DeleteObject(std::uint32_t index);

  // State.
  void SetMapMode(TEmfMapMode mode);
  void SetWindowOrg(std::int32_t x, std::int32_t y);
  void SetWindowExt(std::int32_t cx, std::int32_t cy);
  void SetViewportOrg(std::int32_t x, std::int32_t y);
  void SetViewportExt(std::int32_t cx, std::int32_t cy);
  void SetWorldTransform(const TEmfXForm& form);
  void ModifyWorldTransform(const TEmfXForm& form, TEmfTransformMode mode);
  void SetTextColor(TColor color);
  void SetBkColor(TColor color);
  void SetBkMode(TEmfBkMode mode);
  void SetTextAlign(std::uint32_t align);
  void SetPolyFillMode(TEmfPolyFillMode mode);
  void SetRop2(std::uint32_t code);
  void SetStretchBltMode(std::uint32_t mode);
  void SaveDC();
  void RestoreDC(std::int32_t index);

  // Drawing. Points go into 16-bit records when they fit.
  void MoveTo(std::int32_t x, std::int32_t y);
  void LineTo(std::int32_t x, std::int32_t y);
  void Polyline(std::span<const TEmfPointL> points);
  void PolylineTo(std::span<const TEmfPointL> points);
  void Polygon(std::span<const TEmfPointL> points);
  void PolyBezier(std::span<const TEmfPointL> points);
  void PolyBezierTo(std::span<const TEmfPointL> points);
  void PolyPolygon(std::span<const std::vector<TEmfPointL>> figures);
  void PolyPolyline(std::span<const std::vector<TEmfPointL>> figures);
  void Rectangle(const TEmfRectL& rect);
  void Ellipse(const TEmfRectL& box);
  void RoundRect(const TEmfRectL& box, std::int32_t cornerWidth, std::int32_t cornerHeight);
  void Arc(const TEmfRectL& box, TEmfPointL start, TEmfPointL end);
  void Chord(const TEmfRectL& box, TEmfPointL start, TEmfPointL end);
  void Pie(const TEmfRectL& box, TEmfPointL start, TEmfPointL end);
  // ExtTextOutW at (x, y) with the selected font and text alignment; `dx`
  // holds one advance per character or is empty.
  void TextOut(std::int32_t x, std::int32_t y, std::u16string_view text, std::span<const std::int32_t> dx = {},
               std::uint32_t options = 0);
  // The bitmap stretched over `destination` (StretchDIBits, source copy).
  void StretchDraw(const TEmfRectL& destination, const TBitmap& bitmap);
  // The bitmap at (x, y) in its own size (BitBlt, source copy).
  void BitBlt(std::int32_t x, std::int32_t y, const TBitmap& bitmap);
  // The selected brush over the rectangle (a pattern BitBlt).
  void PatBlt(const TEmfRectL& rect);

  // Paths.
  void BeginPath();
  void EndPath();
  void AbortPath();
  void CloseFigure();
  void FillPath();
  void StrokePath();
  void StrokeAndFillPath();
  void SelectClipPath(TEmfRegionMode mode);

  // Clip.
  void IntersectClipRect(const TEmfRectL& rect);
  void ExcludeClipRect(const TEmfRectL& rect);
  // Rectangles in pixels of the recording combined by `mode`; none with
  // Copy removes the clip.
  void SelectClipRects(std::span<const TEmfRectL> rects, TEmfRegionMode mode);

  void Comment(std::span<const std::uint8_t> data);
  void SetDescription(std::u16string_view description);
  // Any record, as it is.
  void Append(TEmfRecord record);

  // The metafile recorded so far (the recorder can go on).
  TEmfMetafile Metafile() const;
  std::vector<std::uint8_t> Bytes() const { return Metafile().Write(); }

 private:
  std::uint32_t TakeIndex();
  void Poly(TEmfRecordType type32, TEmfRecordType type16, std::span<const TEmfPointL> points);
  void PolyPoly(TEmfRecordType type32, TEmfRecordType type16, std::span<const std::vector<TEmfPointL>> figures);

  TEmfHeader FHeader;
  std::vector<TEmfRecord> FRecords;
  std::vector<bool> FUsed{true};  // index 0 is the metafile itself
};

}  // namespace platform
