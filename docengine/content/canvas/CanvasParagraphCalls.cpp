// TQuibCanvas: flowing paragraphs written part by part at the text position
// through temporary text objects, the tabs between the parts, and the
// height a paragraph would take.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "docengine/content/text/Text.h"
#include "docengine/core/document/Quib.h"
#include "docengine/core/document/QuibCanvas.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/recording/RecordingState.h"

namespace quib {
namespace {

// A temporary text of the canvas style holding aText as a value (never
// read as a file name), its lines not trimmed; freed with the scope, however
// it ends.
class TTemporaryParagraph {
 public:
  TTemporaryParagraph(TQuibCanvas& aCanvas, std::u16string_view aText)
      : FText(static_cast<TQuibText&>(aCanvas.CreateVisualObject(TQuibText::ClassInfo, nullptr, false, {}))) {
    try {
      FText.Assign(TQuibVariant::UString(TQuibRenderingObject::NoFile(aText)));
      FText.SetMustTrimLines(false);
    } catch (...) {
      FText.Free();
      throw;
    }
  }
  ~TTemporaryParagraph() { FText.Free(); }
  TTemporaryParagraph(const TTemporaryParagraph&) = delete;
  TTemporaryParagraph& operator=(const TTemporaryParagraph&) = delete;

  TQuibText& Text() { return FText; }

 private:
  TQuibText& FText;
};

}  // namespace

void TQuibCanvas::PutParagraph(std::u16string_view aText, std::u16string_view aStyle, std::u16string_view aLink,
                               bool WantNewLine) {
  if (!aStyle.empty()) SetStyle(aStyle);
  TTemporaryParagraph paragraph(*this, aText);
  TQuibText& text = paragraph.Text();
  if (!FNextParaName.empty()) text.SetLocationName(std::exchange(FNextParaName, {}));
  if (!aLink.empty()) text.SetLink(aLink);
  text.Put(WantNewLine);
}

void TQuibCanvas::BeginPara(std::u16string_view aText, std::u16string_view aStyle) {
  if (Quib().SynchronizeChannels()) RaiseQuibError(TQuibMessage::ParagraphsNeedUnsynchronized);
  PutParagraph(aText, aStyle, {}, true);
}

void TQuibCanvas::AppendLinkPara(std::u16string_view aText, std::u16string_view aStyle,
                                 std::u16string_view aLink) {
  PutParagraph(aText, aStyle, aLink, false);
}

void TQuibCanvas::AppendPara(std::u16string_view aText, std::u16string_view aStyle) {
  AppendLinkPara(aText, aStyle, {});
}

void TQuibCanvas::AppendTabPara(std::u16string_view aText, std::u16string_view aStyle) {
  NewTab();
  AppendPara(aText, aStyle);
}

void TQuibCanvas::EndPara(std::u16string_view aText, std::u16string_view aStyle) {
  AppendPara(aText, aStyle);
  // The next line starts where lines of this direction start: at the
  // right margin for text that runs right to left.
  AssignTextState(GetLeadingMargin(), FNewParaY, false, FNewParaY);
}

void TQuibCanvas::WritePara(std::u16string_view aText, std::u16string_view aStyle) {
  BeginPara(aText.empty() ? std::u16string_view(u" ") : aText, aStyle);
  EndPara();
}

void TQuibCanvas::NewTab() {
  const TRect margins = MarginsRect();
  switch (TextDirection()) {
    case TTextDirection::diLeftToRight: {
      const std::int32_t x = RenderingManager().NextTabPos(TextX(), LeftMargin());
      if (x > margins.Right) {
        AssignTextState(LeftMargin(), FNewParaY, false, FNewParaY);
      } else {
        SetTextX(x);
      }
      return;
    }
    case TTextDirection::diRightToLeft: {
      // Tab stops count leftwards from the right side of the margins, where
      // the lines of such text start; a line not begun yet starts there
      // too (the text position then holds the margin's width).
      const std::int32_t from = ParaStarted() ? TextX() : margins.Right;
      const std::int32_t x = RenderingManager().NextTabPosRTL(from, margins.Right);
      if (x < margins.Left) {
        AssignTextState(GetLeadingMargin(), FNewParaY, false, FNewParaY);
      } else {
        SetTextX(x);
      }
      return;
    }
    default:
      return;
  }
}

std::int32_t TQuibCanvas::ParaHeight(std::u16string_view aText) {
  // A measure leaves nothing in the recording: a replay has no need of it.
  const TRecordingScope notRecorded(RecordingStates(), false);
  TTemporaryParagraph paragraph(*this, aText);
  return paragraph.Text().TextHeight(0);
}

}  // namespace quib
