// TQuibVisualObject: the put engine that places an object on the page and
// continues a broken one page after page, and the geometry it works with
// (the bounding, client and border rectangles, scaling content of a natural
// size, fitting into a parent cell).
//
// What a put draws is not recorded: the put's own record makes a replay
// draw it again. The page changes a put makes are recorded, since a replay
// changes no pages by itself.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "docengine/core/document/Quib.h"
#include "docengine/core/document/QuibCanvas.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/recording/QuibDocument.h"
#include "docengine/core/recording/RecordingState.h"
#include "docengine/core/styles/RenderingManager.h"
#include "docengine/core/text/AnsiText.h"
#include "docengine/core/objects/VisualObject.h"

namespace quib {
namespace {

using TStatus = TQuibVisualObjectStatus;

// Positions from a recorded stream may lie anywhere: a result beyond the
// coordinates stops at their edge.
std::int32_t Nearest(double x) { return NearestCoordinate(x); }

std::int32_t Clamp64(std::int64_t x, std::int64_t low, std::int64_t high) {
  return static_cast<std::int32_t>(x < low ? low : (x > high ? high : x));
}

// The top of content of height aHeight placed between aTop and aBottom.
std::int32_t AlignedTop(TVertAlignment aAlignment, std::int32_t aTop, std::int32_t aBottom, std::int64_t aHeight) {
  switch (aAlignment) {
    case TVertAlignment::vaBottom:
      return Clamp64(std::int64_t{aBottom} - aHeight, INT32_MIN, INT32_MAX);
    case TVertAlignment::vaCenter:
      return Nearest((static_cast<double>(aTop) + aBottom - static_cast<double>(aHeight)) / 2);
    default:
      return aTop;
  }
}

bool IsTextPosition(TPoint aPoint) { return aPoint == CurrentPosition || aPoint == NewParagraphPosition; }

}  // namespace

// ---- Put calls --------------------------------------------------------------------------

TQuibVisualObjectStatus TQuibVisualObject::Put(bool WantNewPara) {
  return DoPut(WantNewPara ? NewParagraphPosition : CurrentPosition, NoRectangle, false, false);
}
TQuibVisualObjectStatus TQuibVisualObject::Put(std::int32_t aX, std::int32_t aY) {
  return DoPut({aX, aY}, NoRectangle, false, false);
}
TQuibVisualObjectStatus TQuibVisualObject::Put(const TRect& aRect) { return DoPut(RectangleOrigin, aRect, false, false); }
TQuibVisualObjectStatus TQuibVisualObject::Put(std::int32_t aX1, std::int32_t aY1, std::int32_t aX2,
                                               std::int32_t aY2) {
  return Put(TRect{aX1, aY1, aX2, aY2});
}
TQuibVisualObjectStatus TQuibVisualObject::Continue() { return DoPut(CurrentPosition, NoRectangle, true, false); }
TQuibVisualObjectStatus TQuibVisualObject::Continue(std::int32_t aX, std::int32_t aY) {
  return DoPut({aX, aY}, NoRectangle, true, false);
}
TQuibVisualObjectStatus TQuibVisualObject::Continue(const TRect& aRect) {
  return DoPut(RectangleOrigin, aRect, true, false);
}
TQuibVisualObjectStatus TQuibVisualObject::Continue(std::int32_t aX1, std::int32_t aY1, std::int32_t aX2,
                                                    std::int32_t aY2) {
  return Continue(TRect{aX1, aY1, aX2, aY2});
}

// ---- The put engine ---------------------------------------------------------------------

TQuibVisualObjectStatus TQuibVisualObject::DoPut(TPoint aPoint, TRect aRect, bool Continuing, bool FreeAfter) {
  const TStatus result = PutOnce(aPoint, aRect, Continuing);
  return FinishPut(result, aPoint, aRect, FreeAfter);
}

TQuibVisualObjectStatus TQuibVisualObject::PutOnce(TPoint aPoint, TRect aRect, bool& Continuing) {
  if (!Quib().Active()) RaiseQuibError(TQuibMessage::DocumentNotOpened);
  if (FLocked) RaiseQuibError(TQuibMessage::CircularChaining, DescriptionText());
  if (Canvas().PathActive()) RaiseQuibError(TQuibMessage::PathStarted, "Put");
  if (!Continuing) {
    ResetStatus();
    if (!BeforePut()) return FStatus;
  } else if (FStatus == TStatus::stTooHigh) {
    // An object that did not fit starts again.
    ResetStatus();
    Continuing = false;
  } else if (FStatus != TStatus::stBroken) {
    RaiseQuibError(TQuibMessage::InvalidMethodCall, "Continue");
  }

  FLocked = true;
  try {
    LayOutAndDraw(aPoint, aRect, Continuing);
  } catch (...) {
    // A put that failed is not recorded: a replay would stop on it.
    ReleaseOwnedSources();
    FLocked = false;
    AfterPut();
    throw;
  }
  ReleaseOwnedSources();
  const TStatus result = FStatus;
  if (MustRecordPut()) {
    // Content over an erased area leaves only the text state it made in
    // the recording. A part that runs on to the next page is recorded all
    // the same: its continuation there is a put of the same object, which
    // a replay could not make of an object it never put.
    if (FForbidden && FStatus != TStatus::stBroken) {
      Canvas().RecordTextState();
    } else if (TRecordWriter* recorder = ActiveRecorder()) {
      recorder->WriteRecord<TQuibOpCode::Put>(aPoint, aRect, Continuing);
    }
  }
  FLocked = false;
  AfterPut();
  return result;
}

void TQuibVisualObject::LayOutAndDraw(TPoint aPoint, TRect aRect, bool Continuing) {
  TQuib& quib = Quib();
  TQuibCanvas& canvas = Canvas();
  // The object's own work on the canvas is repeated by replaying the put.
  const auto unrecorded = [&canvas](auto&& work) {
    const TRecordingScope notRecorded(canvas.RecordingStates(), false);
    work();
  };

  bool newLine = aPoint == NewParagraphPosition;
  const TPoint position = newLine ? CurrentPosition : aPoint;
  unrecorded([&] { ComputeBoundingRect(position, aRect, newLine, Continuing, 0); });
  if (FStatus == TStatus::stNull || FStatus == TStatus::stAssigned) unrecorded([&] { CheckAndLoad(); });

  if (FStatus == TStatus::stEmpty || FStatus == TStatus::stLoaded || FStatus == TStatus::stBroken) {
    if (FStatus == TStatus::stBroken) FStatus = TStatus::stLoaded;
    unrecorded([&] {
      if (FStatus == TStatus::stLoaded) Prepare(Continuing, newLine);
      ComputeClientRect();
    });
    if (FStatus == TStatus::stTooHigh && position == CurrentPosition && quib.AutoPageFeed() && !quib.IsPlaying()) {
      // Too high for the rest of this page: the next one is tried once.
      canvas.SetBrokenObject(this, this);
      quib.NewPage(false);
      FStatus = TStatus::stLoaded;
      unrecorded([&] {
        ComputeBoundingRect(position, aRect, newLine, Continuing, 0);
        Prepare(Continuing, newLine);
        ComputeClientRect();
      });
    }
  }

  if (FStatus == TStatus::stTooWide || FStatus == TStatus::stTooHigh) return;
  if (FStatus != TStatus::stEmpty && FStatus != TStatus::stPrepared) {
    RaiseQuibError(TQuibMessage::InternalError, "TQuibVisualObject.DoPut #1");
  }
  if (FForbidden && !DrawsOverForbiddenArea()) {
    // Content over an erased area of a continued document whose drawing
    // cannot leave itself out is left out whole.
    FStatus = TStatus::stOk;
    return;
  }
  unrecorded([&] {
    canvas.AssignTextState(canvas.TextX(), canvas.TextY(), true, canvas.NewParaY());
    Draw();
  });
  canvas.SetIsBlank(false);
  if (FStatus != TStatus::stEmpty && FStatus != TStatus::stBroken && FStatus != TStatus::stOk) {
    RaiseQuibError(TQuibMessage::InternalError, "TQuibVisualObject.DoPut #2");
  }
}

TQuibVisualObjectStatus TQuibVisualObject::FinishPut(TStatus aResult, TPoint aPoint, const TRect& aRect,
                                                     bool FreeAfter) {
  TQuib& quib = Quib();
  TQuibCanvas& canvas = Canvas();
  if (quib.IsPlaying()) {
    // The player owns its objects and feeds the pages it recorded.
    if (FStatus == TStatus::stOk) ResetStatus();
    return aResult;
  }
  TStatus result = aResult;
  const auto noteBroken = [&] {
    if (StandsOnPage() && FStatus == TStatus::stBroken && canvas.BrokenObject() == nullptr) {
      canvas.SetBrokenObject(this, this);
    }
  };
  noteBroken();
  // With automatic page feed a broken object at the text position runs on
  // over as many pages as it needs, one page at a time; a page that takes
  // nothing of it ends the run with an error instead of feeding pages
  // for ever.
  while (StandsOnPage() && FStatus == TStatus::stBroken && quib.AutoPageFeed() && IsTextPosition(aPoint) &&
         aRect == NoRectangle) {
    const std::int32_t page = quib.PageNumber();
    quib.NewPage(false);
    if (!quib.Active() || quib.Aborted()) return result;
    if (quib.PageNumber() == page) RaiseQuibError(TQuibMessage::InvalidObjectPosition, DescriptionText());
    bool continuing = true;
    result = PutOnce(CurrentPosition, NoRectangle, continuing);
    if (FStatus == TStatus::stBroken && FClientRect.Bottom <= FClientRect.Top) {
      RaiseQuibError(TQuibMessage::InvalidObjectPosition, DescriptionText());
    }
    noteBroken();
  }
  if (StandsOnPage() && !FreeAfter && FStatus == TStatus::stOk) ResetStatus();
  return result;
}

void TQuibVisualObject::Prepare(bool /*Continuing*/, bool /*NewLine*/) {
  if (FStatus != TStatus::stLoaded) RaiseQuibError(TQuibMessage::InternalError, "TQuibVisualObject.Prepare");
}

void TQuibVisualObject::PutChild(TQuibVisualObject& aChild) { aChild.DoPut(RectangleOrigin, FClientRect, false, false); }

void TQuibVisualObject::PutNotes() {
  for (std::size_t i = 0; i < FChildren.Count(); ++i) {
    TQuibVisualObject& child = FChildren[i];
    child.PutNotes();
    if (child.ClassID() == TQuibVisualObjectClassID::voQuibNote) {
      PutChild(child);
      return;
    }
  }
}

// ---- Geometry ---------------------------------------------------------------------------

void TQuibVisualObject::ComputeBoundingRect(TPoint aPoint, TRect aRect, bool& NewLine, bool Continuing,
                                            std::int32_t aMinWidth) {
  const bool rightToLeft = GetRealTextDirection() == TTextDirection::diRightToLeft;
  TQuibCanvas& canvas = Canvas();
  const bool open = !NormalizeRect(aRect);
  const TRect margins = MarginsRect();
  FBoundingRect = open ? margins : aRect;
  TRect& b = FBoundingRect;

  TPoint point = aPoint;
  if (IsTextPosition(aPoint)) {
    if (VertAlignment() != TVertAlignment::vaTop) {
      RaiseQuibError(TQuibMessage::InvalidObjectPosition, DescriptionText());
    }
    const std::int64_t x = canvas.TextX();
    if (rightToLeft ? margins.Left > x - aMinWidth : margins.Right < x + aMinWidth) NewLine = true;
    const THorzAlignment lineStart = rightToLeft ? THorzAlignment::haRight : THorzAlignment::haLeft;
    if (!Continuing && (GetRealAlignment() != lineStart || !canvas.ParaStarted())) NewLine = true;
    if (NewLine) {
      point = {rightToLeft ? b.Right : b.Left, canvas.ParaStarted() ? canvas.NewParaY() : canvas.TextY()};
    } else {
      point = canvas.TextPos();
    }
  } else if (aPoint == RectangleOrigin) {
    point = {rightToLeft ? b.Right : b.Left, b.Top};
    NewLine = !Continuing;
  } else {
    if (rightToLeft) {
      b.Right = IntMax(b.Right, point.X);
    } else {
      b.Left = IntMin(b.Left, point.X);
    }
    b.Top = IntMin(b.Top, point.Y);
  }

  const std::int64_t width = std::int64_t{b.Right} - b.Left;
  const std::int64_t height = std::int64_t{b.Bottom} - b.Top;
  const std::int64_t fromSide = rightToLeft ? std::int64_t{b.Right} - point.X : std::int64_t{point.X} - b.Left;
  // A rectangle may span more than an offset holds; the offset stops there.
  FBoundingOffset.X = Clamp64(fromSide, 0, std::clamp<std::int64_t>(width, 0, INT32_MAX));
  FBoundingOffset.Y = Clamp64(std::int64_t{point.Y} - b.Top, 0, std::clamp<std::int64_t>(height, 0, INT32_MAX));

  // A natural size fills an open rectangle; a rectangle given keeps the
  // size it gives where the object says so.
  const bool natural = open || NaturalSizeLimitsGivenRect();
  if (const std::int32_t w = natural ? GetDefaultWidth() : 0; w != 0) {
    if (rightToLeft) {
      b.Left = Clamp64(std::max<std::int64_t>(b.Left, std::int64_t{b.Right} - FBoundingOffset.X - w), INT32_MIN,
                       INT32_MAX);
    } else {
      b.Right = Clamp64(std::min<std::int64_t>(b.Right, std::int64_t{b.Left} + FBoundingOffset.X + w), INT32_MIN,
                        INT32_MAX);
    }
  }
  if (const std::int32_t h = natural ? GetDefaultHeight() : 0; h != 0) {
    b.Bottom = Clamp64(std::min<std::int64_t>(b.Bottom, std::int64_t{b.Top} + FBoundingOffset.Y + h), INT32_MIN,
                       INT32_MAX);
  }
}

bool TQuibVisualObject::ComputeClientRect() {
  const TRect& c = FClientRect;
  if (FStatus == TStatus::stPrepared) {
    if (std::int64_t{c.Right} - c.Left <= 0 || c.Right > FBoundingRect.Right) {
      FStatus = TStatus::stTooWide;
    } else if (std::int64_t{c.Bottom} - c.Top <= 0 || (c.Bottom > FBoundingRect.Bottom && !FBreakable)) {
      FStatus = TStatus::stTooHigh;
    }
  }
  const TQuib& quib = Quib();
  FBorderRect = {Clamp64(std::int64_t{c.Left} - BorderLeftMargin(), 0, INT32_MAX),
                 Clamp64(std::int64_t{c.Top} - BorderTopMargin(), 0, INT32_MAX),
                 Clamp64(std::int64_t{c.Right} + BorderRightMargin(), INT32_MIN, quib.PageWidth()),
                 Clamp64(std::int64_t{c.Bottom} + BorderBottomMargin(), INT32_MIN, quib.PageHeight())};
  FForbidden = quib.ForbiddenAreas().Forbids(FBorderRect, false);
  return FForbidden;
}

TRect TQuibVisualObject::GetAvailableRect() const {
  const TRect& b = FBoundingRect;
  // Within the bounding rectangle, whatever the offset.
  const std::int32_t top = Clamp64(std::int64_t{b.Top} + FBoundingOffset.Y, b.Top, IntMax(b.Top, b.Bottom));
  if (GetRealTextDirection() == TTextDirection::diRightToLeft) {
    return {b.Left, top, Clamp64(std::int64_t{b.Right} - FBoundingOffset.X, IntMin(b.Left, b.Right), b.Right),
            b.Bottom};
  }
  return {Clamp64(std::int64_t{b.Left} + FBoundingOffset.X, b.Left, IntMax(b.Left, b.Right)), top, b.Right, b.Bottom};
}

std::int32_t TQuibVisualObject::GetRequiredHeight() const {
  return Clamp64(std::int64_t{FClientRect.Bottom} - FClientRect.Top, INT32_MIN, INT32_MAX);
}

bool TQuibVisualObject::HasBorder(const TQuibRenderingObject& aObject, int aSide) {
  switch (aObject.BorderStyle()) {
    case TQuibBorderStyle::brNone:
      return false;
    case TQuibBorderStyle::brLeft:
      return aSide == 0;
    case TQuibBorderStyle::brTop:
      return aSide == 1;
    case TQuibBorderStyle::brRight:
      return aSide == 2;
    case TQuibBorderStyle::brBottom:
      return aSide == 3;
    case TQuibBorderStyle::brLeftRight:
      return aSide == 0 || aSide == 2;
    case TQuibBorderStyle::brTopBottom:
      return aSide == 1 || aSide == 3;
    default:
      return aSide >= 0 && aSide <= 3;
  }
}

void TQuibVisualObject::ScaleAndAlignClientRect(std::int32_t aWidth, std::int32_t aHeight, int aMode) {
  TRect& c = FClientRect;
  const THorzAlignment style = Alignment();
  std::int64_t w = 0;
  std::int64_t h = 0;
  switch (aMode) {
    case 0: {
      const std::int64_t clientWidth = std::int64_t{c.Right} - c.Left;
      const std::int64_t clientHeight = std::int64_t{c.Bottom} - c.Top;
      if (style == THorzAlignment::haFullJustify) {
        w = clientWidth;
        h = clientHeight;
      } else if (aWidth > 0 && aHeight > 0) {
        const double sx = static_cast<double>(clientWidth) / aWidth;
        const double sy = static_cast<double>(clientHeight) / aHeight;
        if (sy >= sx) {
          w = clientWidth;
          h = Nearest(aHeight * sx);
        } else {
          w = Nearest(aWidth * sy);
          h = clientHeight;
        }
      }
      // A source of no size has no proportions to keep: it takes no room.
      break;
    }
    case 1:
      w = Canvas().ScreenPixelToUnit(aWidth);
      h = Canvas().ScreenPixelToUnit(aHeight);
      break;
    case 2:
      w = aWidth;
      h = aHeight;
      break;
    default:
      RaiseQuibError(TQuibMessage::InternalError, "TQuibVisualObject.ScaleAndAlignClientRect");
  }

  THorzAlignment alignment = style;
  if (aMode != 0 && alignment == THorzAlignment::haFullJustify) alignment = THorzAlignment::haCenter;
  switch (alignment) {
    case THorzAlignment::haRight:
      c.Left = Clamp64(std::int64_t{c.Right} - w, INT32_MIN, INT32_MAX);
      break;
    case THorzAlignment::haCenter:
      c.Left = Nearest((static_cast<double>(c.Left) + c.Right - static_cast<double>(w)) / 2);
      c.Right = Clamp64(std::int64_t{c.Left} + w, INT32_MIN, INT32_MAX);
      break;
    case THorzAlignment::haFullJustify:
      break;
    default:
      c.Right = Clamp64(std::int64_t{c.Left} + w, INT32_MIN, INT32_MAX);
      break;
  }
  c.Top = AlignedTop(VertAlignment(), c.Top, c.Bottom, h);
  c.Bottom = Clamp64(std::int64_t{c.Top} + h, INT32_MIN, INT32_MAX);
}

bool TQuibVisualObject::CellContentRect(const TRenderingManager& /*aStyle*/, TRect& /*aRect*/) const { return false; }

std::int32_t TQuibVisualObject::FitToParentCell() {
  TRect content;
  if (FParent == nullptr || !FParent->CellContentRect(RenderingManager(), content)) {
    RaiseQuibError(TQuibMessage::InternalError, "TQuibVisualObject.FitToParentCell");
  }
  FBoundingRect = FParent->FBorderRect;
  FBorderRect = FParent->FBorderRect;
  const std::int64_t height = std::int64_t{FClientRect.Bottom} - FClientRect.Top;
  const std::int32_t oldTop = FClientRect.Top;
  FClientRect.Top = AlignedTop(VertAlignment(), content.Top, content.Bottom, height);
  FClientRect.Bottom = Clamp64(FClientRect.Top + height, INT32_MIN, INT32_MAX);
  return Clamp64(std::int64_t{FClientRect.Top} - oldTop, INT32_MIN, INT32_MAX);
}

void TQuibVisualObject::DrawTextOnCanvas(TQuibCanvas& aCanvas, std::int32_t aX, std::int32_t aY,
                                         std::u16string_view aText) {
  if (aCanvas.CanOutput()) aCanvas.DoTextOut(aX, aY, aText);
}

void TQuibVisualObject::WriteLinkAndLocation() {
  TQuibCanvas& canvas = Canvas();
  if (!FLink.empty()) {
    const TRecordingScope notRecorded(canvas.RecordingStates(), false);
    canvas.SetLink(FClientRect, FLink);
  }
  if (!FLocationName.empty()) {
    canvas.DefineName(FClientRect.Left, FClientRect.Top, FLocationName);
    FLocationName.clear();
  }
}

}  // namespace quib
