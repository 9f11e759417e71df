#pragma once
// The state-keeping device context a metafile is played into: its object
// table, the selected pen, brush and font, the save/restore stack, the map
// mode with window and viewport, the world transform, the current position,
// the path bracket, text alignment and colours, background mode, fill mode,
// raster code and clip. Playing a record applies what it changes of that
// state; drawing is left to the caller, who asks the context for the
// transform from logical to destination ("device") coordinates, the state,
// and the outline in device coordinates of the drawing record just played.

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "platform/metafile/EmfGeometry.h"
#include "platform/metafile/EmfMetafile.h"
#include "platform/metafile/EmfRecordData.h"
#include "platform/graphics/GraphicObjects.h"

namespace platform {

// A pen as CreatePen or ExtCreatePen made it.
struct TEmfPen {
  std::uint32_t Style = static_cast<std::uint32_t>(TEmfPenStyle::Solid);  // low nibble, caps, joins, type
  std::int32_t Width = 0;  // logical units; 0 is one device pixel
  TColor Color = clBlack;
  bool Extended = false;  // made by ExtCreatePen
  std::vector<std::uint32_t> StyleEntries;
  TEmfPenStyle LineStyle() const { return static_cast<TEmfPenStyle>(Style & EmfPenStyleMask); }
  bool IsNull() const { return LineStyle() == TEmfPenStyle::Null; }
};

struct TEmfBrush {
  std::uint32_t Style = static_cast<std::uint32_t>(TEmfBrushStyle::Solid);
  TColor Color = clWhite;
  std::uint32_t Hatch = 0;
  // The pattern of a DIB pattern brush; empty otherwise.
  TEmfDib Pattern;
  bool IsNull() const { return Style == static_cast<std::uint32_t>(TEmfBrushStyle::Null); }
};

struct TEmfPalette {
  std::vector<std::uint32_t> Entries;
};

// An entry of the object table; monostate for a free one.
using TEmfObject = std::variant<std::monostate, TEmfPen, TEmfBrush, TEmfLogFont, TEmfPalette>;

// One step of the clip: the shape (device coordinates) combined by `Mode`
// with what the steps before left. The plane starts whole.
struct TEmfClipStep {
  TEmfRegionMode Mode = TEmfRegionMode::And;
  // Shared, so that saving the state does not copy it.
  std::shared_ptr<const TEmfFigures> Shape;
  TEmfPolyFillMode FillMode = TEmfPolyFillMode::Alternate;
};

// What SaveDC keeps and RestoreDC gives back.
struct TEmfDcState {
  TEmfPen Pen;
  TEmfBrush Brush;
  TEmfLogFont Font;
  TEmfMapMode MapMode = TEmfMapMode::Text;
  TEmfPointD WindowOrg;
  TEmfPointD WindowExt{1, 1};
  TEmfPointD ViewportOrg;
  TEmfPointD ViewportExt{1, 1};
  TEmfMatrix World;
  TEmfPointD CurrentPosition;  // logical
  std::uint32_t TextAlign = 0;
  TColor TextColor = clBlack;
  TColor BkColor = clWhite;
  TEmfBkMode BkMode = TEmfBkMode::Opaque;
  TEmfPolyFillMode PolyFillMode = TEmfPolyFillMode::Alternate;
  std::uint32_t Rop2 = EmfR2CopyPen;
  std::uint32_t StretchBltMode = 1;
  bool ArcClockwise = false;
  double MiterLimit = 10;
  TEmfPointL BrushOrg;
  // No steps: not clipped.
  std::vector<TEmfClipStep> Clip;
};

// How a played record was taken.
enum class TEmfPlayResult : std::uint8_t {
  State,    // changed the state only (or nothing to change)
  Drawing,  // draws: the caller draws it; Outline() holds its figures
  Skipped,  // a type the context does not know, or a value it does not take (a warning says which)
  Failed,   // its data do not hold what its type needs (a warning says why); the state is unchanged
};

// What a drawing record asks of whoever draws it.
enum class TEmfDrawingKind : std::uint8_t {
  Text,        // ExtTextOut: the record's text
  Bitmap,      // the bitmap records: the record's bitmap, or its pattern without one
  FillPath,    // the outline filled with the brush alone
  StrokePath,  // the outline stroked with the pen alone
  Outline,     // a figure: filled (when OutlineFilled) and stroked, unless a path bracket takes it
};
TEmfDrawingKind EmfDrawingKindOf(const TEmfRecord& record);

// The pen mode a SetROP2 code stands for; nullopt for a code outside 1..16.
std::optional<TPenMode> EmfPenModeOfRop2(std::uint32_t code);

// The object a stock-object number stands for; monostate for a number that
// names none.
TEmfObject EmfStockObject(std::uint32_t number);

class TEmfPlayingContext {
 public:
  // The most steps a clip keeps and the most figures a path holds; beyond
  // them a record is skipped with a warning.
  static constexpr std::size_t MaxClipSteps = 64;
  static constexpr std::size_t MaxPathFigures = 1u << 16;
  static constexpr std::size_t MaxSaveDepth = 1u << 12;
  static constexpr std::size_t MaxClipRects = 1u << 12;

  // A context that maps the metafile's frame onto `destination` (device
  // coordinates), with the default state and an object table of the
  // header's size.
  TEmfPlayingContext(const TEmfHeader& header, const TEmfRectD& destination);

  // Applies the record's effect on the state. For a drawing record the
  // outline is computed (and added to the path inside a path bracket, and
  // the current position moved); FillPath, StrokePath and StrokeAndFillPath
  // give the path as the outline. Never throws for the record's bytes.
  TEmfPlayResult Play(const TEmfRecord& record);

  // Logical to device coordinates: world transform, window and viewport of
  // the map mode, then the frame onto the destination.
  TEmfPointD LogicalToDevice(TEmfPointD point) const { return Transform().Apply(point); }
  TEmfPointD LogicalToDevice(TEmfPointL point) const { return LogicalToDevice(TEmfPointD{double(point.X), double(point.Y)}); }
  TEmfRectD LogicalToDevice(const TEmfRectL& rect) const;
  // A length along x or y: the converted end less the converted origin, signed.
  double LogicalWidthToDevice(double width) const;
  double LogicalHeightToDevice(double height) const;
  const TEmfMatrix& Transform() const { return FTransform; }
  // Reference-device pixels (as ExtSelectClipRgn rectangles count) to device coordinates.
  const TEmfMatrix& ReferenceToDevice() const { return FPlayback; }

  // The pen width in device units (one device pixel for width 0 of a cosmetic pen).
  double PenWidthInDevice() const;
  // The selected font's height in device units by the map mode and
  // transforms, keeping its sign (negative: em height; positive: cell height).
  double FontHeightInDevice() const;

  const TEmfDcState& State() const { return FState; }
  // Levels saved by SaveDC and not yet restored.
  std::size_t SaveDepth() const { return FSaved.size(); }
  // The levels the last RestoreDC took back (0 for one that failed).
  std::size_t LastRestoredLevels() const { return FLastRestored; }

  // The object at a table index, or the stock object of an index with
  // EmfStockObjectBit; monostate for none.
  TEmfObject Object(std::uint32_t index) const;

  // Between BeginPath and EndPath.
  bool InPathBracket() const { return FInPath; }
  // The path being built or ended and not yet used, device coordinates.
  const TEmfFigures& Path() const { return FPath; }
  // The figures of the drawing record just played, device coordinates.
  const TEmfFigures& Outline() const { return FOutline; }
  // Whether that outline is filled (closed shapes) or only stroked.
  bool OutlineFilled() const { return FOutlineFilled; }
  // The current position in device coordinates.
  TEmfPointD CurrentPositionInDevice() const { return LogicalToDevice(FState.CurrentPosition); }

  // What the context skipped, each text once, sorted.
  const std::set<std::string>& Warnings() const { return FWarnings; }

 private:
  TEmfPlayResult PlayState(const TEmfRecord& record);
  // nullopt for a record that does not draw.
  std::optional<TEmfPlayResult> PlayDrawing(const TEmfRecord& record);
  TEmfPlayResult PlayPathUse(const TEmfRecord& record);
  void CreateObject(std::uint32_t index, TEmfObject object);
  void SelectObjectAt(std::uint32_t index);
  void AddClip(TEmfRegionMode mode, TEmfFigures shape, TEmfPolyFillMode fillMode);
  void UseOutline(TEmfFigures figures, bool filled, bool continuesFigure);
  void Restore(std::int32_t index);
  void UpdateTransform();
  TEmfPlayResult Skip(const std::string& warning);

  TEmfMatrix PageTransform() const;
  TEmfPointD LogicalUnitInPixels() const;

  TEmfHeader FHeader;
  TEmfMatrix FPlayback;
  TEmfMatrix FTransform;
  TEmfDcState FState;
  std::vector<TEmfDcState> FSaved;
  std::vector<TEmfObject> FObjects;
  bool FInPath = false;
  TEmfFigures FPath;
  TEmfFigures FOutline;
  bool FOutlineFilled = false;
  std::size_t FLastRestored = 0;
  std::set<std::string> FWarnings;
};

}  // namespace platform
