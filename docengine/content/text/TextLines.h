#pragma once
// The laid-out form of a text object: lines (TQuibTextLine) made of
// segments (TQuibTextSegment), runs of characters in one style that end at
// a reason, plus bullet and tab-width segments that only take room. A line
// takes its indents, bullet and tab positions from its style, is aligned,
// justified and, for right-to-left text, put into visual order; its
// segments paint themselves on the canvas.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "docengine/core/styles/StyleKinds.h"
#include "docengine/core/values/QuibRect.h"

namespace quib {

class TQuibCanvas;
class TQuibText;
class TQuibTextLine;
class TRenderingManager;

enum class TQuibTextSegmentReason : std::uint8_t {
  srNone,            // no segment
  srEndOfWord,       // a space in full justification
  srEndOfDirection,  // the next character runs the other way
  srBullet,
  srBulletWidth,
  srTab,
  srTabWidth,
  srEndOfLine,
  srEndOfParagraph,
  srEndOfBlock,
};

class TQuibTextSegment {
 public:
  // A segment of aLine's in aStyle, which outlives it unless the segment
  // owns it (bullet styles).
  TQuibTextSegment(TQuibTextLine& aLine, TRenderingManager& aStyle, TQuibTextSegmentReason aReason);
  TQuibTextSegment(TQuibTextLine& aLine, std::unique_ptr<TRenderingManager> aOwnStyle,
                   TQuibTextSegmentReason aReason);
  ~TQuibTextSegment();
  TQuibTextSegment(const TQuibTextSegment&) = delete;
  TQuibTextSegment& operator=(const TQuibTextSegment&) = delete;

  TQuibTextLine& Line() const { return *FLine; }
  TRenderingManager& RenderingManager() const { return *FRenderingManager; }
  TQuibTextSegmentReason Reason() const { return FReason; }
  const std::u16string& Text() const { return FText; }
  void SetText(std::u16string aText);
  // The characters as drawn: in visual order for right-to-left text on
  // the PDF canvas (which shows glyphs in the order given).
  const std::u16string& VisualText() const;
  bool RightToLeft() const { return FRightToLeft; }
  void SetRightToLeft(bool aValue) { FRightToLeft = aValue; }
  // Width in document units, measured in the segment's style on first ask.
  std::int32_t Width();
  // Stores the width and takes it from the line's free width.
  void SetWidth(std::int32_t aWidth);
  // Height of "A" in the segment's style.
  std::int32_t Height();
  std::int32_t X() const { return FX; }
  std::int32_t Y() const { return FY; }
  void SetPosition(std::int32_t aX, std::int32_t aY) {
    FX = aX;
    FY = aY;
  }
  std::int32_t Right() { return FX + Width() + FJustifyOffset; }
  std::int32_t Bottom() { return FY + Height(); }
  const std::u16string& Link() const { return FLink; }
  void SetLink(std::u16string aLink) { FLink = std::move(aLink); }
  // The text whose named destination the segment defines when it is
  // painted, once for that text's put.
  void SetLocationOf(TQuibText* aSourceText) { FLocationOf = aSourceText; }
  // Full justification: the width of a space plus character spacing (0:
  // the segment is not widened), the extra room after the segment, and the
  // spaces painted there.
  std::int32_t JustifySpaceWidth() const { return FJustifySpaceWidth; }
  void SetJustifySpaceWidth(std::int32_t aWidth) { FJustifySpaceWidth = aWidth; }
  void SetJustifyOffset(std::int32_t aOffset, std::int32_t aSpaceCount) {
    FJustifyOffset = aOffset;
    FJustifySpaceCount = aSpaceCount;
  }
  // Right-to-left reordering: where the segment's characters start in its
  // run, and its characters in visual order.
  std::int32_t FStartIndex = 0;
  std::int32_t FRtlStartIndex = 0;
  std::u16string FRtlText;

  // Paints the text, its link and its named location; sets the canvas's
  // text state after it.
  void Paint();

 private:
  TQuibCanvas& Canvas() const;

  TQuibTextLine* FLine;
  std::unique_ptr<TRenderingManager> FOwnRenderingManager;
  TRenderingManager* FRenderingManager;
  TQuibTextSegmentReason FReason;
  bool FRightToLeft = false;
  std::u16string FText;
  std::u16string FLink;
  TQuibText* FLocationOf = nullptr;
  std::int32_t FWidth = 0;
  bool FWidthKnown = false;
  std::int32_t FHeight = 0;
  std::int32_t FJustifyOffset = 0;
  std::int32_t FJustifySpaceCount = 0;
  std::int32_t FJustifySpaceWidth = 0;
  std::int32_t FX = 0;
  std::int32_t FY = 0;
};

class TQuibTextLine {
 public:
  // A line of aMasterText in aStyle (the canvas style when it is made),
  // placed by the text's bounding rectangle and indents; a paragraph start
  // gets its bullet.
  TQuibTextLine(TQuibText& aMasterText, TRenderingManager& aStyle, bool StartNewPara);
  ~TQuibTextLine();
  TQuibTextLine(const TQuibTextLine&) = delete;
  TQuibTextLine& operator=(const TQuibTextLine&) = delete;

  TQuibText& MasterText() const { return FMasterText; }
  TQuibCanvas& Canvas() const;
  TRenderingManager& RenderingManager() const { return FRenderingManager; }

  std::size_t SegmentCount() const { return FSegments.size(); }
  TQuibTextSegment& GetSegment(std::size_t aIndex) const { return *FSegments[aIndex]; }
  // Appends a segment of the line.
  TQuibTextSegment& AddSegment(std::unique_ptr<TQuibTextSegment> aSegment);
  // Whether a segment holds text.
  bool HasTextSegment() const;
  // Characters of the segments.
  std::int32_t TextLength() const;

  std::int32_t AvailWidth() const { return FAvailWidth; }
  void TakeWidth(std::int32_t aWidth) { FAvailWidth -= aWidth; }
  // The segments' width again, and the free width from it.
  std::int32_t RefreshWidth();
  const TRect& ClientRect() const { return FClientRect; }
  void SetVertical(std::int32_t aTop, std::int32_t aBottom) {
    FClientRect.Top = aTop;
    FClientRect.Bottom = aBottom;
  }
  void Shift(std::int32_t aDy);
  // The rectangle of the segments: left of the first, right of the last.
  TRect GetTextRect();

  bool ParaStart() const { return FParaStart; }
  bool ParaEnd() const { return FParaEnd; }
  void SetParaEnd(bool aValue) { FParaEnd = aValue; }
  std::int32_t AdditionalSpaceBefore() const { return FAdditionalSpaceBefore; }
  void SetAdditionalSpaceBefore(std::int32_t aValue) { FAdditionalSpaceBefore = aValue; }
  std::int32_t EndPos() const { return FEndPos; }
  void SetEndPos(std::int32_t aValue) { FEndPos = aValue; }
  THorzAlignment RealAlignment() const { return FRealAlignment; }

  // Heights: the tallest segment with text (of a line without text, its
  // tallest segment), and with the paragraph's spaces before and after.
  std::int32_t SegmentsHeight();
  std::int32_t FullHeight();
  std::int32_t MaxFontDescent100();

  // A tab-width segment up to the next tab stop; false when the stop is
  // beyond the line.
  bool AddTab();
  // Puts the segments in place: visual order, alignment, justification,
  // one baseline.
  void Arrange();
  // One trailing space less on the last segment with text.
  void TrimTrailingSpace();
  void Paint();

 private:
  void AddBullet();
  void ComputeFullJustification();
  void TransformRTL();
  void TransformRTLForSegments(std::size_t aFirst, std::size_t aLast,
                               std::vector<std::unique_ptr<TQuibTextSegment>>& aTarget);

  TQuibText& FMasterText;
  TRenderingManager& FRenderingManager;
  std::vector<std::unique_ptr<TQuibTextSegment>> FSegments;
  std::int32_t FAdditionalSpaceBefore = 0;
  std::int32_t FAvailWidth = 0;
  TRect FClientRect;
  std::int32_t FEndPos = 0;
  bool FParaEnd = false;
  bool FParaStart = false;
  THorzAlignment FRealAlignment = THorzAlignment::haLeft;
  bool FRTLTransformDone = false;
  bool FArranged = false;
};

}  // namespace quib
