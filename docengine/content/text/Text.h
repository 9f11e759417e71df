#pragma once
// TQuibText, the content object that puts text on a page: a block in a
// rectangle or at the text position, broken into lines, with paragraphs,
// tab stops, bullets, justification and right-to-left text, text
// parameters replaced when it is laid out ("{%PageNumber}",
// "{Price:#,##0.00}"), automatic page breaks, and composite texts made of
// differently styled child texts (CreateText, NewPara, NewTab, or a Format
// that describes the parts).
//
// The text comes through a driver (TextDrivers.h) that hands it over in
// blocks; each block is laid out into lines of segments (TextLines.h),
// which paint themselves when the text is drawn.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "docengine/content/text/TextLines.h"
#include "docengine/core/objects/VisualObject.h"
#include "docengine/core/playback/ContentReplays.h"
#include "docengine/core/recording/QuibOpcodes.h"
#include "docengine/core/text/TextDirection.h"

namespace quib {

class TQuibTextDriver;
class TQuibNote;
struct TSubstitutedText;

class TQuibText : public TQuibVisualObject {
 public:
  static const TQuibVisualObjectClass ClassInfo;
  // The opcodes of the records of texts, and their replay (on the object
  // the record applies to; "108" for an object of another class).
  static constexpr std::array ReplayedOpCodes{
      TQuibOpCode::TextSource, TQuibOpCode::TextDefineTab, TQuibOpCode::NewPara,  TQuibOpCode::NewTab,
      TQuibOpCode::SetParam,   TQuibOpCode::MustTrimLines, TQuibOpCode::AlwaysShow, TQuibOpCode::Wrapable,
  };
  static void ReplayRecord(TContentReplay& aReplay);

  TQuibText(TQuib& aQuib, TQuibVisualObject* aParent, std::u16string_view aStyle, bool WantPersistent);
  ~TQuibText() override;
  const TQuibVisualObjectClass& Class() const override { return ClassInfo; }

  // ---- Composite texts -------------------------------------------------------
  // A child text (not persistent); the text becomes composite.
  TQuibText& CreateText(std::u16string_view aStyle = {});
  // A note over the text, put as the text is drawn (content/annotations/Note.cpp);
  // "052" in PDF/A.
  TQuibNote& CreateNote(std::u16string_view aStyle = {});
  // The next child starts a new paragraph, with aSpaceBefore more space
  // (calls add up); "043" on a child text. Recorded.
  void NewPara(std::int32_t aSpaceBefore = 0);
  // One more tab before the next child; "043" on a child text. Recorded.
  void NewTab();
  // A tab stop in the text's style. Recorded.
  void DefineTab(std::int32_t aX);

  // ---- Parameters --------------------------------------------------------------
  // The value of a parameter (names compared without regard to case); "056"
  // while locked, "043" on a child text. Recorded.
  void SetParam(std::u16string_view aParamName, const TQuibVariant& aValue);
  // SetParam for each line name=value (split at the first "=", trimmed); a
  // single line holding ";" is split at ";" outside double quotes.
  void SetParams(std::u16string_view aParams);
  void SetParams(const std::vector<std::u16string>& aParams);
  std::int32_t ParamCount() const { return static_cast<std::int32_t>(FParamNames.size()); }

  // ---- Properties --------------------------------------------------------------
  // Draw the text even when it does not fit. Recorded.
  bool AlwaysShow() const { return FAlwaysShow; }
  void SetAlwaysShow(bool aValue);
  // Long lines are broken. Recorded.
  bool Wrapable() const { return FWrapable; }
  void SetWrapable(bool aValue);
  // One trailing space is removed from each line of a text of several
  // lines. Recorded.
  bool MustTrimLines() const { return FMustTrimLines; }
  void SetMustTrimLines(bool aValue);

  // ---- Measures ----------------------------------------------------------------
  // The height the text needs in aWidth (0: the width inside the style's
  // margins); "039" when not one character fits a line.
  std::int32_t TextHeight(std::int32_t aWidth);
  // Characters from the first line not drawn to the end; 0 when the text
  // did not break.
  std::int32_t RemainingTextLength() const;
  // The whole text as plain text (the driver's); empty without driver.
  std::u16string PlainText() const;

  // ---- Object base ---------------------------------------------------------------
  THorzAlignment GetRealAlignment() const override;
  TTextDirection GetRealTextDirection() const override;
  std::int32_t GetRequiredHeight() const override { return FRequiredHeight; }
  void CopyFrom(const TQuibVisualObject& aSource, std::u16string_view aStyleDef, bool KeepStyle) override;
  void CheckAndLoad() override;
  void BeforeCreateChild(const TQuibVisualObjectClass& aClass) override;
  void AfterCreateChild(TQuibVisualObject& aChild) override;
  void PutChild(TQuibVisualObject& aChild) override;
  std::int32_t FitToParentCell() override;
  void Bind(const TQuibVariant& aFieldID) override;

  // ---- What the drivers and lines use --------------------------------------------
  // The parent when it is a text (the text is then a child of a composite).
  TQuibText* ParentText() const;
  TQuibTextDriver* TextDriver() const;
  std::int32_t NewParaSpaceBefore() const { return FNewParaSpaceBefore; }
  void SetNewParaSpaceBefore(std::int32_t aValue) { FNewParaSpaceBefore = aValue; }
  std::int32_t NewTabCount() const { return FNewTabCount; }
  std::int32_t OffsetX() const { return FOffsetX; }
  void SetOffsetX(std::int32_t aValue) { FOffsetX = aValue; }
  TTextDirection SourceTextDirection() const { return FSourceTextDirection; }
  void SetSourceTextDirection(TTextDirection aValue) { FSourceTextDirection = aValue; }
  void SetSourceAlignment(THorzAlignment aValue) { FSourceAlignment = aValue; }
  const std::u16string& Eop() const { return FEop; }
  void SetEop(std::u16string aEop) { FEop = std::move(aEop); }
  std::size_t LineCount() const { return FLines.size(); }
  TQuibTextLine& GetLine(std::size_t aIndex) const { return *FLines[aIndex]; }
  TQuibTextLine* LastLine() const { return FLines.empty() ? nullptr : FLines.back().get(); }
  // Appends a line in the canvas's current style.
  TQuibTextLine& NewLine(bool StartNewPara);
  // The first and last segments laid out for a child text.
  void ClearFirstAndLastSegments() {
    FFirstSegment = nullptr;
    FLastSegment = nullptr;
  }
  TQuibTextSegment* FirstSegment() const { return FFirstSegment; }
  TQuibTextSegment* LastSegment() const { return FLastSegment; }
  // Lays out one block the driver hands over: aText in aStyle from
  // aSourceText (this text or a child of it), after aTabCount tabs, in a
  // new paragraph with that much more space (aSpaceBefore 0 or more) or
  // continuing the current line (below 0).
  void AddBlock(std::u16string_view aText, TRenderingManager& aStyle, TQuibText& aSourceText,
                std::int32_t aTabCount, std::int32_t aSpaceBefore);
  // The driver's record of the loaded source (a value, or the text read).
  void RecordSource(const TQuibVariant& aValue);
  // Draws text of the canvas's TextOut that does not run left to right:
  // a temporary text, unrecorded, put at (aX, aY) and freed.
  static void LayOutCanvasText(TQuibCanvas& aCanvas, std::int32_t aX, std::int32_t aY, std::u16string_view aText);

 protected:
  bool AllowsBreakable() const override { return true; }
  void DoClear() override;
  bool BeforePut() override;
  void AfterPut() override;
  void Prepare(bool Continuing, bool NewLine) override;
  void Draw() override;
  // A text over an erased area keeps its links, named location and page
  // breaks; only its lines, background and border stay off the page.
  bool DrawsOverForbiddenArea() const override { return true; }
  void ComputeBoundingRect(TPoint aPoint, TRect aRect, bool& NewLine, bool Continuing,
                           std::int32_t aMinWidth) override;
  bool ComputeClientRect() override;

 private:
  // One record of texts replayed on this text.
  void ReplayClassRecord(const TDecodedRecord& aRecord);
  friend class TQuibTextLine;
  friend class TQuibTextSegment;

  // The driver of composite texts, the text's own source moving to a first
  // child.
  void UseCompositeDriver();
  // Makes the parts of a Format as the children of this text, without
  // recording: they are made again from the Format by every put.
  void BuildFromFormat();
  // A text the engine makes for its own use, which no record names: it
  // takes no number among the objects, so that the objects a program makes
  // keep their numbers in a replay that leaves pages (and their puts and
  // texts) out. The caller owns it, or gives it to aParent.
  static std::unique_ptr<TQuibText> MakeUnnumberedText(TQuib& aQuib, TQuibVisualObject* aParent,
                                                       std::u16string_view aStyle);
  void CheckNotChild(std::string_view aMethod) const;
  bool HasTextChildren() const;
  // Draws a segment's text through the output canvas.
  static void PaintText(TQuibCanvas& aCanvas, std::int32_t aX, std::int32_t aY, std::u16string_view aText) {
    DrawTextOnCanvas(aCanvas, aX, aY, aText);
  }
  void CheckSetter(bool ForSourceChange) const;
  TSubstitutedText SubstituteTextParams(std::u16string_view aBlock) const;
  // Lays out aBlock from aStart; aOrigin is the text's consumed count at
  // the block's start, in characters of the block as written.
  void LayoutBlock(const TSubstitutedText& aBlock, std::size_t aStart, std::int32_t aSpaceBefore,
                   TQuibText& aSourceText, std::int64_t aOrigin);
  std::int32_t RunningHeight(std::size_t aCount) const;

  std::int32_t FAbsPos = 0;
  bool FAlwaysShow = false;
  // The text's named destination is still to be defined in this put.
  bool FLocationPending = false;
  std::int32_t FBrokenLineIndex = -1;
  std::int32_t FBrokenPos = 0;
  // Characters still to pass over before a continued text goes on.
  std::int32_t FSkipPos = 0;
  // A block is the first of the text (fcFirstUpper).
  bool FFirstBlock = true;
  // The composite's children were built from its Format.
  bool FBuiltFromFormat = false;
  std::u16string FEop = u"\r\n";
  TQuibTextSegment* FFirstSegment = nullptr;
  TQuibTextSegment* FLastSegment = nullptr;
  std::vector<std::unique_ptr<TQuibTextLine>> FLines;
  bool FMustTrimLines = true;
  std::int32_t FNewParaSpaceBefore = -1;
  std::int32_t FNewTabCount = 0;
  std::int32_t FOffsetX = 0;
  std::vector<std::u16string> FParamNames;
  std::vector<TQuibVariant> FParamValues;
  std::int32_t FRequiredHeight = 0;
  THorzAlignment FSourceAlignment = THorzAlignment::haLeft;
  TTextDirection FSourceTextDirection = TTextDirection::diAuto;
  std::int32_t FVisibleLineCount = 0;
  bool FWrapable = true;
};

}  // namespace quib
