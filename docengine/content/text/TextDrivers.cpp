// The plain and composite text drivers and the text class's choice of
// driver for a source.

#include "docengine/content/text/TextDrivers.h"

#include <string>

#include "docengine/content/text/RichTextDriver.h"
#include "docengine/content/text/Text.h"
#include "docengine/core/document/Quib.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/objects/DriverTextLoading.h"
#include "docengine/core/objects/TextSourceObjects.h"
#include "docengine/core/styles/RenderingManager.h"
#include "docengine/core/text/TextCase.h"
#include "docengine/core/values/VariantConversions.h"

namespace quib {
namespace {

using TStatus = TQuibVisualObjectStatus;

// Text that opens RTF is read by the rich-text driver.
bool StartsAsRichText(std::u16string_view aText) { return aText.starts_with(u"{\\rtf1\\"); }

}  // namespace

// ---- Base ------------------------------------------------------------------------------

TQuibText& TQuibTextDriver::SourceText() const { return ObjectOfClass<TQuibText>(); }

// Goes up one level only: a text nested two deep gets its direct parent, not the outermost text.
TQuibText& TQuibTextDriver::MasterText() const {
  TQuibText* parent = SourceText().ParentText();
  return parent != nullptr ? *parent : SourceText();
}

// ---- Plain -----------------------------------------------------------------------------

void TQuibTextDriver_Plain::Load() {
  // Fetches the text by source kind, then sets the status, direction and alignment from it, and
  // records the source last. A kind without a case raises InvalidSource, as does an object source
  // whose object is null.
  TQuibText& text = SourceText();
  TQuibText& master = MasterText();
  const TQuibVariant& source = text.Source();
  switch (text.SourceKind()) {
    case TQuibVisualObjectSourceKind::srValue:
      FPlainText = FormatVariant(source, text.Format());
      break;
    case TQuibVisualObjectSourceKind::srFile: {
      TDriverText loaded = LoadFromTextFile(VariantToStr(source), text.Selection());
      FPlainText = std::move(loaded.Text);
      text.SetItemCount(loaded.ItemCount);
      break;
    }
    case TQuibVisualObjectSourceKind::srObject: {
      if (text.SourceObject() == nullptr) RaiseQuibError(TQuibMessage::InvalidSource);
      TDriverText loaded = LoadFromTextObject(*text.SourceObject(), text.Selection());
      FPlainText = std::move(loaded.Text);
      text.SetItemCount(loaded.ItemCount);
      break;
    }
    default:
      RaiseQuibError(TQuibMessage::InvalidSource);
  }
  // Empty text is a valid result, not an error. It leaves direction and alignment alone, and a
  // composite parent does not count it as loaded.
  if (FPlainText.empty()) {
    text.SetStatus(TStatus::stEmpty);
  } else {
    text.SetStatus(TStatus::stLoaded);
    // The direction is worked out only while both the master's own setting and its source
    // direction are automatic, so the first child that yields a definite direction decides for the
    // whole composite. This must come before GetRealTextDirection is asked for the alignment
    // below.
    if (master.TextDirection() == TTextDirection::diAuto &&
        master.SourceTextDirection() == TTextDirection::diAuto) {
      master.SetSourceTextDirection(text.RenderingManager().FindRealTextDirection(FPlainText));
    }
    THorzAlignment alignment =
        text.GetRealTextDirection() == TTextDirection::diRightToLeft ? THorzAlignment::haRight : THorzAlignment::haLeft;
    // The type of a value overrides the alignment its direction gave: in left-to-right text the
    // integer 42 goes right, while the string "42" stays left. Dates and Booleans are centred.
    if (text.SourceKind() == TQuibVisualObjectSourceKind::srValue) {
      switch (VariantKind(source)) {
        case TValueKind::vkInteger:
        case TValueKind::vkFloat: alignment = THorzAlignment::haRight; break;
        case TValueKind::vkDateTime:
        case TValueKind::vkBoolean: alignment = THorzAlignment::haCenter; break;
        default: break;
      }
    }
    text.SetSourceAlignment(alignment);
  }
  // A replay formats a value again with the recorded Format; other
  // sources are replayed as the text they gave.
  text.RecordSource(text.SourceKind() == TQuibVisualObjectSourceKind::srValue ? source
                                                                              : TQuibVariant::UString(FPlainText));
}

void TQuibTextDriver_Plain::LoadBlock(bool NewLine) {
  TQuibText& text = SourceText();
  // LayoutBlock sets the first segment only when it is null, so segments of an earlier layout must
  // be cleared before the block is added.
  text.ClearFirstAndLastSegments();
  // Zero is enough to start a paragraph, since LayoutBlock continues the last line only for a
  // negative space.
  if (NewLine) text.SetNewParaSpaceBefore(0);
  // The lines go to the master, but this text is passed as the source, so that its link, location
  // and first and last segments stay its own.
  MasterText().AddBlock(FPlainText, text.RenderingManager(), text, text.NewTabCount(), text.NewParaSpaceBefore());
}

// ---- Composite -------------------------------------------------------------------------

void TQuibTextDriver_Composite::Load() {
  TQuibText& master = SourceText();
  // Starts as empty and is raised by any child that loads, so children that are empty, loaded and
  // empty give stLoaded.
  master.SetStatus(TStatus::stEmpty);
  for (std::int32_t i = 0; i < master.ChildrenCount(); ++i) {
    auto* child = dynamic_cast<TQuibText*>(master.GetChildren(i));
    if (child == nullptr) continue;
    // A field's value is assigned before the driver is checked, as a child still at stNull may
    // have no driver until then. A child without one after that raises SourceNotAssigned.
    if (child->FieldIndex() >= 0 && child->Status() == TStatus::stNull) child->AssignFieldValue();
    if (child->Driver() == nullptr) RaiseQuibError(TQuibMessage::SourceNotAssigned);
    child->Driver()->Load();
    if (child->Status() == TStatus::stLoaded) master.SetStatus(TStatus::stLoaded);
  }
}

std::u16string TQuibTextDriver_Composite::GetPlainText() const {
  const TQuibText& master = SourceText();
  std::u16string text;
  for (std::int32_t i = 0; i < master.ChildrenCount(); ++i) {
    const auto* child = dynamic_cast<const TQuibText*>(master.GetChildren(i));
    if (child == nullptr) continue;
    if (child->NewParaSpaceBefore() > 0) text += u"\r\n";
    // The clamp matters because a negative count cast to size_t would become a huge one. A count
    // of 2 before "x" gives two tabs and then "x".
    text.append(static_cast<std::size_t>(std::max(0, child->NewTabCount())), u'\t');
    text += child->PlainText();
  }
  return text;
}

// Lets each text child add its own blocks in order. Only the first one is given NewLine; the later
// ones start a paragraph or go on along the line by their own NewParaSpaceBefore.
void TQuibTextDriver_Composite::LoadBlock(bool NewLine) {
  TQuibText& master = SourceText();
  bool first = true;
  for (std::int32_t i = 0; i < master.ChildrenCount(); ++i) {
    auto* child = dynamic_cast<TQuibText*>(master.GetChildren(i));
    if (child == nullptr) continue;
    // A text that may not wrap takes no more children once it has a second line.
    if (!master.Wrapable() && master.LineCount() > 1) break;
    child->ClearFirstAndLastSegments();
    if (TQuibTextLine* last = master.LastLine()) {
      // A child that continues the paragraph starts where the last line ends: with a width of 340
      // and a space of -1 the offset is 340, with a space of 0 it is 0.
      master.SetOffsetX(child->NewParaSpaceBefore() < 0 ? last->RefreshWidth() : 0);
    }
    if (auto* driver = child->TextDriver()) driver->LoadBlock(NewLine && first);
    first = false;
    // A plain child's layout marks the master directly. This passes up a status set on the child
    // itself, as happens when the child is a composite with texts of its own.
    if (child->Status() == TStatus::stTooWide) master.SetStatus(TStatus::stTooWide);
  }
}

// ---- Registry entries ------------------------------------------------------------------

const TQuibVisualObjectDriverClass TQuibTextDriver_Plain::ClassInfo{
    "TQuibTextDriver_Plain", [](TQuibVisualObject& aObject) -> std::unique_ptr<TQuibVisualObjectDriver> {
      return std::make_unique<TQuibTextDriver_Plain>(aObject);
    }};

// The address of this object identifies the driver class: UseCompositeDriver compares it with that
// of the current driver's Class(), so there must be just one.
const TQuibVisualObjectDriverClass TQuibTextDriver_Composite::ClassInfo{
    "TQuibTextDriver_Composite", [](TQuibVisualObject& aObject) -> std::unique_ptr<TQuibVisualObjectDriver> {
      return std::make_unique<TQuibTextDriver_Composite>(aObject);
    }};

// ---- Driver choice ---------------------------------------------------------------------

bool FindTextValueDriver(const TQuibVariant& aValue, const TQuibVariant& /*aSelection*/,
                         const TQuibVisualObjectDriverClass*& aDriverClass, bool /*Probing*/) {
  // A string is rich only if it opens with the whole RTF mark, including the backslash after the
  // 1: "{\rtf1\ansi" is rich, "{\rtf1 " is plain. Kinds not listed return false and leave
  // aDriverClass as it was.
  switch (VariantKind(aValue)) {
    case TValueKind::vkString:
      if (StartsAsRichText(VariantToStr(aValue))) {
        aDriverClass = &TQuibTextDriver_Rich::ClassInfo;
        return true;
      }
      [[fallthrough]];
    case TValueKind::vkInteger:
    case TValueKind::vkFloat:
    case TValueKind::vkDateTime:
    case TValueKind::vkBoolean:
      aDriverClass = &TQuibTextDriver_Plain::ClassInfo;
      return true;
    default:
      return false;
  }
}

bool FindTextFileDriver(std::u16string_view aFileName, const TQuibVariant& /*aSelection*/,
                        const TQuibVisualObjectDriverClass*& aDriverClass, bool Probing) {
  const std::u16string extension = UpperCaseExtension(aFileName);
  if (extension == u".RTF") {
    aDriverClass = &TQuibTextDriver_Rich::ClassInfo;
    return true;
  }
  // An unknown extension is taken as plain text only when not probing: "data.log" gives false to a
  // probe, but the plain driver otherwise.
  if (extension == u".TXT" || extension == u".INI" || !Probing) {
    aDriverClass = &TQuibTextDriver_Plain::ClassInfo;
    return true;
  }
  return false;
}

bool FindTextObjectDriver(const TQuibSourceObject& aObject, const TQuibVariant& /*aSelection*/,
                          const TQuibVisualObjectDriverClass*& aDriverClass, bool /*Probing*/) {
  if (const auto* text = dynamic_cast<const TQuibText*>(&aObject)) {
    auto& loaded = const_cast<TQuibText&>(*text);
    // A text used as a source is loaded first, because its own driver decides the class returned
    // here. Loading changes the object, hence the cast from const.
    if (loaded.Status() == TStatus::stNull || loaded.Status() == TStatus::stAssigned) loaded.CheckAndLoad();
    if (loaded.Driver() == nullptr) return false;
    aDriverClass = &loaded.Driver()->Class();
    return true;
  }
  if (dynamic_cast<const TQuibRichTextSource*>(&aObject) != nullptr) {
    aDriverClass = &TQuibTextDriver_Rich::ClassInfo;
    return true;
  }
  if (const auto* strings = dynamic_cast<const TQuibStringsSource*>(&aObject)) {
    // Only the first string is examined, and the test for an empty list must precede front(). An
    // empty list is read as plain text.
    const bool rich = !strings->Strings().empty() && StartsAsRichText(strings->Strings().front());
    aDriverClass = rich ? &TQuibTextDriver_Rich::ClassInfo : &TQuibTextDriver_Plain::ClassInfo;
    return true;
  }
  if (dynamic_cast<const TQuibTextControlSource*>(&aObject) != nullptr) {
    aDriverClass = &TQuibTextDriver_Plain::ClassInfo;
    return true;
  }
  if (const auto* clipboard = dynamic_cast<const TQuibClipboardSource*>(&aObject)) {
    // A clipboard without text gives no driver, unlike one holding an empty text, which is plain.
    const std::optional<std::u16string> text = clipboard->Clipboard().Text();
    if (!text.has_value()) return false;
    aDriverClass = StartsAsRichText(*text) ? &TQuibTextDriver_Rich::ClassInfo : &TQuibTextDriver_Plain::ClassInfo;
    return true;
  }
  return false;
}

}  // namespace quib
