// TQuibCanvas: notes put on the page by the Annotation call, the word and
// note of a rubber stamp drawn through a temporary text, and the replay of
// older streams' Annotation records.

#include "docengine/content/canvas/CanvasAnnotationCalls.h"

#include <array>
#include <cstddef>
#include <string>

#include "docengine/content/annotations/Note.h"
#include "docengine/content/text/Text.h"
#include "docengine/core/document/Quib.h"
#include "docengine/core/document/QuibCanvas.h"
#include "docengine/core/document/SavedTextState.h"

namespace quib {
namespace {

constexpr platform::TColor StampColor = 255;  // red
// The frame's width in tenths of a millimetre.
constexpr long double StampFrameTenths = 8;

// The icon of each kind of annotation, in TAnnotationType order.
constexpr std::array<TNoteIcon, 7> AnnotationIcons{TNoteIcon::icComment,      TNoteIcon::icHelp,
                                                   TNoteIcon::icInsert,       TNoteIcon::icKey,
                                                   TNoteIcon::icNewParagraph, TNoteIcon::icNote,
                                                   TNoteIcon::icParagraph};

// A temporary object of class T, freed when the scope ends however it ends.
template <class T>
class TTemporaryObject {
 public:
  explicit TTemporaryObject(TQuibCanvas& aCanvas)
      : FObject(static_cast<T&>(aCanvas.CreateVisualObject(T::ClassInfo, nullptr, false, {}))) {}
  ~TTemporaryObject() { FObject.Free(); }
  TTemporaryObject(const TTemporaryObject&) = delete;
  TTemporaryObject& operator=(const TTemporaryObject&) = delete;
  T& operator*() const { return FObject; }
  T* operator->() const { return &FObject; }

 private:
  T& FObject;
};

}  // namespace

void TQuibCanvas::Annotation(std::int32_t aX, std::int32_t aY, std::u16string_view aText,
                             TAnnotationType aAnnotationType) {
  // The note records its making and its put, which move the text position
  // in a replay too; putting it back is recorded after them.
  const TSavedTextState savedTextState(*this, true);
  const TTemporaryObject<TQuibNote> note(*this);
  note->Assign(TQuibVariant::UString(TQuibRenderingObject::NoFile(SplitStylePrefix(aText).Rest)));
  note->SetIcon(AnnotationIcons[static_cast<std::size_t>(aAnnotationType)]);
  note->Put(aX, aY);
}

void DrawRubberStampText(TQuibCanvas& aCanvas, const TRubberStampLayout& aStamp) {
  const TTemporaryObject<TQuibText> text(aCanvas);
  text->Assign(TQuibVariant::UString(TQuibRenderingObject::NoFile(aStamp.Caption)));
  text->SetFontColor(StampColor);
  text->SetFontSize(aStamp.FontSize);
  text->SetFontBold(true);
  text->SetBorderMargins(aStamp.BorderMargins);
  text->SetBorderStyle(TQuibBorderStyle::brRect);
  text->SetBorderColor(StampColor);
  text->SetBorderWidth(aCanvas.Quib().TenthToUnit(StampFrameTenths));
  text->SetAlignment(THorzAlignment::haCenter);
  text->SetVertAlignment(TVertAlignment::vaCenter);
  TQuibNote& note = text->CreateNote();
  note.SetTitle(aStamp.Caption);
  note.Assign(TQuibVariant::UString(TQuibRenderingObject::NoFile(aStamp.NoteText)));
  text->Put(aStamp.Frame);
}

void TCanvasAnnotationReplays::ReplayRecord(TContentReplay& aReplay) {
  const TDecodedRecord& r = aReplay.Record();
  if (r.OpCode() != TQuibOpCode::Annotation) {
    aReplay.RaiseDamaged(std::string(r.Info->Name) + " is no annotation call");
  }
  aReplay.Quib().Canvas().Annotation(r.Integer(0), r.Integer(1), r.String(2),
                                     aReplay.EnumOperand<TAnnotationType>(3));
}

}  // namespace quib
