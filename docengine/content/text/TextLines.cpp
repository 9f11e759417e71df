// Text lines and segments: placing a line by its indents, bullets and tab
// stops, its heights, alignment, full justification, right-to-left
// reordering, and the painting of segments.

#include "docengine/content/text/TextLines.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "docengine/content/text/Text.h"
#include "docengine/core/document/Quib.h"
#include "docengine/core/document/QuibCanvas.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/styles/RenderingManager.h"
#include "docengine/core/styles/StyleContext.h"
#include "docengine/core/text/AnsiText.h"
#include "platform/fonts/BidiPlacement.h"

namespace quib {
namespace {

using TReason = TQuibTextSegmentReason;

// Rounds in the current floating-point mode, by default a half to the even neighbour: 2.5 gives 2
// and 3.5 gives 4. The cast does not clamp, so the value has to fit in 32 bits.
std::int32_t Nearest(double x) { return static_cast<std::int32_t>(std::nearbyint(x)); }

// Coordinates are summed in 64 bits and narrowed here, so a sum out of range stops at the limit
// instead of wrapping to the other sign.
std::int32_t Clamp32(std::int64_t x) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(x, INT32_MIN, INT32_MAX));
}

// The partner of a bracket that a right-to-left run shows mirrored.
char16_t Mirrored(char16_t c) {
  switch (c) {
    case u'(': return u')';
    case u')': return u'(';
    case u'[': return u']';
    case u']': return u'[';
    case u'{': return u'}';
    case u'}': return u'{';
    case u'<': return u'>';
    case u'>': return u'<';
    case u'\u00AB': return u'\u00BB';
    case u'\u00BB': return u'\u00AB';
    default: return c;
  }
}

// A quarter inch, the hanging width of a bullet without a negative first
// indent, in document units.
std::int32_t QuarterInch(const TQuib& aQuib) { return Nearest(aQuib.InchToUnit(0.25)); }

}  // namespace

// ---- Segments ----------------------------------------------------------------------------

TQuibTextSegment::TQuibTextSegment(TQuibTextLine& aLine, TRenderingManager& aStyle, TReason aReason)
    : FLine(&aLine), FRenderingManager(&aStyle), FReason(aReason) {}

// The style pointer is taken from the owning member, not from the parameter, which has been moved
// from by then. This needs FOwnRenderingManager declared before FRenderingManager, since members
// are initialised in order of declaration.
TQuibTextSegment::TQuibTextSegment(TQuibTextLine& aLine, std::unique_ptr<TRenderingManager> aOwnStyle,
                                   TReason aReason)
    : FLine(&aLine), FOwnRenderingManager(std::move(aOwnStyle)), FRenderingManager(FOwnRenderingManager.get()),
      FReason(aReason) {}

// Defined here because the owned style is only forward-declared in the header, and deleting it
// needs the complete type.
TQuibTextSegment::~TQuibTextSegment() = default;

TQuibCanvas& TQuibTextSegment::Canvas() const { return FLine->Canvas(); }

void TQuibTextSegment::SetText(std::u16string aText) {
  FText = std::move(aText);
  // Also drops a width stored by SetWidth. The line's free width does not follow by itself; a
  // caller that changes text already counted calls RefreshWidth, as TrimTrailingSpace does.
  FWidthKnown = false;
}

const std::u16string& TQuibTextSegment::VisualText() const {
  const bool pdf = Canvas().Quib().Channel() == TOutputChannel::chPDF;
  // The reordered text counts only while it is as long as FText. Before the reordering, or after a
  // later SetText of another length, the logical text is drawn.
  return pdf && FRtlText.size() == FText.size() && !FRtlText.empty() ? FRtlText : FText;
}

std::int32_t TQuibTextSegment::Width() {
  if (!FWidthKnown) {
    const TSwitchedCanvasStyle switched(Canvas(), *FRenderingManager);
    FWidth = Canvas().TextWidth(FText);
    FWidthKnown = true;
  }
  return FWidth;
}

// Each call takes the full width from the line without giving back an earlier one, so a second
// call counts twice until RefreshWidth works out the free width afresh.
void TQuibTextSegment::SetWidth(std::int32_t aWidth) {
  FWidth = aWidth;
  FWidthKnown = true;
  FLine->TakeWidth(aWidth);
}

std::int32_t TQuibTextSegment::Height() {
  // Zero stands for "not measured yet". The height comes from the style and not from the text, so
  // an empty segment has one too.
  if (FHeight == 0) {
    const TSwitchedCanvasStyle switched(Canvas(), *FRenderingManager);
    FHeight = Canvas().TextHeight(u"A");
  }
  return FHeight;
}

void TQuibTextSegment::Paint() {
  TQuibCanvas& canvas = Canvas();
  TQuibText& master = FLine->MasterText();
  const TSwitchedCanvasStyle switched(canvas, *FRenderingManager);
  TRenderingManager& style = *FRenderingManager;
  // A forbidden text skips only its drawing: the link, the named location and the text state below
  // are still set. A segment without characters is drawn when justification gave it spaces.
  if (!master.Forbidden() && (!FText.empty() || FJustifySpaceCount > 0)) {
    std::u16string text = VisualText();
    text.append(static_cast<std::size_t>(std::max(0, FJustifySpaceCount)), u' ');
    TQuibText::PaintText(canvas, FX, FY - style.BaselineOffset(), text);
  }
  if (!FLink.empty()) canvas.SetLink(FX, FY, Right(), Bottom(), FLink);
  // The pending flag belongs to the source text, which several segments may share. The first of
  // them to be painted defines the name and clears the flag, so the others do not define it again.
  if (FLocationOf != nullptr && FLocationOf->FLocationPending && !FLocationOf->LocationName().empty()) {
    canvas.DefineName(FX, FY, FLocationOf->LocationName());
    FLocationOf->FLocationPending = false;
  }
  // Where a new paragraph would start below this segment. The maximum taken in the next statement
  // keeps the lowest such place among the segments of the line, whatever order they are painted
  // in.
  const std::int64_t paraY = std::int64_t{FY} + style.LineHeight(true) + style.SpaceAfter();
  canvas.AssignTextState(FRightToLeft ? FX : Right(), std::max(canvas.TextY(), FY), true,
                         Clamp32(std::max<std::int64_t>(canvas.NewParaY(), paraY)));
}

// ---- Lines -------------------------------------------------------------------------------

TQuibTextLine::TQuibTextLine(TQuibText& aMasterText, TRenderingManager& aStyle, bool StartNewPara)
    : FMasterText(aMasterText), FRenderingManager(aStyle), FParaStart(StartNewPara) {
  FRealAlignment = aStyle.Alignment();
  if (FRealAlignment == THorzAlignment::haAuto) FRealAlignment = aMasterText.GetRealAlignment();
  const TRect bounds = aMasterText.BoundingRect();
  const std::int32_t first = aStyle.FirstIndent();
  const std::int32_t offset = aMasterText.OffsetX();
  if (aMasterText.GetRealTextDirection() == TTextDirection::diRightToLeft) {
    // A positive offset takes the place of the indents for one line: it is used once and reset to
    // 0, so the next line of the text is placed by its indents again.
    if (offset <= 0) {
      // The mirror image of the left-to-right case, measured from the right edge. With
      // bounds.Right 5000, first indent -300 and right indent 100, a paragraph start ends at 5000
      // - 300 + 300 = 5000 and its later lines at 4700.
      FClientRect.Right = Clamp32(std::int64_t{bounds.Right} - std::max(-first, aStyle.RightIndent()) -
                                  (StartNewPara ? first : 0));
    } else {
      FClientRect.Right = Clamp32(std::int64_t{bounds.Right} - offset);
      aMasterText.SetOffsetX(0);
    }
    FClientRect.Left = Clamp32(std::int64_t{bounds.Left} + aStyle.LeftIndent());
  } else {
    if (offset <= 0) {
      // A negative first indent makes room for itself when the left indent is smaller. With first
      // indent -500 and left indent 0, the paragraph start lies at 500 - 500 = 0 and later lines
      // at 500; with left indent 800 they lie at 300 and 800.
      FClientRect.Left = Clamp32(std::int64_t{bounds.Left} + std::max(-first, aStyle.LeftIndent()) +
                                 (StartNewPara ? first : 0));
    } else {
      FClientRect.Left = Clamp32(std::int64_t{bounds.Left} + offset);
      aMasterText.SetOffsetX(0);
    }
    FClientRect.Right = Clamp32(std::int64_t{bounds.Right} - aStyle.RightIndent());
  }
  // Has to be set before the bullet is added, since the bullet's segments take their widths from
  // it.
  FAvailWidth = Clamp32(std::int64_t{FClientRect.Right} - FClientRect.Left);
  if (StartNewPara && (!aStyle.Bullet().empty() || !aStyle.BulletStyle().empty())) AddBullet();
}

TQuibTextLine::~TQuibTextLine() = default;

TQuibCanvas& TQuibTextLine::Canvas() const { return FMasterText.Canvas(); }

TQuibTextSegment& TQuibTextLine::AddSegment(std::unique_ptr<TQuibTextSegment> aSegment) {
  FSegments.push_back(std::move(aSegment));
  return *FSegments.back();
}

bool TQuibTextLine::HasTextSegment() const {
  return std::any_of(FSegments.begin(), FSegments.end(), [](const auto& s) { return !s->Text().empty(); });
}

// Leaves out the bullet, whose characters are not part of the text. HasTextSegment does count it,
// so a line with only a bullet has a text segment but length 0.
std::int32_t TQuibTextLine::TextLength() const {
  std::int64_t length = 0;
  for (const auto& segment : FSegments) {
    if (segment->Reason() != TReason::srBullet) length += static_cast<std::int64_t>(segment->Text().size());
  }
  return Clamp32(length);
}

// Sums the natural widths, without the room added by justification, and replaces the free width
// rather than adjusting it. The free width turns negative when the segments are wider than the
// line.
std::int32_t TQuibTextLine::RefreshWidth() {
  std::int64_t width = 0;
  for (const auto& segment : FSegments) width += segment->Width();
  FAvailWidth = Clamp32(std::int64_t{FClientRect.Right} - FClientRect.Left - width);
  return Clamp32(width);
}

void TQuibTextLine::Shift(std::int32_t aDy) {
  FClientRect.Top = Clamp32(std::int64_t{FClientRect.Top} + aDy);
  FClientRect.Bottom = Clamp32(std::int64_t{FClientRect.Bottom} + aDy);
  for (const auto& segment : FSegments) {
    segment->SetPosition(segment->X(), Clamp32(std::int64_t{segment->Y()} + aDy));
  }
}

// Relies on the positions and order that Arrange gives, where the first segment is the leftmost.
// Top and bottom are those of the line, and a line without segments returns its whole client
// rectangle.
TRect TQuibTextLine::GetTextRect() {
  TRect rect = FClientRect;
  if (!FSegments.empty()) {
    rect.Left = FSegments.front()->X();
    rect.Right = FSegments.back()->Right();
  }
  return rect;
}

std::int32_t TQuibTextLine::SegmentsHeight() {
  // The segments with text decide; a line without text (an empty segment
  // and the room of its tabs, say) is as high as its tallest segment, as a
  // blank line is, rather than of no height at all: such a line would take
  // no room, and a text of it alone could never be placed.
  const bool withText = HasTextSegment();
  std::int32_t height = 0;
  for (const auto& segment : FSegments) {
    if (!segment->Text().empty() || !withText) height = std::max(height, segment->Height());
  }
  // A line without segments is as high as its style's text.
  if (FSegments.empty()) {
    const TSwitchedCanvasStyle switched(Canvas(), FRenderingManager);
    height = Canvas().TextHeight(u"A");
  }
  return height;
}

// In hundredths of a unit. Empty segments do not count beside others, but a sole segment does even
// when empty, so that a blank line keeps the descent of its style.
std::int32_t TQuibTextLine::MaxFontDescent100() {
  std::int32_t descent = 0;
  for (const auto& segment : FSegments) {
    if (!segment->Text().empty() || FSegments.size() == 1) {
      descent = std::max(descent, segment->RenderingManager().GetFontDescent100());
    }
  }
  return descent;
}

// With segments 400 high, space before 100, additional space 50 and space after 80, a paragraph of
// one line takes 630, while a line in the middle of a paragraph takes 400.
std::int32_t TQuibTextLine::FullHeight() {
  std::int64_t height = SegmentsHeight();
  if (FParaStart) height += std::int64_t{FRenderingManager.SpaceBefore()} + FAdditionalSpaceBefore;
  if (FParaEnd) height += FRenderingManager.SpaceAfter();
  return Clamp32(height);
}

void TQuibTextLine::AddBullet() {
  const std::int32_t first = FRenderingManager.FirstIndent();
  const std::int32_t hanging = first < 0 ? -first : QuarterInch(Canvas().Quib());
  std::u16string bullet = FRenderingManager.Bullet();
  std::unique_ptr<TRenderingManager> bulletStyle;
  if (!FRenderingManager.BulletStyle().empty()) {
    bulletStyle = std::make_unique<TRenderingManager>(Canvas().Quib().StyleContext());
    bulletStyle->LoadFromStyleDef(FRenderingManager.BulletStyle(), &FRenderingManager);
    // The line style's own bullet comes first, then that of the bullet style, then a full stop, so
    // a bullet style always yields some text.
    if (bullet.empty()) bullet = bulletStyle->Bullet();
    if (bullet.empty()) bullet = u".";
  }
  // A leading "1" stands for the running number: at paragraph number 3, "1." becomes "3.". The
  // number on the canvas advances as the line is constructed, not when it is painted, so each such
  // line made uses one up. A label keeps its "1" as written.
  if (!bullet.empty() && bullet.front() == u'1' && !FRenderingManager.BulletIsLabel()) {
    TQuibCanvas& canvas = Canvas();
    bullet = Utf8ToUnicode(std::to_string(canvas.ParaNumber())) + bullet.substr(1);
    canvas.SetParaNumber(canvas.ParaNumber() + 1);
  }
  auto segment = bulletStyle != nullptr ? std::make_unique<TQuibTextSegment>(*this, std::move(bulletStyle), TReason::srBullet)
                                        : std::make_unique<TQuibTextSegment>(*this, FRenderingManager, TReason::srBullet);
  segment->SetText(bullet);
  TQuibTextSegment& added = AddSegment(std::move(segment));
  const std::int32_t bulletWidth = added.Width();
  // Measuring alone leaves the line's free width as it was; storing the same width takes it off.
  added.SetWidth(bulletWidth);
  auto width = std::make_unique<TQuibTextSegment>(*this, FRenderingManager, TReason::srBulletWidth);
  // Fills up to the hanging width: with 300 hanging and a bullet of 120, the filler is 180 and the
  // text starts 300 from the line's start. After a wider bullet the filler is 0 and the text
  // follows at once. TransformRTL expects this pair as the first two segments.
  AddSegment(std::move(width)).SetWidth(std::max(0, hanging - bulletWidth));
}

// The pen stands at the line's start plus the widths so far. From Left 1000 with 350 used, x is
// 1350, and a stop at 1500 gives a segment of 150. A stop exactly on the far edge does not fit;
// then no segment is added.
bool TQuibTextLine::AddTab() {
  const std::int32_t width = RefreshWidth();
  std::int64_t x = 0;
  std::int64_t next = 0;
  bool fits = false;
  if (FMasterText.GetRealTextDirection() == TTextDirection::diRightToLeft) {
    x = std::int64_t{FClientRect.Right} - width;
    next = FRenderingManager.NextTabPosRTL(Clamp32(x), FClientRect.Right);
    fits = next > FClientRect.Left;
  } else {
    x = std::int64_t{FClientRect.Left} + width;
    next = FRenderingManager.NextTabPos(Clamp32(x), FClientRect.Left);
    fits = next < FClientRect.Right;
  }
  if (!fits) return false;
  auto segment = std::make_unique<TQuibTextSegment>(*this, FRenderingManager, TReason::srTabWidth);
  AddSegment(std::move(segment)).SetWidth(Clamp32(std::llabs(next - x)));
  RefreshWidth();
  return true;
}

// Looks back past empty segments to the last one with text and stops there, whether or not it
// ended in a space. It belongs before Arrange for right-to-left text, since afterwards the last
// segment is no longer the logical end.
void TQuibTextLine::TrimTrailingSpace() {
  for (auto it = FSegments.rbegin(); it != FSegments.rend(); ++it) {
    TQuibTextSegment& segment = **it;
    if (segment.Text().empty()) continue;
    if (segment.Text().back() == u' ') {
      std::u16string text = segment.Text();
      text.pop_back();
      segment.SetText(std::move(text));
      // Without its space the segment must not be widened, or justification would leave a gap at
      // the line's edge.
      segment.SetJustifySpaceWidth(0);
      RefreshWidth();
    }
    return;
  }
}

void TQuibTextLine::ComputeFullJustification() {
  std::vector<TQuibTextSegment*> widened;
  for (const auto& segment : FSegments) {
    if (segment->JustifySpaceWidth() != 0) widened.push_back(segment.get());
  }
  if (widened.empty()) return;
  const std::int64_t slack = std::int64_t{FClientRect.Right} - FClientRect.Left - RefreshWidth();
  // An excess of one or two units is let pass and the line stays unwidened; anything more means
  // the line was filled beyond its width.
  if (slack < -2) RaiseQuibError(TQuibMessage::InternalError, "TQuibTextLine.ComputeFullJustification");
  if (slack <= 0) return;
  const auto count = static_cast<std::int64_t>(widened.size());
  const std::int64_t share = slack / count;
  for (std::size_t i = 0; i < widened.size(); ++i) {
    // The last widened segment takes the remainder, so the offsets add up to the slack exactly:
    // 100 over three segments gives 33, 33 and 34. With a space width of 10, each is painted with
    // 33 / 10 + 1 = 4 spaces.
    const std::int64_t offset = i + 1 == widened.size() ? slack - (count - 1) * share : share;
    widened[i]->SetJustifyOffset(Clamp32(offset), Clamp32(share / widened[i]->JustifySpaceWidth() + 1));
  }
}

// SetVertical or Shift must have given the line its bottom before, as the segments hang from it.
// The call may be repeated: the reordering is done once only, because a second pass would take the
// visual order for the logical one, and old justification offsets are cleared first.
void TQuibTextLine::Arrange() {
  if (FMasterText.GetRealTextDirection() == TTextDirection::diRightToLeft && !FRTLTransformDone) {
    TransformRTL();
    FRTLTransformDone = true;
  }
  for (const auto& segment : FSegments) segment->SetJustifyOffset(0, 0);
  const std::int64_t width = RefreshWidth();
  const TRect bounds = FMasterText.BoundingRect();
  std::int64_t x = FClientRect.Left;
  switch (FRealAlignment) {
    case THorzAlignment::haRight: x = std::max<std::int64_t>(FClientRect.Left, FClientRect.Right - width); break;
    case THorzAlignment::haCenter:
      // Centres between the bounds of the whole text, not between the line's indents: in bounds 0
      // to 1000, a width of 300 starts at 350. A line too wide starts at the left bound.
      x = std::max<std::int64_t>(bounds.Left,
                                 Nearest((static_cast<double>(bounds.Left) + bounds.Right - static_cast<double>(width)) / 2));
      break;
    case THorzAlignment::haFullJustify:
      // The last line of a paragraph keeps its natural widths.
      if (!FParaEnd) ComputeFullJustification();
      break;
    default: break;
  }
  const std::int32_t descent = MaxFontDescent100();
  for (const auto& segment : FSegments) {
    const std::int64_t ascent = segment->RenderingManager().GetFontAscent100();
    // Puts all segments on one baseline. With bottom 500, greatest descent 2000 and ascents 8000
    // and 12000, the tops are 400 and 360, and both baselines lie at 480.
    const std::int64_t y = std::int64_t{FClientRect.Bottom} - Nearest((descent + ascent) / 100.0);
    segment->SetPosition(Clamp32(x), Clamp32(y));
    // Right includes the justification offset, so widening one segment moves those after it. It
    // reads the position just set.
    x = segment->Right();
  }
}

void TQuibTextLine::TransformRTL() {
  std::size_t first = 0;
  // The bullet and its filler stay out of the reordering and are put back at the end, filler
  // first, so that the bullet is rightmost.
  if (FSegments.size() >= 2 && FSegments.front()->Reason() == TReason::srBullet) first = 2;
  // Segments without text have no characters to order: they end up after
  // the others of their run, where they take no room. They stay, since the
  // source texts of a composite know their first and last segments.
  // Runs between tab widths, the last logical run leftmost.
  std::vector<std::pair<std::size_t, std::size_t>> runs;
  std::size_t start = first;
  // Runs one step past the last segment to close the final run. Bullet, filler, a, tab, b gives
  // the runs (2, 3) and (4, 5), and the new order is b, tab, a, filler, bullet.
  for (std::size_t i = first; i <= FSegments.size(); ++i) {
    if (i == FSegments.size() || FSegments[i]->Reason() == TReason::srTabWidth) {
      runs.emplace_back(start, i);
      start = i + 1;
    }
  }
  std::vector<std::unique_ptr<TQuibTextSegment>> ordered;
  for (std::size_t r = runs.size(); r-- > 0;) {
    const auto [from, to] = runs[r];
    if (from < to) TransformRTLForSegments(from, to, ordered);
    // The tab that precedes a run logically stands at from - 1 and goes to its right. The test
    // against first keeps the bullet's filler from being taken for a tab.
    if (from > first && FSegments[from - 1] != nullptr) ordered.push_back(std::move(FSegments[from - 1]));
  }
  if (first == 2) {
    ordered.push_back(std::move(FSegments[1]));
    ordered.push_back(std::move(FSegments[0]));
  }
  FSegments = std::move(ordered);
}

// Reorders one run as a whole, since the direction of a character can depend on neighbours in
// other segments. For "AB" and "CD", all right-to-left, the visual positions are 3, 2, 1, 0: the
// first segment starts at 2 and reads "BA", the second starts at 0 and reads "DC", so the second
// goes left.
void TQuibTextLine::TransformRTLForSegments(std::size_t aFirst, std::size_t aLast,
                                            std::vector<std::unique_ptr<TQuibTextSegment>>& aTarget) {
  std::u16string joined;
  for (std::size_t i = aFirst; i < aLast; ++i) {
    TQuibTextSegment& segment = *FSegments[i];
    segment.FStartIndex = static_cast<std::int32_t>(joined.size());
    // The first pass lowers this to the segment's leftmost visual position. An empty segment keeps
    // the maximum and so sorts last.
    segment.FRtlStartIndex = INT32_MAX;
    segment.FRtlText.assign(segment.Text().size(), u' ');
    joined += segment.Text();
  }
  platform::CharacterPlacement placement;
  try {
    placement = platform::PlaceCharacters(joined, platform::ReadingOrder::RightToLeft);
  } catch (const std::exception&) {
    RaiseQuibError(TQuibMessage::InvalidWindowsCall, "PlaceCharacters");
  }
  const auto segmentOf = [&](std::size_t aChar) -> TQuibTextSegment& {
    for (std::size_t i = aFirst; i < aLast; ++i) {
      TQuibTextSegment& segment = *FSegments[i];
      // Empty segments share their start with the next one but span no characters, so they never
      // match.
      if (aChar >= static_cast<std::size_t>(segment.FStartIndex) &&
          aChar < segment.FStartIndex + segment.Text().size()) {
        return segment;
      }
    }
    RaiseQuibError(TQuibMessage::InternalError, "TQuibTextLine.TransformRTLForSegments #1");
  };
  for (std::size_t c = 0; c < joined.size(); ++c) {
    TQuibTextSegment& segment = segmentOf(c);
    segment.FRtlStartIndex = std::min<std::int32_t>(segment.FRtlStartIndex, static_cast<std::int32_t>(placement.Order[c]));
  }
  for (std::size_t c = 0; c < joined.size(); ++c) {
    TQuibTextSegment& segment = segmentOf(c);
    const std::int64_t at = std::int64_t{placement.Order[c]} - segment.FRtlStartIndex;
    // A segment's characters have to stand together in visual order; if others came between them,
    // a position would fall outside its text.
    if (at < 0 || at >= static_cast<std::int64_t>(segment.FRtlText.size())) {
      RaiseQuibError(TQuibMessage::InternalError, "TQuibTextLine.TransformRTLForSegments #1");
    }
    // A bracket at a right-to-left level shows its partner's shape; one
    // inside embedded left-to-right text, such as "f(x)", stays as it is.
    const bool rightToLeft = (placement.Levels[c] & 1U) != 0;
    segment.FRtlText[static_cast<std::size_t>(at)] = rightToLeft ? Mirrored(joined[c]) : joined[c];
  }
  std::vector<std::unique_ptr<TQuibTextSegment>> run;
  for (std::size_t i = aFirst; i < aLast; ++i) run.push_back(std::move(FSegments[i]));
  // Stable, so that empty segments, which all have the same key, keep their logical order.
  std::stable_sort(run.begin(), run.end(),
                   [](const auto& a, const auto& b) { return a->FRtlStartIndex < b->FRtlStartIndex; });
  for (auto& segment : run) aTarget.push_back(std::move(segment));
}

void TQuibTextLine::Paint() {
  if (FSegments.empty()) return;
  TQuibCanvas& canvas = Canvas();
  // Clears the positions left by the previous line, so that the maxima taken by the segments cover
  // this line alone.
  canvas.AssignTextState(0, 0, canvas.ParaStarted(), 0);
  for (const auto& segment : FSegments) segment->Paint();
}

}  // namespace quib
