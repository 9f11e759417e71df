#pragma once
// The replay of a metafile onto the PDF canvas: each record is first
// played into a playing device context, which keeps the metafile's state
// (mapping, transforms, selected objects, text alignment and colour) and
// maps its frame onto the destination rectangle in document units; a
// record that played is then turned into the canvas's own drawing calls
// (lines, curves, shapes, paths, clipping, bitmaps, text), so that the
// picture stays vector graphics and text in the file.
//
// The replay draws inside a graphic state of its own and ends exactly the
// states it began, and the canvas style and recording state are the same
// afterwards as before, also when a canvas call fails. Records it has no
// translation for are passed over with a note in the driver's warnings.

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "docengine/core/document/CanvasKinds.h"
#include "docengine/core/values/QuibRect.h"
#include "platform/graphics/GraphicObjects.h"
#include "platform/metafile/EmfGeometry.h"
#include "platform/metafile/EmfMetafile.h"
#include "platform/metafile/EmfRecordData.h"

namespace platform {
class TEmfPlayingContext;
struct TEmfPen;
struct TEmfBrush;
}  // namespace platform

namespace quib {

class TMetafile;
class TPdfCanvas;

class TMetafileReplay {
 public:
  TMetafileReplay(TPdfCanvas& aCanvas, std::set<std::string>& aWarnings);
  ~TMetafileReplay();
  TMetafileReplay(const TMetafileReplay&) = delete;
  TMetafileReplay& operator=(const TMetafileReplay&) = delete;

  // Plays the metafile with its frame mapped onto aDestination.
  void Play(const TMetafile& aMetafile, const TRect& aDestination);

 private:
  void PlayRecord(const platform::TEmfRecord& aRecord);
  void AddWarning(std::string aText) { FWarnings.insert(std::move(aText)); }

  // Logical coordinates of the playing context to document units; "000"
  // when the context cannot convert them.
  TPoint LogPointToUnit(platform::TEmfPointL aPoint) const;
  // The point in document units; nullopt for one beyond them.
  std::optional<TPoint> ConvertPoint(platform::TEmfPointL aPoint) const;
  static std::optional<TPoint> DevicePointToUnit(platform::TEmfPointD aPoint);
  std::vector<TPoint> LogPointsToUnit(std::span<const platform::TEmfPointL> aPoints) const;
  std::int32_t LogXToUnit(std::int32_t aX) const;
  std::int32_t LogYToUnit(std::int32_t aY) const;
  std::int32_t LogWidthToUnit(std::int32_t aWidth) const;
  std::int32_t LogHeightToUnit(std::int32_t aHeight) const;
  TRect LogRectToUnit(const platform::TEmfRectL& aRect) const;

  // CloseFigure, FillPath, StrokeAndFillPath, StrokePath, SelectClipPath
  // and AbortPath, inside a path.
  void PlayPathRecord(const platform::TEmfRecord& aRecord);
  void PlayPoly(const platform::TEmfRecord& aRecord);
  void PlayPolyPoly(const platform::TEmfRecord& aRecord, bool Closed);
  // Rectangle, Ellipse, RoundRect, Arc, Chord, Pie and ArcTo.
  void PlayShape(const platform::TEmfRecord& aRecord);
  void PlayArc(const platform::TEmfRecord& aRecord);
  // Whether the playing context's transform turns or shears the picture:
  // shapes given by two corners are then drawn as the outline the context
  // made of them, through the transform.
  bool TurnsShapes() const;
  // The outline of the drawing record just played, painted (filled when
  // aFilled) or added to the metafile's open path.
  void DrawOutline(bool aFilled);
  void AddFigure(const platform::TEmfFigure& aFigure);
  // A point of the context's device coordinates (document units); "000"
  // for one beyond them.
  TPoint DeviceToUnit(platform::TEmfPointD aPoint) const;
  // The selected pen's width under the current transform; nothing before
  // the metafile selects a pen.
  void ApplyPenWidth();
  void SaveContext();
  void RestoreContext(std::int32_t aIndex);
  // Ends the states the replay saved down to (not below) aCount.
  void RestoreGraphicStatesTo(int aCount);
  // Loads the canvas styles back down to a history of aDepth entries.
  void RestoreStylesTo(std::size_t aDepth);
  // "000" for a raster code no pen mode has.
  static void CheckRop2(std::uint32_t aCode);
  void ApplyRop2(std::uint32_t aCode);
  void SelectObjectAt(std::uint32_t aIndex);
  void SelectPen(const platform::TEmfPen& aPen);
  // 1 for a plain pen of width 0.
  std::int32_t PenWidthToUnit(const platform::TEmfPen& aPen) const;
  void SelectBrush(const platform::TEmfBrush& aBrush);
  void SelectFont(const platform::TEmfLogFont& aFont);
  // The path painted with the pen or brush cleared for the call.
  void EndPathWithoutPen();
  void EndPathWithoutBrush();
  void PlayBitBlt(const platform::TEmfRecord& aRecord);
  void PlayStretchBlt(const platform::TEmfRecord& aRecord);
  void DrawDib(const platform::TEmfBlt& aBlt, bool CheckRasterOperation);
  void PlayText(const platform::TEmfRecord& aRecord);

  TPdfCanvas& FCanvas;
  std::set<std::string>& FWarnings;
  std::unique_ptr<platform::TEmfPlayingContext> FContext;
  // What SaveDC keeps of the canvas beside the context's state: the count
  // of saved graphic states, the depth of the style history (the style with
  // the pen, brush and font is saved with it), the settings outside the
  // style, and whether a pen was selected.
  struct TSavedDC {
    int StateCount = 0;
    std::size_t StyleDepth = 0;
    TPathFillMode FillMode = TPathFillMode::pfAlternate;
    platform::TPenMode PenMode = platform::TPenMode::pmCopy;
    bool PenSelected = false;
  };
  // The canvas's count of saved graphic states and its style history's
  // depth before the replay began, and the SaveDCs of the metafile still
  // open.
  int FOuterStateCount = 0;
  std::size_t FOuterStyleDepth = 0;
  std::vector<TSavedDC> FSavedDCs;
  bool FPenSelected = false;
};

}  // namespace quib
