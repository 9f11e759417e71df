#pragma once
// Notes: text annotations. A note's text comes from a value, a text file or
// an object holding text; on the PDF canvas it becomes a Text annotation
// shown as one of seven icons with a popup bubble beside it, a Highlight
// over the image or text that holds it, or a FreeText annotation. The
// layout of the viewer's hint and of the bubble are functions of their own.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "docengine/content/annotations/InteractiveObject.h"
#include "docengine/core/values/QuibRect.h"

namespace quib {

// The seven icons, then icNone (a highlight over the note's parent) and
// icDirect (the text written on the page). Stored as a byte.
enum class TNoteIcon : std::uint8_t {
  icNote,
  icComment,
  icHelp,
  icInsert,
  icKey,
  icNewParagraph,
  icParagraph,
  icNone,
  icDirect
};

// The text a viewer shows for a note: its first line, cut into pieces of
// at most 50 characters after the last break character that fits (or at
// 50 without one), the pieces joined by line breaks.
std::u16string NoteHint(std::u16string_view aText);

// Where a note's popup bubble of aWidth x aHeight lies for a note whose
// client rectangle is aNote, on a page of aPageWidth x aPageHeight (all in
// document units, top at 0): beside the note where there is room, else
// above or below it; always on the page.
TRect NoteBubbleRect(const TRect& aNote, std::int32_t aWidth, std::int32_t aHeight, std::int32_t aPageWidth,
                     std::int32_t aPageHeight);

class TQuibNoteDriver;

class TQuibNote : public TQuibInteractiveObject {
 public:
  static const TQuibVisualObjectClass ClassInfo;

  // Printable, titled "Note", a bubble of 70 x 45 mm.
  TQuibNote(TQuib& aQuib, TQuibVisualObject* aParent, std::u16string_view aStyle, bool WantPersistent);
  const TQuibVisualObjectClass& Class() const override { return ClassInfo; }

  // Texts, numbers, dates and Booleans of the owner table's field.
  void Bind(const TQuibVariant& aFieldID) override;
  void CopyFrom(const TQuibVisualObject& aSource, std::u16string_view aStyleDef, bool KeepStyle) override;
  // "081" for a note that belongs to another object.
  TQuibNote& CreateClone(std::u16string_view aStyle);

  // Each setter: nothing for the current value, "056" while locked, then
  // stored and recorded. A size of 0 takes 60 mm wide, 40 mm high.
  std::int32_t BubbleHeight() const { return FBubbleHeight; }
  void SetBubbleHeight(std::int32_t aValue);
  std::int32_t BubbleWidth() const { return FBubbleWidth; }
  void SetBubbleWidth(std::int32_t aValue);
  TNoteIcon Icon() const { return FIcon; }
  void SetIcon(TNoteIcon aValue);

  TQuibNoteDriver* Driver() const;
  // Writes the load's record: the value of a value source, else the text.
  void RecordNoteSource(const TQuibVariant& aValue);

  // PDF/A refuses a highlight ("052" naming "Icon=icNone"); a bound note
  // takes its field's value; a note on an image or a text becomes a
  // highlight over it; then the interactive object's load.
  void CheckAndLoad() override;

  static constexpr std::array ReplayedOpCodes{TQuibOpCode::NoteSource, TQuibOpCode::BubbleHeight,
                                              TQuibOpCode::BubbleWidth, TQuibOpCode::NoteIcon};
  static void ReplayRecord(TContentReplay& aReplay);

  static bool FindFileDriver(std::u16string_view aFileName, const TQuibVariant& aSelection,
                             const TQuibVisualObjectDriverClass*& aDriverClass, bool Probing);
  static bool FindObjectDriver(const TQuibSourceObject& aObject, const TQuibVariant& aSelection,
                               const TQuibVisualObjectDriverClass*& aDriverClass, bool Probing);
  static bool FindValueDriver(const TQuibVariant& aValue, const TQuibVariant& aSelection,
                              const TQuibVisualObjectDriverClass*& aDriverClass, bool Probing);

 protected:
  // A note of its own records its put; one its parent puts, only in a cell.
  bool MustRecordPut() const override;
  // Loaded while recording, so that the record of the text precedes the
  // put that replays it.
  bool BeforePut() override;
  // The icon's pixel size at the available rectangle's corner; a
  // highlight or a direct note takes the whole rectangle.
  bool ComputeClientRect() override;

 private:
  std::int32_t FBubbleHeight;
  std::int32_t FBubbleWidth;
  TNoteIcon FIcon = TNoteIcon::icNote;
};

class TQuibNoteDriver final : public TQuibInteractiveObjectDriver {
 public:
  static const TQuibVisualObjectDriverClass ClassInfo;
  static constexpr std::uint8_t RegistryIndex = 19;

  using TQuibInteractiveObjectDriver::TQuibInteractiveObjectDriver;
  const TQuibVisualObjectDriverClass& Class() const override { return ClassInfo; }

  TQuibNote& Note() const;
  const std::u16string& Text() const { return FText; }

  // The text of the value (in the note's format), file or object; "070"
  // for another source. Empty: stEmpty, else stLoaded. Recorded.
  void Load() override;
  std::u16string GetContentsText() const override { return FText; }
  std::u16string Hint() const override { return NoteHint(FText); }
  // The subtype's entries, the popup's reference among them.
  void WriteSubtypeEntries() override;
  // The annotation, then its popup.
  void WritePdf() override;

 private:
  std::int32_t FBubbleObjNo = 0;
  std::u16string FText;
};

}  // namespace quib
