// TTovrelCanvas: the drawing hooks of the metafile canvases, each figure
// drawn in page pixels with the canvas style's pen, brush and font onto the
// active layer's or the page's metafile; pages and layers made and ended.

#include "docengine/devices/TovrelCanvas.h"

#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "docengine/content/forms/Control.h"
#include "docengine/content/images/ImageResources.h"
#include "docengine/content/layers/Layer.h"
#include "docengine/content/images/MetafileGraphic.h"
#include "docengine/core/document/Quib.h"
#include "docengine/core/document/SavedCanvasStyle.h"
#include "docengine/core/resources/QuibResourceList.h"
#include "docengine/core/styles/RenderingManager.h"
#include "docengine/devices/LayerResourceAll.h"
#include "docengine/devices/PageRecorder.h"
#include "docengine/devices/Tovrel.h"
#include "platform/metafile/EmfRecordData.h"
#include "platform/metafile/EmfRecordTypes.h"

namespace quib {
namespace {

using platform::TEmfPointL;
using platform::TEmfRectL;

// Keeps the low 24 bits, the three colour bytes of a GDI colour value, and drops the top byte:
// 0x02C0C0C0 would be recorded as 0xC0C0C0.
constexpr platform::TColor ColorMask = 0xFFFFFF;
// GDI's arc directions (SetArcDirection).
constexpr std::uint32_t ArcCounterClockwise = 1;
// DoArc is the one place that selects this direction, and it puts ArcCounterClockwise back
// afterwards.
constexpr std::uint32_t ArcClockwise = 2;
// Bold text's weight.
constexpr std::int32_t BoldWeight = 700;
constexpr std::int32_t NormalWeight = 400;

// The value is carried over by number and not by name, so the two enumerations must keep the same
// order; a style inserted in one of them alone would shift the pens after it.
platform::TEmfPenStyle EmfPenStyle(TPenStyle aStyle) {
  // The canvas's pen styles are GDI's, in GDI's order.
  return static_cast<platform::TEmfPenStyle>(static_cast<std::uint32_t>(aStyle));
}

// The colour is set for each style, but Hatch only for the six hatched ones. The switch has no
// default, so a value outside the list would keep the style that a new TEmfLogBrush starts with.
platform::TEmfLogBrush EmfBrush(TBrushStyle aStyle, platform::TColor aColor) {
  using platform::TEmfBrushStyle;
  using platform::TEmfHatchStyle;
  platform::TEmfLogBrush brush;
  brush.Color = aColor & ColorMask;
  // Captures brush by reference, so that one call sets Style and Hatch together; the hatch pattern
  // has a meaning only when the style is Hatched.
  const auto hatched = [&brush](TEmfHatchStyle hatch) {
    brush.Style = static_cast<std::uint32_t>(TEmfBrushStyle::Hatched);
    brush.Hatch = static_cast<std::uint32_t>(hatch);
  };
  switch (aStyle) {
    case TBrushStyle::bsSolid:
      brush.Style = static_cast<std::uint32_t>(TEmfBrushStyle::Solid);
      break;
    case TBrushStyle::bsClear:
      // A null brush fills nothing, so a figure drawn with it shows its outline alone.
      // DoPaintInteractiveObject relies on this.
      brush.Style = static_cast<std::uint32_t>(TEmfBrushStyle::Null);
      break;
    case TBrushStyle::bsHorizontal:
      hatched(TEmfHatchStyle::Horizontal);
      break;
    case TBrushStyle::bsVertical:
      hatched(TEmfHatchStyle::Vertical);
      break;
    case TBrushStyle::bsFDiagonal:
      hatched(TEmfHatchStyle::FDiagonal);
      break;
    case TBrushStyle::bsBDiagonal:
      hatched(TEmfHatchStyle::BDiagonal);
      break;
    case TBrushStyle::bsCross:
      hatched(TEmfHatchStyle::Cross);
      break;
    case TBrushStyle::bsDiagCross:
      hatched(TEmfHatchStyle::DiagCross);
      break;
  }
  return brush;
}

// The edges are copied as they stand. A rectangle whose right lies left of its left stays that
// way, so callers that care must check, as DoFrameRect does.
TEmfRectL ToEmf(const platform::TPixelRect& aRect) { return {aRect.Left, aRect.Top, aRect.Right, aRect.Bottom}; }

}  // namespace

TTovrelCanvas::TTovrelCanvas(TTovrel& aTovrel) : TQuibCanvas(aTovrel), FTovrel(aTovrel) {}

TTovrelCanvas::~TTovrelCanvas() = default;

// ---- Pages --------------------------------------------------------------------------------

void TTovrelCanvas::Clear() {
  TQuibCanvas::Clear();
  FActivePage.reset();
}

void TTovrelCanvas::BeginPage(bool aPageSetupChanged) {
  // The previous page is freed even when output is off. FActivePage then stays null,
  // TargetRecorder finds no page, and the drawing hooks return without recording unless a layer
  // has a recording of its own.
  FActivePage.reset();
  // The page is made before the base's BeginPage runs, so that anything drawn from there already
  // finds a recording.
  if (CanOutput()) FActivePage = CreatePage();
  TQuibCanvas::BeginPage(aPageSetupChanged);
}

void TTovrelCanvas::EndPage() {
  // The base ends the page first, so that whatever it still draws goes into the recording before
  // Complete closes it.
  TQuibCanvas::EndPage();
  // The completed page stays in FActivePage, where a derived canvas can read it or take it with
  // ReleaseActivePage. Otherwise the next BeginPage, Clear or FreeActivePage frees it.
  if (FActivePage != nullptr) FActivePage->Complete();
}

std::unique_ptr<TTovrelPage> TTovrelCanvas::CreatePage() { return std::make_unique<TTovrelPage>(*this); }

int TTovrelCanvas::PagePixelWidth() const { return WidthToPixels(FTovrel.PageWidth()); }

int TTovrelCanvas::PagePixelHeight() const { return HeightToPixels(FTovrel.PageHeight()); }

platform::TPixelRect TTovrelCanvas::GetBlendRect(const platform::TPixelRect& aDeviceRect) const {
  // The sides are held as doubles so that their product can't overflow an int. A page of 4000 by
  // 4000 has 16,000,000 pixels, so the factor is the square root of 4/16, or 0.5, and the result
  // is 2000 by 2000. The root is needed because the factor applies to both sides. The result
  // starts at 0, 0 wherever aDeviceRect lies.
  const double width = aDeviceRect.Right - aDeviceRect.Left;
  const double height = aDeviceRect.Bottom - aDeviceRect.Top;
  const double pixels = width * height;
  // High zoom or a fine device must not make a blend bitmap beyond the cap.
  const double factor = pixels > MaxBlendPixels ? std::sqrt(MaxBlendPixels / pixels) : 1.0;
  return {0, 0, static_cast<int>(std::nearbyint(width * factor)), static_cast<int>(std::nearbyint(height * factor))};
}

platform::TPixelRect TTovrelCanvas::ScaleRectToDevice(const platform::TPixelRect& aRect) const {
  // Each edge passes through the virtual ScaleToDevice, so a canvas with another device resolution
  // overrides that one method. Here it returns its argument, and the rectangle comes back
  // unchanged.
  return {ScaleToDevice(aRect.Left), ScaleToDevice(aRect.Top), ScaleToDevice(aRect.Right),
          ScaleToDevice(aRect.Bottom)};
}

TQuibLayerResource& TTovrelCanvas::CreateLayerResource(TQuibLayer& aLayer, std::u16string aDescription) {
  TQuib& quib = Quib();
  // The resource must be a TQuibLayerResource_All: TargetRecorder, DoPaintGraphic and DoPaintLayer
  // cast to that type to reach the layer's recording, mask and placement. It is made in the
  // component's resource list and handed back by reference, so the caller doesn't free it.
  return quib.Resources().Make<TQuibLayerResource_All>(quib, aLayer, std::move(aDescription), *this);
}

// ---- Drawing state ---------------------------------------------------------------------------

TPageRecorder* TTovrelCanvas::TargetRecorder() {
  // An active layer takes the drawing only if its resource is of the expected type and has a
  // recorder at the moment. If either fails, the drawing falls through to the page. The layer's
  // recorder is returned even when there is no active page.
  if (TQuibLayer* layer = ActiveLayer()) {
    if (auto* resource = dynamic_cast<TQuibLayerResource_All*>(&layer->LayerResource())) {
      if (TPageRecorder* recorder = resource->Recorder()) return recorder;
    }
  }
  return FActivePage != nullptr ? FActivePage->Recorder() : nullptr;
}

void TTovrelCanvas::ApplyPenAndBrush(TPageRecorder& aTarget) {
  // Runs before each styled figure and not when the style changes, because the target can switch
  // between the page and a layer, and each recording has its own selected pen and brush.
  const TRenderingManager& style = RenderingManager();
  aTarget.SelectPen({EmfPenStyle(style.PenStyle()), WidthToPixels(style.PenWidth()), style.PenColor() & ColorMask});
  aTarget.SelectBrush({EmfBrush(style.BrushStyle(), style.BrushColor())});
}

TPageRecorder* TTovrelCanvas::StyledTarget() {
  TPageRecorder* target = TargetRecorder();
  // Callers test the result for null and then draw; the pen and brush are already selected by that
  // time.
  if (target != nullptr) ApplyPenAndBrush(*target);
  return target;
}

platform::TPixelRect TTovrelCanvas::RectToPixels(const TRect& aRect) const {
  // Each edge is converted as a position, not as a start plus a width. Two rectangles that share
  // an edge therefore get the same pixel for it, with no gap or overlap from rounding.
  return {XToPixels(aRect.Left), YToPixels(aRect.Top), XToPixels(aRect.Right), YToPixels(aRect.Bottom)};
}

// ---- Painting hooks ----------------------------------------------------------------------------

void TTovrelCanvas::DoPaintInteractiveObject(TQuibInteractiveOutput& aObject) {
  // A form field shows where it lies as a silver frame round its client
  // rectangle. Annotations, attachments and media clips live in PDF files
  // and in the viewer; a page drawn on a device shows none of them.
  const auto* control = dynamic_cast<const TQuibControl*>(&aObject);
  if (control == nullptr) return;
  // Rectangle is the canvas's public drawing call. Recording is turned off round it so that the
  // frame, which stands for the control, isn't added to the document as a figure of its own.
  const TRecordingScope notRecorded(RecordingStates(), false);
  // Declared after notRecorded and so destroyed before it: the style is put back while recording
  // is still off.
  const TSavedCanvasStyle saved(*this);
  TRenderingManager& style = RenderingManager();
  // The clear brush leaves whatever lies under the field visible. The style must be set before
  // Rectangle, since DoRectangle reads it through StyledTarget.
  style.SetBrushStyle(TBrushStyle::bsClear);
  style.SetPenStyle(TPenStyle::psSolid);
  style.SetPenColor(FieldFrameColor);
  Rectangle(control->ClientRect());
}

void TTovrelCanvas::DoPaintGraphic(TQuibResource* aResource, TGraphic& aGraphic, const TRect& aRect) {
  TPageRecorder* target = TargetRecorder();
  if (target == nullptr) return;
  // Gives nullptr both for a missing resource and for one that isn't an image; aGraphic is then
  // drawn as passed.
  auto* imageResource = dynamic_cast<TQuibCustomImageResource*>(aResource);
  TGraphic* graphic = &aGraphic;
  if (imageResource != nullptr) {
    // The resource is activated before its graphic is asked for. If it still has none, aGraphic
    // remains the source.
    imageResource->Activate();
    if (imageResource->Graphic() != nullptr) graphic = imageResource->Graphic();
  }
  const platform::TPixelRect rect = RectToPixels(aRect);
  // The absolute values give the size even of a rectangle with swapped edges, while rect itself
  // keeps its direction for StretchDraw.
  const int width = std::abs(rect.Right - rect.Left);
  const int height = std::abs(rect.Bottom - rect.Top);
  // Leaving here also skips the mask below, so no mask is added for an image that wasn't drawn.
  if (width == 0 || height == 0 || graphic->Empty()) return;
  // A metafile is drawn at the size it takes on the page, so that it stays
  // sharp; other graphics are stretched.
  platform::TBitmap pixels;
  // The product is taken in 64 bits because two valid ints can exceed a 32-bit one: 60000 by 60000
  // is 3,600,000,000. A metafile too large to render at page size falls back to its Pixels and is
  // stretched like other graphics.
  if (const auto* metafile = dynamic_cast<const TMetafile*>(graphic);
      metafile != nullptr && platform::TBitmap::SizeAllowed(width, height) &&
      std::int64_t{width} * height <= TMetafile::MaxRasterPixels) {
    pixels = metafile->Rendered(width, height, false);
  } else {
    pixels = graphic->Pixels();
  }
  if (pixels.Empty()) return;
  target->Recorder().StretchDraw(ToEmf(rect), pixels);
  // The mask is added only when a layer is active, and with the same pixel rectangle as the image,
  // so that the two cover each other. An image drawn straight onto the page adds none.
  if (imageResource != nullptr && imageResource->HasAlphaChannel()) {
    if (TQuibLayer* layer = ActiveLayer()) {
      if (auto* layerResource = dynamic_cast<TQuibLayerResource_All*>(&layer->LayerResource())) {
        layerResource->AddImageMask(*imageResource, rect);
      }
    }
  }
}

void TTovrelCanvas::DoPaintLayer(TQuibLayer& aLayer) {
  if (FActivePage == nullptr) return;
  auto* resource = dynamic_cast<TQuibLayerResource_All*>(&aLayer.LayerResource());
  // AbortWithError must not return, because resource is dereferenced right after it.
  if (resource == nullptr) AbortWithError(TQuibMessage::InternalError, "TTovrelCanvas.DoPaintLayer");
  const TRect& placement = resource->Placement();
  // The layer's figures are already on its own recording; the page is given that resource, the
  // corner to place it at and whether it has an alpha channel.
  FActivePage->AddLayer(*resource, {placement.Left, placement.Top}, aLayer.HasAlphaChannel());
}

void TTovrelCanvas::DoTextOut(std::int32_t aX, std::int32_t aY, std::u16string_view aText) {
  TPageRecorder* target = TargetRecorder();
  if (target == nullptr || aText.empty()) return;
  ApplyPenAndBrush(*target);
  const TRenderingManager& style = RenderingManager();
  platform::TEmfLogFont font;
  // The em height in page pixels, from the size in points.
  font.Height = -static_cast<std::int32_t>(std::nearbyint(std::abs(style.FontSize()) * ResY() / 72.0));
  const TFontStyles fontStyle = style.FontStyle();
  font.Weight = fontStyle.Contains(TFontStyle::fsBold) ? BoldWeight : NormalWeight;
  font.Italic = fontStyle.Contains(TFontStyle::fsItalic) ? 1 : 0;
  font.Underline = fontStyle.Contains(TFontStyle::fsUnderline) ? 1 : 0;
  font.StrikeOut = fontStyle.Contains(TFontStyle::fsStrikeOut) ? 1 : 0;
  // GDI counts these angles in tenths of a degree, so 45 degrees becomes 450. Orientation gets the
  // same value so that the characters turn together with their baseline.
  font.Escapement = style.FontDegreeAngle() * 10;
  font.Orientation = font.Escapement;
  // A GDI logical font has room for 32 characters of face name, the closing null included, which
  // leaves 31 for the name.
  font.FaceName = style.FontName().substr(0, 31);
  target->SelectFont(font);
  CheckCharset();
  target->SetTextColor(style.FontColor() & ColorMask);
  // The character spacing goes between the characters as advances of
  // their own widths plus the spacing.
  std::vector<std::int32_t> advances;
  // Without spacing the vector stays empty and TextOut is given no advances.
  if (const std::int32_t spacing = style.CharacterSpacing(); spacing != 0) {
    const std::int32_t extra = WidthToPixels(spacing);
    advances.reserve(aText.size());
    for (std::size_t i = 0; i < aText.size(); ++i) {
      // One advance for each UTF-16 unit, as the text record counts them. Each unit is measured
      // alone, so kerning between neighbours isn't included.
      advances.push_back(XToPixels(TextWidth(aText.substr(i, 1))) + extra);
    }
  }
  target->Recorder().TextOut(XToPixels(aX), YToPixels(aY), aText, advances);
}

// ---- Shapes ------------------------------------------------------------------------------------

void TTovrelCanvas::DoArc(std::int32_t aX1, std::int32_t aY1, std::int32_t aX2, std::int32_t aY2, std::int32_t aX3,
                          std::int32_t aY3, std::int32_t aX4, std::int32_t aY4) {
  TPageRecorder* target = StyledTarget();
  if (target == nullptr) return;
  platform::TEmfRecorder& recorder = target->Recorder();
  const bool clockwise = ArcDirection() == TArcDirection::diClockWise;
  // GDI starts out counterclockwise, so only a clockwise arc needs the extra record. Points 3 and
  // 4 need not lie on the ellipse: the arc starts and ends where the lines from the centre through
  // them cross it.
  if (clockwise) recorder.Append(platform::MakeEmfValue(platform::TEmfRecordType::SetArcDirection, ArcClockwise));
  recorder.Arc(ToEmf(RectToPixels({aX1, aY1, aX2, aY2})), {XToPixels(aX3), YToPixels(aY3)},
               {XToPixels(aX4), YToPixels(aY4)});
  if (clockwise) {
    // The direction is part of the recording's state and would otherwise carry over to later arcs,
    // chords and pies.
    recorder.Append(platform::MakeEmfValue(platform::TEmfRecordType::SetArcDirection, ArcCounterClockwise));
  }
}

void TTovrelCanvas::DoChord(std::int32_t aX1, std::int32_t aY1, std::int32_t aX2, std::int32_t aY2, std::int32_t aX3,
                            std::int32_t aY3, std::int32_t aX4, std::int32_t aY4) {
  TPageRecorder* target = StyledTarget();
  if (target == nullptr) return;
  // The rectangle bounds the whole ellipse, and the chord joins the two ends of the arc with a
  // straight line. ArcDirection isn't read here or in DoPie; both use the direction that DoArc
  // leaves in place.
  target->Recorder().Chord(ToEmf(RectToPixels({aX1, aY1, aX2, aY2})), {XToPixels(aX3), YToPixels(aY3)},
                           {XToPixels(aX4), YToPixels(aY4)});
}

void TTovrelCanvas::DoPie(std::int32_t aX1, std::int32_t aY1, std::int32_t aX2, std::int32_t aY2, std::int32_t aX3,
                          std::int32_t aY3, std::int32_t aX4, std::int32_t aY4) {
  TPageRecorder* target = StyledTarget();
  if (target == nullptr) return;
  // Differs from the chord in how it closes: two lines run from the ends of the arc to the centre.
  target->Recorder().Pie(ToEmf(RectToPixels({aX1, aY1, aX2, aY2})), {XToPixels(aX3), YToPixels(aY3)},
                         {XToPixels(aX4), YToPixels(aY4)});
}

void TTovrelCanvas::DoEllipse(std::int32_t aX1, std::int32_t aY1, std::int32_t aX2, std::int32_t aY2) {
  TPageRecorder* target = StyledTarget();
  if (target == nullptr) return;
  target->Recorder().Ellipse(ToEmf(RectToPixels({aX1, aY1, aX2, aY2})));
}

void TTovrelCanvas::DoRectangle(const TRect& aRect) {
  TPageRecorder* target = StyledTarget();
  if (target == nullptr) return;
  target->Recorder().Rectangle(ToEmf(RectToPixels(aRect)));
}

void TTovrelCanvas::DoRoundRect(const TRect& aRect, std::int32_t aRadiusX, std::int32_t aRadiusY) {
  TPageRecorder* target = StyledTarget();
  if (target == nullptr) return;
  target->Recorder().RoundRect(ToEmf(RectToPixels(aRect)), WidthToPixels(aRadiusX), HeightToPixels(aRadiusY));
}

void TTovrelCanvas::DoFillRect(const TRect& aRect) {
  TPageRecorder* target = StyledTarget();
  if (target == nullptr) return;
  // The brush alone, without an outline.
  target->Recorder().PatBlt(ToEmf(RectToPixels(aRect)));
}

void TTovrelCanvas::DoFrameRect(const TRect& aRect) {
  TPageRecorder* target = TargetRecorder();
  if (target == nullptr) return;
  // A frame one pixel wide in the brush's colour, each side a bar of the brush.
  ApplyPenAndBrush(*target);
  const platform::TPixelRect r = RectToPixels(aRect);
  platform::TEmfRecorder& recorder = target->Recorder();
  // An empty or inverted rectangle draws nothing. Past this test the rectangle is at least one
  // pixel each way, so each bar has a positive size.
  if (r.Right <= r.Left || r.Bottom <= r.Top) return;
  // For the pixels 10, 20, 110, 70 the bars are rows 20 and 69 and columns 10 and 109, since right
  // and bottom are exclusive. The bars overlap at the corners.
  recorder.PatBlt({r.Left, r.Top, r.Right, r.Top + 1});
  recorder.PatBlt({r.Left, r.Bottom - 1, r.Right, r.Bottom});
  recorder.PatBlt({r.Left, r.Top, r.Left + 1, r.Bottom});
  recorder.PatBlt({r.Right - 1, r.Top, r.Right, r.Bottom});
}

void TTovrelCanvas::DoMoveTo(std::int32_t aX, std::int32_t aY) {
  TPageRecorder* target = TargetRecorder();
  if (target == nullptr) return;
  // Goes to whichever recording is the target now. DoLineTo doesn't depend on it, as it moves to
  // its own start.
  target->Recorder().MoveTo(XToPixels(aX), YToPixels(aY));
}

void TTovrelCanvas::DoLineTo(std::int32_t aX, std::int32_t aY) {
  TPageRecorder* target = StyledTarget();
  if (target == nullptr) return;
  platform::TEmfRecorder& recorder = target->Recorder();
  // From the canvas's pen position, which a layer or a new page may not share.
  recorder.MoveTo(XToPixels(PenX()), YToPixels(PenY()));
  // PenX and PenY must still hold the start of the line during this hook, so the pen position may
  // be moved to aX, aY only after it returns.
  recorder.LineTo(XToPixels(aX), YToPixels(aY));
}

namespace {

// Keeps the order and number of the points; an empty span gives an empty vector.
std::vector<TEmfPointL> PointsToPixels(const TTovrelCanvas& aCanvas, std::span<const TPoint> aPoints) {
  std::vector<TEmfPointL> points;
  points.reserve(aPoints.size());
  for (const TPoint& point : aPoints) points.push_back({aCanvas.XToPixels(point.X), aCanvas.YToPixels(point.Y)});
  return points;
}

}  // namespace

void TTovrelCanvas::DoPolyBezier(std::span<const TPoint> aPoints) {
  TPageRecorder* target = StyledTarget();
  if (target == nullptr) return;
  // GDI reads the first point as the start and then three for each curve, two controls and an end,
  // so two joined curves take 7 points. The points are passed on without a check of their number.
  target->Recorder().PolyBezier(PointsToPixels(*this, aPoints));
}

void TTovrelCanvas::DoPolygon(std::span<const TPoint> aPoints) {
  TPageRecorder* target = StyledTarget();
  if (target == nullptr) return;
  // The fill mode stays set in the recording, so it is written for each polygon. It matters where
  // edges cross: a five-pointed star drawn in one stroke keeps an open centre with Alternate and
  // is filled with Winding.
  target->Recorder().SetPolyFillMode(PathFillMode() == TPathFillMode::pfAlternate
                                         ? platform::TEmfPolyFillMode::Alternate
                                         : platform::TEmfPolyFillMode::Winding);
  target->Recorder().Polygon(PointsToPixels(*this, aPoints));
}

void TTovrelCanvas::DoPolyline(std::span<const TPoint> aPoints) {
  TPageRecorder* target = StyledTarget();
  if (target == nullptr) return;
  // Unlike Polygon, this neither joins the last point to the first nor fills, so the selected
  // brush has no effect.
  target->Recorder().Polyline(PointsToPixels(*this, aPoints));
}

// ---- Paths ---------------------------------------------------------------------------------------

void TTovrelCanvas::DoBeginPath() {
  // The path belongs to the recording it was begun on. The figures, DoCloseFigure and DoEndPath
  // must find the same target, so the active layer must not change in between.
  if (TPageRecorder* target = TargetRecorder()) target->Recorder().BeginPath();
}

void TTovrelCanvas::DoCloseFigure() {
  if (TPageRecorder* target = TargetRecorder()) target->Recorder().CloseFigure();
}

void TTovrelCanvas::DoEndPath(TPathEndMode aMode) {
  TPageRecorder* target = TargetRecorder();
  if (target == nullptr) return;
  platform::TEmfRecorder& recorder = target->Recorder();
  // GDI paints or clips with a path only once it is closed, so this comes before each of the modes
  // below.
  recorder.EndPath();
  switch (aMode) {
    case TPathEndMode::pePaint:
      // The path is painted with the pen, brush and fill mode in force at its end, not those set
      // when it was begun.
      ApplyPenAndBrush(*target);
      recorder.SetPolyFillMode(PathFillMode() == TPathFillMode::pfAlternate ? platform::TEmfPolyFillMode::Alternate
                                                                            : platform::TEmfPolyFillMode::Winding);
      recorder.StrokeAndFillPath();
      break;
    case TPathEndMode::peClip:
      // Copy replaces the current clipping region with the path, while And below keeps only what
      // lies in both, so repeated intersecting can only shrink the area.
      recorder.SelectClipPath(platform::TEmfRegionMode::Copy);
      break;
    case TPathEndMode::peClipIntersect:
      recorder.SelectClipPath(platform::TEmfRegionMode::And);
      break;
    case TPathEndMode::peNone:
      // Discards the finished path, so that it leaves no mark and no clipping.
      recorder.AbortPath();
      break;
  }
}

void TTovrelCanvas::DoResetClippingPath() {
  // Copy with no rectangles stands for GDI's null region, which removes the clipping altogether
  // instead of clipping everything away. Only the present target is reset: with a layer active,
  // the page keeps its own clipping.
  if (TPageRecorder* target = TargetRecorder()) target->Recorder().SelectClipRects({}, platform::TEmfRegionMode::Copy);
}

void TTovrelCanvas::DoSetLink(std::int32_t /*aX1*/, std::int32_t /*aY1*/, std::int32_t /*aX2*/, std::int32_t /*aY2*/,
                              std::u16string_view /*aLink*/) {
  // A link is an area of a PDF page or of the viewer; a page drawn on a
  // device has none.
}

}  // namespace quib
