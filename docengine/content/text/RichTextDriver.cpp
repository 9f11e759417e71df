// The rich-text driver: loading RTF into the model, the paragraph a
// selection keeps, and the runs handed to the laying-out text.

#include "docengine/content/text/RichTextDriver.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <utility>

#include "docengine/content/text/Text.h"
#include "docengine/core/document/Quib.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/objects/TextSourceObjects.h"
#include "docengine/core/styles/RenderingManager.h"
#include "docengine/core/styles/RichEditStyle.h"
#include "docengine/core/text/AnsiText.h"
#include "docengine/core/values/VariantConversions.h"
#include "platform/richtext/RtfReader.h"
#include "platform/richtext/RtfWriter.h"

namespace quib {
namespace {

using TStatus = TQuibVisualObjectStatus;
using platform::RichParagraphEnd;

// The model measures indents and tabs in twips. Integer division by this drops the fraction toward
// zero, so 250 twips become 12 points.
constexpr std::int32_t TwipsPerPoint = 20;

// The model's selection as the style reads a rich-text control's.
class TRichTextSelection final : public TRichEditSelection {
 public:
  // Holds a reference to the model, not a copy, so the adapter must not outlive it. It reads
  // whatever is selected at the time of each call, so the selection has to be set before the style
  // loads from it.
  explicit TRichTextSelection(const platform::RichText& aText) : FText(aText) {}

  TRichTextAttributes SelAttributes() const override {
    const platform::RichCharFormat& format = FText.SelCharFormat();
    TRichTextAttributes attributes;
    attributes.Name = format.FontName;
    // Half points to whole points: 24 becomes 12, and 25 becomes 12 too.
    attributes.Size = format.SizeHalfPoints / 2;
    attributes.Charset = format.Charset;
    attributes.Color = static_cast<TColor>(format.Color);
    using platform::TFontStyle;
    attributes.Style = platform::TFontStyles{}
                           .With(TFontStyle::fsBold, format.Bold)
                           .With(TFontStyle::fsItalic, format.Italic)
                           .With(TFontStyle::fsUnderline, format.Underline)
                           .With(TFontStyle::fsStrikeOut, format.StrikeOut);
    return attributes;
  }

  // A control's paragraph: the first line's indent from the left edge,
  // the other lines' from the first line's, in points.
  TRichParagraphAttributes Paragraph() const override {
    const platform::RichParaFormat& format = FText.SelParaFormat();
    TRichParagraphAttributes paragraph;
    switch (format.Alignment) {
      case platform::RichAlignment::Right: paragraph.Alignment = TAlignment::taRightJustify; break;
      case platform::RichAlignment::Center: paragraph.Alignment = TAlignment::taCenter; break;
      default: paragraph.Alignment = TAlignment::taLeftJustify; break;
    }
    // The model gives the left edge of the other lines and the first line's offset from it. With
    // LeftIndent 720 and FirstIndent -360, the first line starts at (720 - 360) / 20 = 18 points,
    // and LeftIndent below becomes 360 / 20 = 18, which puts the other lines at 36 points from the
    // edge.
    paragraph.FirstIndent = (format.LeftIndent + format.FirstIndent) / TwipsPerPoint;
    paragraph.LeftIndent = -format.FirstIndent / TwipsPerPoint;
    paragraph.RightIndent = format.RightIndent / TwipsPerPoint;
    paragraph.Bulleted = format.Bulleted;
    paragraph.ListLabel = format.ListLabel;
    paragraph.ListLabelFont = format.ListLabelFont;
    for (const std::int32_t tab : format.Tabs) paragraph.Tabs.push_back(tab / TwipsPerPoint);
    return paragraph;
  }

  std::int32_t SelLength() const override { return FText.SelLength(); }

 private:
  const platform::RichText& FText;
};

// Replaces aBytes with the file's bytes, line ends untranslated because of the binary mode. An
// empty file succeeds with no bytes; a file that cannot be opened leaves aBytes as it was.
bool ReadFileBytes(const std::string& aFileName, std::string& aBytes) {
  std::ifstream file(aFileName, std::ios::binary);
  if (!file) return false;
  aBytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return !file.bad();
}

}  // namespace

// Counts the ends and adds one for the text after the last: "a\rb" gives 2, and "a\rb\r" gives 3.
std::int32_t CountRichParagraphs(std::u16string_view aText) {
  if (aText.empty()) return 0;
  return static_cast<std::int32_t>(std::count(aText.begin(), aText.end(), RichParagraphEnd)) + 1;
}

TQuibTextDriver_Rich::TQuibTextDriver_Rich(TQuibVisualObject& aVisualObject) : TQuibTextDriver(aVisualObject) {
  // A replay may name this driver for an object of another class, which
  // then refuses to load through it.
  if (auto* text = dynamic_cast<TQuibText*>(&aVisualObject)) text->SetEop(std::u16string(1, RichParagraphEnd));
}

TQuibTextDriver_Rich::~TQuibTextDriver_Rich() = default;

// Only the reader's own error turns into an invalid source error that names the text object; other
// exceptions pass through unchanged.
void TQuibTextDriver_Rich::LoadFromRtf(std::string_view aBytes) {
  try {
    platform::ReadRichText(aBytes, FRichEdit, SystemAnsiCodePage());
  } catch (const platform::RtfError&) {
    RaiseQuibError(TQuibMessage::InvalidSource, UnicodeToUtf8(SourceText().GetDescription()));
  }
}

// The order matters: the source is read, then cut to the selection, and only then are the status,
// text direction and recorded source taken from what is left.
void TQuibTextDriver_Rich::Load() {
  TQuibText& text = SourceText();
  TQuibText& master = MasterText();
  const TQuibVariant& source = text.Source();
  switch (text.SourceKind()) {
    case TQuibVisualObjectSourceKind::srValue:
      LoadFromRtf(UnicodeToAnsi(VariantToStr(source)));
      break;
    case TQuibVisualObjectSourceKind::srFile: {
      const std::string fileName = UnicodeToUtf8(VariantToStr(source));
      std::string bytes;
      if (!ReadFileBytes(fileName, bytes)) RaiseQuibError(TQuibMessage::CannotOpenFile, fileName);
      LoadFromRtf(bytes);
      break;
    }
    case TQuibVisualObjectSourceKind::srObject: {
      const TQuibSourceObject* object = text.SourceObject();
      if (const auto* rich = dynamic_cast<const TQuibRichTextSource*>(object)) {
        // Writing the source as RTF and reading it back gives the driver a model of its own, so
        // cutting it to the selection leaves the program's rich text untouched.
        LoadFromRtf(platform::WriteRtf(rich->RichText()));
      } else if (const auto* clipboard = dynamic_cast<const TQuibClipboardSource*>(object)) {
        // A clipboard that holds no text loads as an empty one.
        LoadFromRtf(UnicodeToAnsi(clipboard->Clipboard().Text().value_or(std::u16string())));
      } else if (const auto* strings = dynamic_cast<const TQuibStringsSource*>(object)) {
        // A list whose first line opens RTF holds RTF in its lines.
        std::u16string joined;
        for (const std::u16string& line : strings->Strings()) joined += line + u"\r\n";
        LoadFromRtf(UnicodeToAnsi(joined));
      } else {
        RaiseQuibError(TQuibMessage::InvalidSource);
      }
      break;
    }
    default:
      RaiseQuibError(TQuibMessage::InvalidSource);
  }
  ApplySelection();
  if (FRichEdit.Empty()) {
    text.SetStatus(TStatus::stEmpty);
  } else {
    text.SetStatus(TStatus::stLoaded);
    // The direction is worked out from the text only while both settings are automatic; one that
    // is already decided stays.
    if (master.TextDirection() == TTextDirection::diAuto &&
        master.SourceTextDirection() == TTextDirection::diAuto) {
      master.SetSourceTextDirection(text.RenderingManager().FindRealTextDirection(FRichEdit.Text()));
    }
  }
  // The text as loaded (the selected paragraph only), which a replay reads
  // without a selection.
  text.RecordSource(TQuibVariant::AnsiString(platform::WriteRtf(FRichEdit)));
}

// Paragraphs count from 0. With no selection the whole text stays; a selection that is negative or
// not a number raises an error, while one past the last paragraph gives an empty text.
void TQuibTextDriver_Rich::ApplySelection() {
  const TQuibVariant& selection = SourceText().Selection();
  if (!VariantAssigned(selection)) return;
  std::int32_t n = 0;
  if (!TryVariantToInt(selection, n) || n < 0) RaiseQuibError(TQuibMessage::InvalidSelection);
  if (n >= FRichEdit.ParagraphCount()) {
    FRichEdit.Clear();
    return;
  }
  const std::int32_t start = FRichEdit.ParagraphStart(n);
  // The next paragraph's start less one leaves out the paragraph end itself; the last paragraph
  // runs to the end of the text.
  const std::int32_t end = n + 1 < FRichEdit.ParagraphCount() ? FRichEdit.ParagraphStart(n + 1) - 1 : FRichEdit.Length();
  if (end <= start) {
    FRichEdit.Clear();
    return;
  }
  // The tail goes first, since deleting the front would shift the positions. For "ab\rcd\ref" and
  // paragraph 1, start is 3 and end 5: removing 3 characters from 5, then 3 from 0, leaves "cd".
  FRichEdit.Delete(end, FRichEdit.Length() - end);
  FRichEdit.Delete(0, start);
}

void TQuibTextDriver_Rich::CountItems() {
  SourceText().SetItemCount(CountRichParagraphs(FRichEdit.Text()));
}

// The vector holds pointers, so a style already handed out keeps its address when more are added.
TRenderingManager& TQuibTextDriver_Rich::RunStyle(std::size_t aIndex) {
  while (FRenderingManagers.size() <= aIndex) {
    FRenderingManagers.push_back(std::make_unique<TRenderingManager>(Quib().StyleContext()));
  }
  return *FRenderingManagers[aIndex];
}

// Works within FTextLength, which LoadBlock sets; before that it is 0 and the run comes back
// empty. From position 2 of "ab\rcd" in one look, the run is "\rcd" and aPos moves to 5.
std::u16string TQuibTextDriver_Rich::NextRun(TRenderingManager& aStyle, std::int32_t& aPos) {
  const std::u16string& text = FRichEdit.Text();
  const std::int32_t start = std::clamp(aPos, 0, FTextLength);
  std::int32_t s = start;
  while (s < FTextLength && text[static_cast<std::size_t>(s)] == RichParagraphEnd) ++s;
  // When only paragraph ends are left, they alone make up the run.
  std::int32_t i = s;
  if (s < FTextLength) {
    // The run ends at the next paragraph end or where the look changes,
    // both found without walking the characters between.
    const std::int32_t paragraph = FRichEdit.ParagraphOf(s);
    // Here s is not at a paragraph end, so this limit lies beyond it.
    const std::int32_t paragraphEnd =
        paragraph + 1 < FRichEdit.ParagraphCount() ? FRichEdit.ParagraphStart(paragraph + 1) - 1 : FRichEdit.Length();
    i = std::min({FRichEdit.UniformEnd(s), paragraphEnd, FTextLength});
  }
  std::u16string run = text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(i - start));
  if (i > start) {
    // The look is read through the model's selection, so each run that is not empty moves it to
    // that run's last character.
    FRichEdit.Select(i - 1, 1);
    aStyle.LoadFromRichEdit(TRichTextSelection(FRichEdit));
  }
  aPos = i;
  return run;
}

void TQuibTextDriver_Rich::LoadBlock(bool NewLine) {
  TQuibText& text = SourceText();
  TQuibText& master = MasterText();
  text.ClearFirstAndLastSegments();
  FRichEdit.SelectAll();
  // Selecting everything first makes the selection's length that of the whole text, the bound
  // NextRun works to.
  FTextLength = FRichEdit.SelLength();
  std::int32_t tabCount = text.NewTabCount();
  std::int32_t spaceBefore = text.NewParaSpaceBefore();
  // A new line turns a negative space into 0; without one, the text's own value goes through
  // unchanged.
  if (NewLine) spaceBefore = std::max(0, spaceBefore);
  if (text.UsesRichInfo()) {
    // Each layout styles its runs anew in the styles of the layout before.
    std::size_t used = 0;
    std::int32_t p = 0;
    // Text that may not wrap stops being fed in once the master has two lines, so the remaining
    // runs are not styled. An empty text adds no block here.
    while (p < FTextLength && (master.Wrapable() || master.LineCount() < 2)) {
      TRenderingManager& style = RunStyle(used++);
      // A reused style still carries its run from an earlier layout, so it starts again from the
      // master's style before NextRun puts the run's look on it.
      style.LoadFromRenderingManager(master.RenderingManager());
      const std::u16string run = NextRun(style, p);
      master.AddBlock(run, style, text, tabCount, spaceBefore);
      // The tabs and the space before belong to the first run only; the following ones get 0 and
      // -1.
      tabCount = 0;
      spaceBefore = -1;
    }
  } else {
    // Without rich formatting the whole text goes in as one block in the object's own style, even
    // when it is empty.
    master.AddBlock(FRichEdit.Text(), text.RenderingManager(), text, tabCount, spaceBefore);
  }
}

const TQuibVisualObjectDriverClass TQuibTextDriver_Rich::ClassInfo{
    "TQuibTextDriver_Rich", [](TQuibVisualObject& aObject) -> std::unique_ptr<TQuibVisualObjectDriver> {
      return std::make_unique<TQuibTextDriver_Rich>(aObject);
    }};

}  // namespace quib
