// Drawing a played metafile with cairo: outlines filled and stroked with
// the selected brush and pen, text through cairo's FreeType faces, bitmaps
// stretched, all inside the clip the records set.

#include "platform/metafile/EmfRasterizer.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/metafile/EmfPlayingContext.h"
#include "platform/metafile/EmfRecordData.h"
#include "platform/fonts/FontResolver.h"
#include "platform/text/Utf8.h"

namespace platform {

namespace {

// Paints the drawing records of a metafile with cairo straight into the memory of a 32-bit bitmap.
// The bitmap's pixels are premultiplied first, the records are run through a rasterizer, and the
// alpha is divided out again at the end. A record goes first to the playing context, which keeps
// the device state; one that it reports as drawing then reaches a draw method, which takes pen,
// brush, font, clip and transform from that state. Drawing happens between BeginClipped and
// EndClipped, which restore cairo's state and apply the clip. Unreadable bitmaps and missing fonts
// become warnings, and the playing goes on.
struct TCairoDeleter {
  void operator()(cairo_t* cr) const { cairo_destroy(cr); }
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
  void operator()(cairo_pattern_t* pattern) const { cairo_pattern_destroy(pattern); }
  void operator()(cairo_font_face_t* face) const { cairo_font_face_destroy(face); }
};
using TCairo = std::unique_ptr<cairo_t, TCairoDeleter>;
using TSurface = std::unique_ptr<cairo_surface_t, TCairoDeleter>;
using TPattern = std::unique_ptr<cairo_pattern_t, TCairoDeleter>;
using TFontFace = std::unique_ptr<cairo_font_face_t, TCairoDeleter>;

// Red sits in the low byte, then green, then blue: 0x0080FF gives red 1.0, green 128/255 and blue
// 0. Bits above the lowest 24 are ignored.
void SetColor(cairo_t* cr, TColor color) {
  cairo_set_source_rgb(cr, (color & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0, ((color >> 16) & 0xFF) / 255.0);
}

// Replaces the current path instead of adding to it. Cairo transforms points as they are added, so
// the matrix has to be in place before this call.
void AddFigures(cairo_t* cr, const TEmfFigures& figures) {
  cairo_new_path(cr);
  for (const TEmfFigure& figure : figures) {
    cairo_move_to(cr, figure.Start.X, figure.Start.Y);
    for (const TEmfSegment& segment : figure.Segments) {
      if (segment.Bezier) {
        cairo_curve_to(cr, segment.Control1.X, segment.Control1.Y, segment.Control2.X, segment.Control2.Y,
                       segment.End.X, segment.End.Y);
      } else {
        cairo_line_to(cr, segment.End.X, segment.End.Y);
      }
    }
    // Closing makes a stroke join the last segment to the first; an open figure would get two line
    // caps there. A fill looks the same either way.
    if (figure.Closed) cairo_close_path(cr);
  }
}

// Whatever is not Winding counts as even-odd.
cairo_fill_rule_t FillRule(TEmfPolyFillMode mode) {
  return mode == TEmfPolyFillMode::Winding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD;
}

// A pf32bit bitmap as a cairo surface of its own (premultiplied), opaque
// unless `keepAlpha`.
TSurface SurfaceOf(const TBitmap& source, bool keepAlpha) {
  const TBitmap bitmap = source.PixelFormat() == TPixelFormat::pf32bit ? source : source.Converted(TPixelFormat::pf32bit);
  TSurface surface(cairo_image_surface_create(keepAlpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, bitmap.Width(),
                                              bitmap.Height()));
  // Cairo requires a flush before its pixels are touched directly and a mark_dirty afterwards.
  cairo_surface_flush(surface.get());
  unsigned char* data = cairo_image_surface_get_data(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  // Cairo gives no data pointer for a surface in an error state, for instance after a failed
  // allocation; the surface then goes back to the caller unfilled.
  if (data == nullptr) return surface;
  for (int y = 0; y < bitmap.Height(); ++y) {
    const std::span<const std::uint8_t> row = bitmap.ScanLine(y);
    // The stride is in bytes, so the row is found in bytes before the cast to pixels. The wider
    // type keeps the product from overflowing an int on large bitmaps.
    auto* out = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < bitmap.Width(); ++x) {
      // The source bytes run blue, green, red, alpha. An alpha of 255 leaves a colour as it is; at
      // alpha 128 a value of 200 becomes (25600 + 127) / 255 = 100.
      const std::uint32_t a = keepAlpha ? row[4 * x + 3] : 255;
      const auto premultiplied = [a](std::uint32_t c) { return (c * a + 127) / 255; };
      // Cairo defines its pixels as native 32-bit words, so building the word with shifts is right
      // on either byte order.
      out[x] = a << 24 | premultiplied(row[4 * x + 2]) << 16 | premultiplied(row[4 * x + 1]) << 8 | premultiplied(row[4 * x]);
    }
  }
  cairo_surface_mark_dirty(surface.get());
  return surface;
}

// Dash lengths of the pen styles in pen widths.
std::vector<double> DashesOf(TEmfPenStyle style) {
  switch (style) {
    case TEmfPenStyle::Dash:
      return {3, 1};
    case TEmfPenStyle::Dot:
      return {1, 1};
    case TEmfPenStyle::DashDot:
      return {3, 1, 1, 1};
    case TEmfPenStyle::DashDotDot:
      return {3, 1, 1, 1, 1, 1};
    // An empty list means an undashed line. UserStyle also ends up here, and SetPenSource then
    // appends the pen's own entries.
    default:
      return {};
  }
}

// Hatch lines over an 8 by 8 tile, in the platform's hatch order.
void DrawHatch(cairo_t* cr, std::uint32_t hatch) {
  const auto line = [cr](double x0, double y0, double x1, double y1) {
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
  };
  switch (static_cast<TEmfHatchStyle>(hatch)) {
    case TEmfHatchStyle::Horizontal:
      // A line one pixel wide centred on 3.5 covers pixel row 3 exactly; at a whole number it
      // would be smeared over two rows.
      line(0, 3.5, 8, 3.5);
      break;
    case TEmfHatchStyle::Vertical:
      line(3.5, 0, 3.5, 8);
      break;
    case TEmfHatchStyle::FDiagonal:
      // The diagonals run from corner to corner so that they continue in the neighbouring tile
      // when the pattern repeats.
      line(0, 0, 8, 8);
      break;
    case TEmfHatchStyle::BDiagonal:
      line(0, 8, 8, 0);
      break;
    case TEmfHatchStyle::Cross:
      line(0, 3.5, 8, 3.5);
      line(3.5, 0, 3.5, 8);
      break;
    // Hatch values without a case of their own are drawn as crossed diagonals as well.
    default:
      line(0, 0, 8, 8);
      line(0, 8, 8, 0);
      break;
  }
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

// Font sizes in pixels: beyond the first glyphs are drawn as outlines;
// the second is the largest drawn (larger sizes make cairo's font cache
// fail and lose memory).
constexpr double MaxGlyphImageSize = 256;
constexpr double MaxFontSize = 10000;

// One instance serves one run. It borrows the metafile and the cairo context, so both must outlive
// it, while the mask and the font faces belong to it.
class TEmfRasterizer {
 public:
  TEmfRasterizer(const TEmfMetafile& metafile, cairo_t* cr, const TEmfRectD& destination)
      : FMetafile(metafile), FCr(cr), FDc(metafile.Header(), destination) {}

  // The context plays a record before it is drawn, so drawing sees the state with that record
  // applied. Warnings of the context and of the drawing end up in one set, which lists a repeated
  // problem once.
  std::set<std::string> Run() {
    for (const TEmfRecord& record : FMetafile.Records()) {
      if (FDc.Play(record) != TEmfPlayResult::Drawing) continue;
      // A cairo error sticks to its context and turns later calls into no-ops, so going on would
      // draw nothing more.
      if (cairo_status(FCr) != CAIRO_STATUS_SUCCESS) break;
      Draw(record);
    }
    std::set<std::string> warnings = FDc.Warnings();
    warnings.insert(FWarnings.begin(), FWarnings.end());
    return warnings;
  }

 private:
  void Draw(const TEmfRecord& record);
  void DrawOutline(bool fill, bool stroke);
  void DrawText(const TEmfRecord& record);
  void DrawBitmap(const TEmfRecord& record);
  bool SetBrushSource();
  bool SetPenSource();
  void BeginClipped();
  void EndClipped();
  cairo_surface_t* ClipMask();
  cairo_font_face_t* FaceFor(const TEmfLogFont& font, ResolvedFace& resolved);

  const TEmfMetafile& FMetafile;
  cairo_t* FCr;
  TEmfPlayingContext FDc;
  std::set<std::string> FWarnings;
  // The clip steps FMask was built from; ClipMask compares them with the current ones to see
  // whether the mask still holds.
  std::vector<TEmfClipStep> FMaskClip;
  TSurface FMask;
  // Set by BeginClipped and read by EndClipped. A single flag cannot describe nested pairs, so the
  // two must not be nested.
  bool FClipped = false;
  // Faces by font file path and index within the file. They stay until the rasterizer goes, so the
  // pointers FaceFor returns are good for the whole run.
  std::map<std::pair<std::string, long>, TFontFace> FFaces;
};

// Builds the clip as an alpha plane by replaying its steps in order, and keeps it while the steps
// stay the same. Without the cache a clipped record would cost a repaint of the whole plane.
cairo_surface_t* TEmfRasterizer::ClipMask() {
  const std::vector<TEmfClipStep>& clip = FDc.State().Clip;
  const bool same = FMask && clip.size() == FMaskClip.size() &&
                    std::equal(clip.begin(), clip.end(), FMaskClip.begin(), [](const auto& a, const auto& b) {
                      return a.Mode == b.Mode && a.Shape == b.Shape && a.FillMode == b.FillMode;
                    });
  if (same) return FMask.get();
  // Inside a pushed group cairo_get_target still answers the original surface, so the mask gets
  // the size of the drawing and lines up with it at (0, 0).
  cairo_surface_t* target = cairo_get_target(FCr);
  FMask.reset(cairo_image_surface_create(CAIRO_FORMAT_A8, cairo_image_surface_get_width(target),
                                         cairo_image_surface_get_height(target)));
  const TCairo cr(cairo_create(FMask.get()));
  cairo_set_source_rgba(cr.get(), 0, 0, 0, 1);
  cairo_paint(cr.get());  // the plane starts whole
  for (const TEmfClipStep& step : clip) {
    switch (step.Mode) {
      // Copy throws away the clip so far: the plane is emptied and the shape is then painted on
      // it.
      case TEmfRegionMode::Copy:
        cairo_set_operator(cr.get(), CAIRO_OPERATOR_CLEAR);
        cairo_paint(cr.get());
        cairo_set_operator(cr.get(), CAIRO_OPERATOR_OVER);
        break;
      case TEmfRegionMode::And:
        // IN also acts outside the shape and clears the mask there, which is what makes this an
        // intersection.
        cairo_set_operator(cr.get(), CAIRO_OPERATOR_IN);
        break;
      case TEmfRegionMode::Or:
        cairo_set_operator(cr.get(), CAIRO_OPERATOR_OVER);
        break;
      case TEmfRegionMode::Xor:
        // With a fully opaque source, XOR keeps the places covered by just one of the old mask and
        // the shape.
        cairo_set_operator(cr.get(), CAIRO_OPERATOR_XOR);
        break;
      case TEmfRegionMode::Diff:
        // DEST_OUT erases the shape from the mask and leaves the rest untouched.
        cairo_set_operator(cr.get(), CAIRO_OPERATOR_DEST_OUT);
        break;
    }
    AddFigures(cr.get(), *step.Shape);
    cairo_set_fill_rule(cr.get(), FillRule(step.FillMode));
    cairo_fill(cr.get());
  }
  FMaskClip = clip;
  return FMask.get();
}

// With clip steps present the drawing goes into a temporary group that EndClipped lays down
// through the mask. An empty clip means no limit and saves the cost of the group. Each call needs
// its EndClipped, early returns included.
void TEmfRasterizer::BeginClipped() {
  FClipped = !FDc.State().Clip.empty();
  cairo_save(FCr);
  if (FClipped) cairo_push_group(FCr);
}

void TEmfRasterizer::EndClipped() {
  if (FClipped) {
    // Popping the group also brings back the matrix from before the drawing. The mask is therefore
    // placed in surface pixels whatever translation, rotation or scale was used in between.
    cairo_pop_group_to_source(FCr);
    cairo_mask_surface(FCr, ClipMask(), 0, 0);
  }
  cairo_restore(FCr);
}

// Makes the selected brush cairo's source. False means there is nothing to fill with, and the
// caller then skips the fill.
bool TEmfRasterizer::SetBrushSource() {
  const TEmfBrush& brush = FDc.State().Brush;
  switch (static_cast<TEmfBrushStyle>(brush.Style)) {
    case TEmfBrushStyle::Solid:
      SetColor(FCr, brush.Color);
      return true;
    case TEmfBrushStyle::Hatched: {
      const bool opaque = FDc.State().BkMode == TEmfBkMode::Opaque;
      TSurface tile(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8));
      const TCairo cr(cairo_create(tile.get()));
      // With a transparent background the tile stays clear between its lines, so what was drawn
      // before shows through.
      if (opaque) {
        SetColor(cr.get(), FDc.State().BkColor);
        cairo_paint(cr.get());
      }
      SetColor(cr.get(), brush.Color);
      DrawHatch(cr.get(), brush.Hatch);
      TPattern pattern(cairo_pattern_create_for_surface(tile.get()));
      cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_REPEAT);
      // The source keeps its own references to the pattern and the tile, so the local owners may
      // let go on return.
      cairo_set_source(FCr, pattern.get());
      return true;
    }
    case TEmfBrushStyle::DibPattern:
    case TEmfBrushStyle::DibPatternPt: {
      const std::optional<TBitmap> bitmap = EmfDibToBitmap(brush.Pattern);
      if (!bitmap) {
        FWarnings.insert("Pattern brush bitmap not readable");
        // An unreadable pattern is replaced with black, so the shape still appears, and a warning
        // is left.
        SetColor(FCr, clBlack);
        return true;
      }
      TSurface tile = SurfaceOf(*bitmap, false);
      TPattern pattern(cairo_pattern_create_for_surface(tile.get()));
      cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_REPEAT);
      cairo_set_source(FCr, pattern.get());
      return true;
    }
    default:
      return false;
  }
}

// Sets colour, width, dashes, caps, joins and miter limit for the next stroke. False means that no
// stroke is to be made. The settings last until EndClipped restores cairo's state.
bool TEmfRasterizer::SetPenSource() {
  const TEmfDcState& state = FDc.State();
  const TEmfPen& pen = state.Pen;
  if (pen.IsNull() || state.Rop2 == 11) return false;  // R2_NOP draws nothing
  TColor color = pen.Color;
  if (state.Rop2 == EmfR2Black) color = clBlack;
  if (state.Rop2 == EmfR2White) color = clWhite;
  // Each colour byte is inverted: 0x0000FF becomes 0xFFFF00. The mask drops the bits above the
  // colour.
  if (state.Rop2 == 4) color = ~color & 0xFFFFFF;  // R2_NOTCOPYPEN
  SetColor(FCr, color);
  // A pen wider than the surface around it looks the same as one just as
  // wide: the cap spares cairo from stroking widths of millions of pixels.
  cairo_surface_t* target = cairo_get_target(FCr);
  const double widest = 2.0 * (cairo_image_surface_get_width(target) + cairo_image_surface_get_height(target));
  // On an 800 by 600 surface the cap is 2 * 1400 = 2800 pixels. The inner max keeps the upper
  // bound above 0.5, as std::clamp requires, even if the surface reports a size of 0.
  const double width = std::clamp(FDc.PenWidthInDevice(), 0.5, std::max(widest, 1.0));
  cairo_set_line_width(FCr, width);
  std::vector<double> dashes = DashesOf(pen.LineStyle());
  if (pen.LineStyle() == TEmfPenStyle::UserStyle) {
    // Cairo goes into an error state when all dash lengths are 0, and that would end the run; the
    // small minimum prevents it.
    for (const std::uint32_t entry : pen.StyleEntries) dashes.push_back(std::max<double>(entry, 0.1));
  }
  // Dashes of a cosmetic pen are measured in steps of 3 pixels, others in pen widths. A Dash pen
  // of {3, 1} gives 9 on and 3 off when cosmetic, 15 and 5 with a geometric width of 5.
  const bool cosmetic = pen.Width == 0 || (pen.Extended && (pen.Style & EmfPenGeometric) == 0);
  for (double& dash : dashes) dash *= cosmetic ? 3 : width;
  // A list of more than 64 entries is not applied, which leaves the line solid. An empty list
  // turns dashing off.
  if (dashes.size() <= 64) cairo_set_dash(FCr, dashes.data(), static_cast<int>(dashes.size()), 0);
  const std::uint32_t cap = pen.Style & EmfPenEndCapMask;
  const std::uint32_t join = pen.Style & EmfPenJoinMask;
  cairo_set_line_cap(FCr, cap == EmfPenEndCapFlat ? CAIRO_LINE_CAP_BUTT
                          : cap == EmfPenEndCapSquare ? CAIRO_LINE_CAP_SQUARE : CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(FCr, join == EmfPenJoinBevel ? CAIRO_LINE_JOIN_BEVEL
                           : join == EmfPenJoinMiter ? CAIRO_LINE_JOIN_MITER : CAIRO_LINE_JOIN_ROUND);
  cairo_set_miter_limit(FCr, std::clamp(state.MiterLimit, 1.0, 100.0));
  return true;
}

// The fill comes first so that the pen's inner half lies on top of it.
void TEmfRasterizer::DrawOutline(bool fill, bool stroke) {
  if (FDc.Outline().empty()) return;
  BeginClipped();
  AddFigures(FCr, FDc.Outline());
  if (fill && SetBrushSource()) {
    cairo_set_fill_rule(FCr, FillRule(FDc.State().PolyFillMode));
    // Preserving the path lets the stroke below use it again.
    cairo_fill_preserve(FCr);
  }
  if (stroke && SetPenSource()) {
    // A thin line covers the pixels to the right of and below its
    // coordinates, as the platform draws it, not half of two rows.
    if (FDc.PenWidthInDevice() < 1.5) {
      cairo_translate(FCr, 0.5, 0.5);
      // Cairo stored the first path in device coordinates, so the shift does not move it and it
      // has to be added again. A line of width 1 at y = 10 then covers 10 to 11 instead of 9.5 to
      // 10.5.
      AddFigures(FCr, FDc.Outline());
    }
    cairo_stroke(FCr);
  }
  // The path is not part of what cairo_save covers. After a fill without a stroke it would still
  // be there and join the next rectangle DrawText or DrawBitmap fills.
  cairo_new_path(FCr);
  EndClipped();
}

void TEmfRasterizer::Draw(const TEmfRecord& record) {
  switch (EmfDrawingKindOf(record)) {
    case TEmfDrawingKind::Text:
      DrawText(record);
      return;
    case TEmfDrawingKind::Bitmap:
      DrawBitmap(record);
      return;
    case TEmfDrawingKind::FillPath:
      DrawOutline(true, false);
      return;
    case TEmfDrawingKind::StrokePath:
      DrawOutline(false, true);
      return;
    case TEmfDrawingKind::Outline:
      // Within a path bracket a shape is not drawn by itself; filling and stroking the path have
      // record kinds of their own above.
      if (!FDc.InPathBracket()) DrawOutline(FDc.OutlineFilled(), true);
      return;
  }
}

// Finds the font file for the logical font and answers a cairo face for it, made on first use.
// `resolved` is filled for the caller, who needs the metrics. A FontError passes through to
// DrawText.
cairo_font_face_t* TEmfRasterizer::FaceFor(const TEmfLogFont& font, ResolvedFace& resolved) {
  const std::string family = font.FaceName.empty() ? std::string("Arial") : Utf16ToUtf8(font.FaceName);
  // The resolver is asked for bold or not bold: weights up to 400 count as regular, 500 and 700
  // alike as bold.
  resolved = ResolveFace(family, font.Weight > 400, font.Italic != 0);
  const std::pair<std::string, long> key{resolved.Face->File().string(), resolved.Face->Index()};
  TFontFace& face = FFaces[key];
  if (!face) {
    FcPattern* pattern = FcPatternCreate();
    // Naming the file and index makes cairo load that very face, the one whose metrics the text is
    // laid out with, instead of searching by family.
    FcPatternAddString(pattern, FC_FILE, reinterpret_cast<const FcChar8*>(key.first.c_str()));
    FcPatternAddInteger(pattern, FC_INDEX, static_cast<int>(key.second));
    face.reset(cairo_ft_font_face_create_for_pattern(pattern));
    FcPatternDestroy(pattern);
  }
  return face.get();
}

// Paints the opaque rectangle, sizes the font, places the glyphs along a baseline starting at 0
// and then moves that baseline to its place. The layout comes before the rotation, so widths and
// advances are plain distances along the line.
void TEmfRasterizer::DrawText(const TEmfRecord& record) {
  const TEmfText text = ReadEmfText(record);
  const TEmfDcState& state = FDc.State();
  // A record without characters still has work to do when it asks for its rectangle to be filled.
  if (text.Chars.empty() && (text.Options & EmfEtoOpaque) == 0) return;
  BeginClipped();
  if ((text.Options & EmfEtoOpaque) != 0) {
    const TEmfRectD box = FDc.LogicalToDevice(text.Rect);
    SetColor(FCr, state.BkColor);
    // A mirroring transform can put the right edge left of the left one, hence the minimum and the
    // absolute sizes.
    cairo_rectangle(FCr, std::min(box.Left, box.Right), std::min(box.Top, box.Bottom), std::abs(box.Width()),
                    std::abs(box.Height()));
    cairo_fill(FCr);
  }
  if (text.Chars.empty()) {
    EndClipped();
    return;
  }
  ResolvedFace resolved;
  cairo_font_face_t* face = nullptr;
  try {
    face = FaceFor(state.Font, resolved);
  } catch (const FontError& error) {
    FWarnings.insert(std::string("Font not found: ") + error.what());
    EndClipped();
    return;
  }
  const FaceInfo& info = resolved.Face->Info();
  const double height = FDc.FontHeightInDevice();
  // The maximum of 1 guards the division below against a font whose metrics are 0.
  const double cell = std::max(1, info.WinAscent + info.WinDescent);
  // A negative height is the em size itself, a positive one the height of ascent plus descent.
  // With 2048 units per em, ascent 1854 and descent 434, a height of 40 gives 40 * 2048 / 2288 =
  // 35.8, while -40 gives 40. A height of 0 falls back to 16 logical units.
  double em = height < 0 ? -height : height > 0 ? height * info.UnitsPerEm / cell : 16 * std::abs(FDc.LogicalHeightToDevice(1));
  em = std::clamp(em, 0.01, MaxFontSize);
  const double ascent = em * info.WinAscent / std::max(1, info.UnitsPerEm);
  const double descent = em * info.WinDescent / std::max(1, info.UnitsPerEm);

  // The baseline's direction: the escapement (counter-clockwise) and the
  // rotation the transforms give the x axis.
  const TEmfPointD xAxis = FDc.Transform().ApplyToVector({1, 0});
  // Escapement is in tenths of a degree. Device y grows downwards, so a counter-clockwise turn is
  // subtracted: 900 gives -90 degrees and text running upwards.
  const double angle = std::atan2(xAxis.Y, xAxis.X) - state.Font.Escapement / 10.0 * std::numbers::pi / 180;
  cairo_set_font_face(FCr, face);
  cairo_set_font_size(FCr, em);
  std::string utf8 = Utf16ToUtf8(text.Chars);
  // Starting from null makes cairo allocate the array, which is released with cairo_glyph_free
  // after drawing.
  cairo_glyph_t* glyphs = nullptr;
  int glyphCount = 0;
  cairo_scaled_font_t* scaled = cairo_get_scaled_font(FCr);
  if (cairo_scaled_font_text_to_glyphs(scaled, 0, 0, utf8.c_str(), static_cast<int>(utf8.size()), &glyphs, &glyphCount,
                                       nullptr, nullptr, nullptr) != CAIRO_STATUS_SUCCESS) {
    FWarnings.insert("Text not shaped");
    EndClipped();
    return;
  }
  // Advances: the record's, when it gives one per character, else the font's.
  const double xScale = std::abs(FDc.LogicalWidthToDevice(1));
  // With EmfEtoPdy the advances come in pairs, and the second of a pair is passed over here.
  const std::size_t step = (text.Options & EmfEtoPdy) != 0 ? 2 : 1;
  // Advances can be matched to glyphs just when there is one glyph per UTF-16 unit; a surrogate
  // pair breaks that. Advances 10, 12 and 9 at a scale of 2 put the glyphs at 0, 20 and 44.
  if (!text.Dx.empty() && static_cast<std::size_t>(glyphCount) == text.Chars.size()) {
    double x = 0;
    for (int i = 0; i < glyphCount; ++i) {
      glyphs[i].x = x;
      glyphs[i].y = 0;
      x += text.Dx[static_cast<std::size_t>(i) * step] * xScale;
    }
  }
  double width = 0;
  if (glyphCount > 0) {
    cairo_text_extents_t last;
    cairo_glyph_extents(FCr, &glyphs[glyphCount - 1], 1, &last);
    // The width runs to the end of the last glyph's advance, not of its ink, as alignment,
    // background and underline need it.
    width = glyphs[glyphCount - 1].x + last.x_advance;
    if (!text.Dx.empty() && static_cast<std::size_t>(glyphCount) == text.Chars.size()) {
      // In the example above this is 44 + 9 * 2 = 62.
      width = glyphs[glyphCount - 1].x + text.Dx[static_cast<std::size_t>(glyphCount - 1) * step] * xScale;
    }
  }
  const bool updateCp = (state.TextAlign & EmfTaUpdateCp) != 0;
  const TEmfPointD origin = updateCp ? FDc.CurrentPositionInDevice() : FDc.LogicalToDevice(text.Reference);
  double dx = 0;
  double dy = 0;
  const std::uint32_t horizontal = state.TextAlign & EmfTaHorizontalMask;
  // The text is moved back along its baseline: a width of 62 shifts by -31 when centred and by -62
  // when right-aligned.
  if (horizontal == EmfTaCenter) dx = -width / 2;
  else if (horizontal == EmfTaRight) dx = -width;
  const std::uint32_t vertical = state.TextAlign & EmfTaVerticalMask;
  // dy leads from the reference point to the baseline: none for baseline alignment, up by the
  // descent for bottom, down by the ascent otherwise.
  if (vertical == EmfTaBaseline) dy = 0;
  else if (vertical == EmfTaBottom) dy = -descent;
  else dy = ascent;

  cairo_translate(FCr, origin.X, origin.Y);
  cairo_rotate(FCr, angle);
  // Cairo applies the latest transform to a point first: glyphs are shifted by the alignment,
  // turned about the reference point and then moved to it. In another order the alignment would
  // not follow the slanted baseline.
  cairo_translate(FCr, dx, dy);
  // A background already painted as the record's rectangle is not painted again behind the glyphs.
  if (state.BkMode == TEmfBkMode::Opaque && (text.Options & EmfEtoOpaque) == 0) {
    SetColor(FCr, state.BkColor);
    cairo_rectangle(FCr, 0, -ascent, width, ascent + descent);
    cairo_fill(FCr);
  }
  SetColor(FCr, state.TextColor);
  if (em > MaxGlyphImageSize) {
    // Large glyphs are filled as outlines rather than cached as images.
    cairo_glyph_path(FCr, glyphs, glyphCount);
    cairo_fill(FCr);
  } else {
    cairo_show_glyphs(FCr, glyphs, glyphCount);
  }
  const double thickness = std::max(em / 14, 0.5);
  if (state.Font.Underline != 0) cairo_rectangle(FCr, 0, descent / 3, width, thickness);
  if (state.Font.StrikeOut != 0) cairo_rectangle(FCr, 0, -ascent / 3, width, thickness);
  // The lines take the text colour and turn with the text. With neither style set the path is
  // empty and nothing is painted.
  cairo_fill(FCr);
  cairo_glyph_free(glyphs);
  EndClipped();
}

// Draws a bitmap record under the current transform, or a plain rectangle when the record carries
// no bitmap.
void TEmfRasterizer::DrawBitmap(const TEmfRecord& record) {
  const TEmfBlt blt = ReadEmfBlt(record);
  const TEmfMatrix& t = FDc.Transform();
  // A singular matrix or a scale of 0 would put the cairo context into an error state and end the
  // whole run, so such a record is left out.
  if (!t.Invertible() || blt.CxDest == 0 || blt.CyDest == 0) return;
  BeginClipped();
  const cairo_matrix_t matrix{t.M11, t.M12, t.M21, t.M22, t.Dx, t.Dy};
  cairo_transform(FCr, &matrix);
  if (blt.Dib.Empty()) {
    cairo_rectangle(FCr, blt.XDest, blt.YDest, blt.CxDest, blt.CyDest);
    bool paint = true;
    if (blt.Rop == EmfRopBlackness) SetColor(FCr, clBlack);
    else if (blt.Rop == EmfRopWhiteness) SetColor(FCr, clWhite);
    else if (blt.Rop != EmfRopPatCopy || !SetBrushSource()) paint = false;
    if (paint) cairo_fill(FCr);
    cairo_new_path(FCr);
    EndClipped();
    return;
  }
  const std::optional<TBitmap> bitmap = EmfDibToBitmap(blt.Dib);
  // Source sizes are divisors below, so a 0 ends the record here, without a warning.
  if (!bitmap || blt.CxSrc == 0 || blt.CySrc == 0) {
    if (!bitmap) FWarnings.insert("Bitmap not readable");
    EndClipped();
    return;
  }
  // For AlphaBlend the Rop field carries blend values: a non-zero top byte turns on the pixels'
  // own alpha, the next byte is an overall opacity. 0x01800000 uses both, with an opacity of
  // 128/255.
  const bool alpha = record.Is(TEmfRecordType::AlphaBlend) && ((blt.Rop >> 24) & 0xFF) != 0;
  const TSurface surface = SurfaceOf(*bitmap, alpha);
  // The source rectangle's corner on the destination's.
  cairo_translate(FCr, blt.XDest, blt.YDest);
  // From here one unit is one source pixel. A width of 200 drawn from 100 gives a scale of 2, and
  // sizes of opposite sign give a negative scale, which mirrors.
  cairo_scale(FCr, static_cast<double>(blt.CxDest) / blt.CxSrc, static_cast<double>(blt.CyDest) / blt.CySrc);
  cairo_rectangle(FCr, 0, 0, blt.CxSrc, blt.CySrc);
  // The clip keeps parts of the bitmap outside the source rectangle from showing; EndClipped takes
  // it away again.
  cairo_clip(FCr);
  cairo_set_source_surface(FCr, surface.get(), -blt.XSrc, -blt.YSrc);
  // The filter belongs to the pattern just made by setting the source, so it has to be set after
  // that.
  cairo_pattern_set_filter(cairo_get_source(FCr), FDc.State().StretchBltMode == 4 ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
  if (record.Is(TEmfRecordType::AlphaBlend)) {
    cairo_paint_with_alpha(FCr, ((blt.Rop >> 16) & 0xFF) / 255.0);
  } else {
    cairo_paint(FCr);
  }
  EndClipped();
}

}  // namespace

// Cairo draws into the bitmap's own memory, so both the pixel format and the row length have to be
// what cairo expects; otherwise EmfError is thrown before a pixel changes. An empty bitmap gives
// no warnings.
std::set<std::string> RasterizeEmf(const TEmfMetafile& metafile, TBitmap& target, const TEmfRectD& destination) {
  if (target.PixelFormat() != TPixelFormat::pf32bit) throw EmfError("a metafile is drawn into 32-bit bitmaps only");
  if (target.Empty()) return {};
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, target.Width());
  if (static_cast<std::size_t>(stride) != target.Stride()) throw EmfError("a bitmap's rows do not match the drawing surface's");
  const int width = target.Width();
  const int height = target.Height();
  // Cairo draws premultiplied pixels: premultiply, draw, and take them back.
  const auto forEachPixel = [&](auto change) {
    for (int y = 0; y < height; ++y) {
      std::span<std::uint8_t> row = target.ScanLine(y);
      for (int x = 0; x < width; ++x) change(row.subspan(4 * static_cast<std::size_t>(x), 4));
    }
  };
  forEachPixel([](std::span<std::uint8_t> p) {
    // At alpha 128 a value of 100 becomes 50 here, and (50 * 255 + 64) / 128 = 100 when taken back
    // below.
    for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>((p[c] * p[3] + 127) / 255);
  });
  std::set<std::string> warnings;
  {
    // The surface covers the whole bitmap from this one pointer, so the rows must follow one
    // another in memory, top row first. The bitmap stays the owner.
    unsigned char* data = target.ScanLine(0).data();
    const TSurface surface(cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, width, height, stride));
    const TCairo cr(cairo_create(surface.get()));
    warnings = TEmfRasterizer(metafile, cr.get(), destination).Run();
    cairo_surface_flush(surface.get());
  }
  forEachPixel([](std::span<std::uint8_t> p) {
    // Alpha 0 would divide by zero, and at 255 the stored and the premultiplied values are the
    // same.
    if (p[3] == 0 || p[3] == 255) return;
    for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>(std::min(255, (p[c] * 255 + p[3] / 2) / p[3]));
  });
  return warnings;
}

// The background is laid down before the metafile is played over it. Warnings of the playing are
// dropped here; a caller who needs them uses the other overload.
TBitmap RasterizeEmf(const TEmfMetafile& metafile, int width, int height, TColor background) {
  TBitmap bitmap(width, height, TPixelFormat::pf32bit);
  for (int y = 0; y < bitmap.Height(); ++y) {
    for (int x = 0; x < bitmap.Width(); ++x) bitmap.SetPixel(x, y, background, 255);
  }
  RasterizeEmf(metafile, bitmap, {0, 0, static_cast<double>(bitmap.Width()), static_cast<double>(bitmap.Height())});
  return bitmap;
}

int EmfRenderResolution(double width, double height, int resolution, int screenPixelsPerInch) {
  // Without a usable screen resolution there is no scale to work out, so the asked resolution
  // stands.
  if (screenPixelsPerInch <= 0) return resolution;
  const double scale = static_cast<double>(resolution) / screenPixelsPerInch;
  const double pixels = width * height * scale * scale;
  // Written as a negation so that a NaN area also keeps the asked resolution.
  if (!(pixels > MaxMetafileRenderPixels)) return resolution;
  // Pixels grow with the square of the resolution, hence the root. 800 by 600 at 96 per inch,
  // asked for at 600, would be 18,750,000 pixels; 600 * √(4,000,000 / 18,750,000) = 277.1 gives
  // 277.
  return static_cast<int>(std::nearbyint(resolution * std::sqrt(MaxMetafileRenderPixels / pixels)));
}

}  // namespace platform
