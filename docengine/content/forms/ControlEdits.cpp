// Text fields and lists: their sources, sizes, loads, titles, value
// records and PDF entries; the classes' descriptors and the canvas's
// factories of them.

#include "docengine/content/forms/ControlEdits.h"

#include <string>
#include <utility>
#include <vector>

#include "docengine/core/document/Quib.h"
#include "docengine/core/document/QuibCanvas.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/fonts/FontManager.h"
#include "docengine/core/objects/TextSourceObjects.h"
#include "docengine/core/recording/RecordDecoder.h"
#include "docengine/core/recording/RecordingState.h"
#include "docengine/core/text/AnsiText.h"
#include "docengine/core/text/TextCase.h"
#include "docengine/core/text/TextUtils.h"
#include "docengine/core/values/VariantConversions.h"
#include "docengine/pdf/PdfCanvas.h"

namespace quib {
namespace {

using TStatus = TQuibVisualObjectStatus;

// Natural sizes in tenths of a millimetre.
constexpr double TextFieldWidth = 500;
// Added to the height of one text line, so a single-line field is 3 mm higher than its text.
constexpr double OneLineFieldExtra = 30;
constexpr double BoxHeight = 400;

// The field flags of the kinds.
constexpr std::uint32_t MultilineFlag = 0x1000;
// What a password field shows for each character of its value.
constexpr char16_t PasswordMask = u'*';
constexpr std::uint32_t ComboFlag = 0x20000;

// Shared by text fields and lists, so both take the same objects: a list of texts, or a text
// control of the Edit or ListBox kind. A text control of another kind is refused, and so is an
// object of another class.
bool TakesTextObject(const TQuibSourceObject& aObject) {
  if (dynamic_cast<const TQuibStringsSource*>(&aObject) != nullptr) return true;
  const auto* control = dynamic_cast<const TQuibTextControlSource*>(&aObject);
  if (control == nullptr) return false;
  const platform::TextControlKind kind = control->Control().Kind();
  return kind == platform::TextControlKind::Edit || kind == platform::TextControlKind::ListBox;
}

// The part of the descriptor that the four classes share. All of them use the name prefix
// "Control"; the functions that find a driver are left to EditClassInfo and ListClassInfo.
template <class T>
TQuibVisualObjectClass ControlClassInfo(std::string_view aName, TQuibVisualObjectClassID aID) {
  TQuibVisualObjectClass info;
  info.Name = aName;
  info.ID = aID;
  info.Create = MakeVisualObject<T>;
  info.NamePrefix = u"Control";
  return info;
}

template <class T>
TQuibVisualObjectClass EditClassInfo(std::string_view aName, TQuibVisualObjectClassID aID) {
  TQuibVisualObjectClass info = ControlClassInfo<T>(aName, aID);
  info.FindValueDriver = TQuibCustomEdit::FindValueDriver;
  info.FindFileDriver = TQuibCustomEdit::FindFileDriver;
  info.FindObjectDriver = TQuibCustomEdit::FindObjectDriver;
  return info;
}

// Differs from EditClassInfo only in its three functions. They are static and so not overridden
// through the class hierarchy; a list with those of TQuibCustomEdit would get the text field's
// driver and no options.
template <class T>
TQuibVisualObjectClass ListClassInfo(std::string_view aName, TQuibVisualObjectClassID aID) {
  TQuibVisualObjectClass info = ControlClassInfo<T>(aName, aID);
  info.FindValueDriver = TQuibCustomList::FindValueDriver;
  info.FindFileDriver = TQuibCustomList::FindFileDriver;
  info.FindObjectDriver = TQuibCustomList::FindObjectDriver;
  return info;
}

// The lines of a text, split at CR LF.
std::vector<std::u16string> TextLines(std::u16string_view aText) {
  // An empty text gives no lines at all, not one empty line. "a\r\nb" gives "a" and "b", while
  // "a\r\n" gives "a" and an empty last line. A lone CR or LF does not split and stays within its
  // line.
  std::vector<std::u16string> lines;
  if (aText.empty()) return lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = aText.find(u"\r\n", start);
    lines.emplace_back(aText.substr(start, end == std::u16string_view::npos ? std::u16string_view::npos : end - start));
    if (end == std::u16string_view::npos) break;
    // Steps over both characters of the CR LF. When the text ends there, start equals its length,
    // which find and substr still accept.
    start = end + 2;
  }
  return lines;
}

// Puts CR LF between the lines and none after the last, so "a" and "b" become "a\r\nb". No lines
// give an empty text.
std::u16string JoinLines(const std::vector<std::u16string>& aLines) {
  std::u16string text;
  for (std::size_t i = 0; i < aLines.size(); ++i) {
    if (i > 0) text += u"\r\n";
    text += aLines[i];
  }
  return text;
}

}  // namespace

const TQuibVisualObjectClass TQuibEdit::ClassInfo =
    EditClassInfo<TQuibEdit>("TQuibEdit", TQuibVisualObjectClassID::voQuibEdit);
const TQuibVisualObjectClass TQuibMemo::ClassInfo =
    EditClassInfo<TQuibMemo>("TQuibMemo", TQuibVisualObjectClassID::voQuibMemo);
const TQuibVisualObjectClass TQuibCombo::ClassInfo =
    ListClassInfo<TQuibCombo>("TQuibCombo", TQuibVisualObjectClassID::voQuibCombo);
const TQuibVisualObjectClass TQuibList::ClassInfo =
    ListClassInfo<TQuibList>("TQuibList", TQuibVisualObjectClassID::voQuibList);

const TQuibVisualObjectDriverClass TQuibCustomEditDriver::ClassInfo{
    "TQuibCustomEditDriver", [](TQuibVisualObject& aObject) -> std::unique_ptr<TQuibVisualObjectDriver> {
      return std::make_unique<TQuibCustomEditDriver>(aObject);
    }};
const TQuibVisualObjectDriverClass TQuibCustomListDriver::ClassInfo{
    "TQuibCustomListDriver", [](TQuibVisualObject& aObject) -> std::unique_ptr<TQuibVisualObjectDriver> {
      return std::make_unique<TQuibCustomListDriver>(aObject);
    }};

TQuibEdit& TQuibCanvas::CreateEditBox(std::u16string_view aStyle) { return CreateTypedObject<TQuibEdit>(aStyle); }
TQuibMemo& TQuibCanvas::CreateMemoBox(std::u16string_view aStyle) { return CreateTypedObject<TQuibMemo>(aStyle); }
TQuibCombo& TQuibCanvas::CreateComboBox(std::u16string_view aStyle) { return CreateTypedObject<TQuibCombo>(aStyle); }
TQuibList& TQuibCanvas::CreateListBox(std::u16string_view aStyle) { return CreateTypedObject<TQuibList>(aStyle); }

// ---- Text fields ------------------------------------------------------------------------------

bool TQuibCustomEdit::FindFileDriver(std::u16string_view aFileName, const TQuibVariant& /*aSelection*/,
                                     const TQuibVisualObjectDriverClass*& aDriverClass, bool Probing) {
  // While probing, the answer is no for every file name. The extension is compared in upper case,
  // so "notes.rtf" is refused like "NOTES.RTF". A refusal leaves aDriverClass as it was.
  if (Probing || UpperCaseExtension(aFileName) == u".RTF") return false;
  aDriverClass = &TQuibCustomEditDriver::ClassInfo;
  return true;
}

bool TQuibCustomEdit::FindObjectDriver(const TQuibSourceObject& aObject, const TQuibVariant& /*aSelection*/,
                                       const TQuibVisualObjectDriverClass*& aDriverClass, bool /*Probing*/) {
  if (!TakesTextObject(aObject)) return false;
  aDriverClass = &TQuibCustomEditDriver::ClassInfo;
  return true;
}

bool TQuibCustomEdit::FindValueDriver(const TQuibVariant& aValue, const TQuibVariant& /*aSelection*/,
                                      const TQuibVisualObjectDriverClass*& aDriverClass, bool /*Probing*/) {
  const TValueKind kind = VariantKind(aValue);
  // Relies on the order of TValueKind: each kind declared after vkBoolean is refused. A kind
  // inserted before it would be accepted without a change here.
  if (kind > TValueKind::vkBoolean) return false;
  aDriverClass = &TQuibCustomEditDriver::ClassInfo;
  return true;
}

void TQuibCustomEdit::CheckAndLoad() {
  // Comes first, so that a field put without a source is loaded as an empty text; the driver's
  // Load raises an error for source kinds it does not know.
  AssignDefaultSource(TQuibVariant::UString(u""));
  TQuibControl::CheckAndLoad();
  // Follows the load because it writes the field type and flags into the driver. It also comes
  // before the characters are registered, so the font already knows whether it must hold all of
  // them.
  SetUpKind();
  // The reader shows the value in the field's font, whose embedded subset
  // must hold its characters: a Unicode font holds only the blocks of the
  // characters it was given.
  const TQuibControlDriver* driver = GetDriver();
  if (const std::shared_ptr<TFontManager> font = GetFontManager(); font != nullptr && driver != nullptr) {
    font->RegisterCharacters(VariantToStr(driver->DefaultValue()));
  }
}

void TQuibCustomEdit::DrawTitle() {
  const std::int32_t height = TitleRenderingManager().LineHeight(true);
  const TRect& c = ClientRect();
  // The title's bottom edge is the field's top edge, so the title lies outside the client
  // rectangle. With a top of 1000 and a line height of 40 it covers 960 to 1000. The subtraction
  // is done in 64 bits and then clamped, since a top near the lower limit would overflow in 32.
  Canvas().PaintControlTitle(*this, TRect{c.Left, ClampCoordinate(std::int64_t{c.Top} - height), c.Right, c.Top});
}

TQuibEdit::TQuibEdit(TQuib& aQuib, TQuibVisualObject* aParent, std::u16string_view aStyle, bool WantPersistent)
    : TQuibCustomEdit(aQuib, aParent, aStyle, WantPersistent) {
  MakeDefaultName();
}

TQuibEdit& TQuibEdit::CreateClone(std::u16string_view aStyle) {
  // The cast is unchecked and holds only as long as the base method returns a clone of this same
  // class.
  return static_cast<TQuibEdit&>(TQuibVisualObject::CreateClone(aStyle));
}

std::int32_t TQuibEdit::GetDefaultWidth() const { return Canvas().TenthToUnit(TextFieldWidth); }
std::int32_t TQuibEdit::GetDefaultHeight() const {
  return Canvas().TenthToUnit(OneLineFieldExtra) + RenderingManager().LineHeight(false);
}

// Left, top and right are kept and only the bottom moves. A rectangle given as 200 units high
// shrinks to the default height, and a lower one grows to it.
void TQuibEdit::FitClientRect() {
  TRect c = ClientRect();
  c.Bottom = c.Top + GetDefaultHeight();
  SetClientRect(c);
}

void TQuibEdit::SetUpKind() {
  GetDriver()->SetPdfFieldType("Tx");
  // The text typed into the finished PDF is not known here, so registering the present value's
  // characters would not be enough.
  if (const std::shared_ptr<TFontManager> font = GetFontManager()) font->SetMustSelectAll(true);
}

TQuibMemo::TQuibMemo(TQuib& aQuib, TQuibVisualObject* aParent, std::u16string_view aStyle, bool WantPersistent)
    : TQuibCustomEdit(aQuib, aParent, aStyle, WantPersistent) {
  MakeDefaultName();
}

TQuibMemo& TQuibMemo::CreateClone(std::u16string_view aStyle) {
  return static_cast<TQuibMemo&>(TQuibVisualObject::CreateClone(aStyle));
}

std::int32_t TQuibMemo::GetDefaultWidth() const { return Canvas().TenthToUnit(TextFieldWidth); }
std::int32_t TQuibMemo::GetDefaultHeight() const { return Canvas().TenthToUnit(BoxHeight); }

void TQuibMemo::SetUpKind() {
  TQuibControlDriver& driver = *GetDriver();
  driver.SetPdfFieldType("Tx");
  // WriteFieldEntries later adds the option flags to this one; a required memo ends up with 0x1000
  // | 2 = 4098.
  driver.SetPdfFieldFlags(MultilineFlag);
  if (const std::shared_ptr<TFontManager> font = GetFontManager()) font->SetMustSelectAll(true);
}

// ---- Lists ------------------------------------------------------------------------------------

bool TQuibCustomList::FindFileDriver(std::u16string_view aFileName, const TQuibVariant& /*aSelection*/,
                                     const TQuibVisualObjectDriverClass*& aDriverClass, bool Probing) {
  // Narrower than the text field's test: here one extension is accepted, there one is refused.
  // ".txt" and ".TXT" count as the same.
  if (Probing || UpperCaseExtension(aFileName) != u".TXT") return false;
  aDriverClass = &TQuibCustomListDriver::ClassInfo;
  return true;
}

bool TQuibCustomList::FindValueDriver(const TQuibVariant& aValue, const TQuibVariant& /*aSelection*/,
                                      const TQuibVisualObjectDriverClass*& aDriverClass, bool /*Probing*/) {
  const TValueKind kind = VariantKind(aValue);
  // Dates and other numbers are refused, though a text field takes them. An empty value is refused
  // as well, but CheckAndLoad gives a list without a source an empty text first.
  if (kind != TValueKind::vkString && kind != TValueKind::vkInteger && kind != TValueKind::vkBoolean) return false;
  aDriverClass = &TQuibCustomListDriver::ClassInfo;
  return true;
}

bool TQuibCustomList::FindObjectDriver(const TQuibSourceObject& aObject, const TQuibVariant& /*aSelection*/,
                                       const TQuibVisualObjectDriverClass*& aDriverClass, bool /*Probing*/) {
  if (!TakesTextObject(aObject)) return false;
  aDriverClass = &TQuibCustomListDriver::ClassInfo;
  return true;
}

void TQuibCustomList::CheckAndLoad() {
  // The inherited call loads the options and registers the value's characters. Only after it does
  // Items() hold what the loop has to register, so the order cannot be turned round.
  TQuibCustomEdit::CheckAndLoad();
  if (const std::shared_ptr<TFontManager> font = GetFontManager()) {
    for (const std::u16string& item : Items()) font->RegisterCharacters(item);
  }
}

void TQuibCustomList::SelectValue(const TQuibVariant& aSelection) {
  // Turns recording off until the method returns, on both branches, so the new assignment leaves
  // no record of its own.
  const TRecordingScope notRecorded(Canvas().RecordingStates(), false);
  // The present source is assigned again with the new selection, as an object or as a value,
  // because the selection is handed over together with a source.
  if (SourceKind() == TQuibVisualObjectSourceKind::srObject && SourceObject() != nullptr) {
    Assign(*SourceObject(), aSelection);
  } else {
    // Held as a copy, so the value passed to Assign does not refer to the source that Assign may
    // replace.
    const TQuibVariant source = VariantAssigned(Source()) ? Source() : TQuibVariant::UString(u"");
    Assign(source, aSelection);
  }
}

void TQuibCustomList::RecordItemsSource(std::u16string_view aItems, const TQuibVariant& aValue) {
  // Without an active recorder nothing is written. The order, options first and value second, is
  // the one ReplayRecord reads back.
  if (TRecordWriter* recorder = ActiveRecorder()) recorder->WriteRecord<TQuibOpCode::ItemsSource>(aItems, aValue);
}

void TQuibCustomList::ReplayRecord(TContentReplay& aReplay) {
  auto& list = aReplay.ObjectAs<TQuibCustomList>();
  const TDecodedRecord& record = aReplay.Record();
  // The fields are read by position, so the code is checked before String(0) and Variant(1) are
  // used.
  if (record.OpCode() != TQuibOpCode::ItemsSource) aReplay.RaiseDamaged("a record of another class");
  // The options and value as they were loaded: the replay needs neither
  // file nor object.
  list.AssignValueSource(TQuibVariant::UString(record.String(0)), TQuibCustomListDriver::ClassInfo, record.Variant(1));
}

TQuibCombo::TQuibCombo(TQuib& aQuib, TQuibVisualObject* aParent, std::u16string_view aStyle, bool WantPersistent)
    : TQuibCustomList(aQuib, aParent, aStyle, WantPersistent) {
  MakeDefaultName();
}

TQuibCombo& TQuibCombo::CreateClone(std::u16string_view aStyle) {
  return static_cast<TQuibCombo&>(TQuibVisualObject::CreateClone(aStyle));
}

std::int32_t TQuibCombo::GetDefaultWidth() const { return Canvas().TenthToUnit(TextFieldWidth); }
std::int32_t TQuibCombo::GetDefaultHeight() const {
  return Canvas().TenthToUnit(OneLineFieldExtra) + RenderingManager().LineHeight(false);
}

void TQuibCombo::FitClientRect() {
  TRect c = ClientRect();
  c.Bottom = c.Top + GetDefaultHeight();
  SetClientRect(c);
}

// An editable combo box gets its Edit flag from OptionFlags, by the same AllowOutOfList option
// that decides on the font here. Otherwise the registered options and value are all the font
// needs.
void TQuibCombo::SetUpKind() {
  TQuibControlDriver& driver = *GetDriver();
  driver.SetPdfFieldType("Ch");
  driver.SetPdfFieldFlags(ComboFlag);
  if (AllowOutOfList()) {
    if (const std::shared_ptr<TFontManager> font = GetFontManager()) font->SetMustSelectAll(true);
  }
}

TQuibList::TQuibList(TQuib& aQuib, TQuibVisualObject* aParent, std::u16string_view aStyle, bool WantPersistent)
    : TQuibCustomList(aQuib, aParent, aStyle, WantPersistent) {
  MakeDefaultName();
}

TQuibList& TQuibList::CreateClone(std::u16string_view aStyle) {
  return static_cast<TQuibList&>(TQuibVisualObject::CreateClone(aStyle));
}

std::int32_t TQuibList::GetDefaultWidth() const { return Canvas().TenthToUnit(TextFieldWidth); }
std::int32_t TQuibList::GetDefaultHeight() const { return Canvas().TenthToUnit(BoxHeight); }

// In PDF a choice field without the Combo flag is a list box, so no flag is set. The reader can
// only pick options, whose characters CheckAndLoad registers.
void TQuibList::SetUpKind() { GetDriver()->SetPdfFieldType("Ch"); }

// ---- Drivers ----------------------------------------------------------------------------------

void TQuibCustomEditDriver::Load() {
  // Turns each kind of source into one text, which becomes the default value. Only a plain value
  // goes through the control's format; a file or an object is read with the control's selection
  // and also gives the item count.
  TQuibControl& control = Control();
  std::u16string text;
  switch (control.SourceKind()) {
    case TQuibVisualObjectSourceKind::srValue:
      text = FormatVariant(control.Source(), control.Format());
      break;
    case TQuibVisualObjectSourceKind::srFile: {
      const TDriverText loaded = LoadFromTextFile(VariantToStr(control.Source()), control.Selection());
      text = loaded.Text;
      control.SetItemCount(loaded.ItemCount);
      break;
    }
    case TQuibVisualObjectSourceKind::srObject: {
      if (control.SourceObject() == nullptr) RaiseQuibError(TQuibMessage::InvalidSource);
      const TDriverText loaded = LoadFromTextObject(*control.SourceObject(), control.Selection());
      text = loaded.Text;
      control.SetItemCount(loaded.ItemCount);
      break;
    }
    default:
      RaiseQuibError(TQuibMessage::InvalidSource);
  }
  SetDefaultValue(TQuibVariant::UString(std::move(text)));
  // Called last, because the inherited method records the default value set just above.
  TQuibControlDriver::Load();
}

void TQuibCustomEditDriver::WriteValueEntries(TPdfCanvas& aPdf) {
  std::u16string value = VariantToStr(DefaultValue());
  // An empty value writes neither /V nor /DV.
  if (value.empty()) return;
  for (std::size_t at = value.find(u"\r\n"); at != std::u16string::npos; at = value.find(u"\r\n", at + 1)) {
    // Removes the LF and keeps the CR: in "a\r\nb" the pair is found at 1, index 2 is erased and
    // "a\rb" remains. This changes a local copy; the default value keeps its CR LF, which
    // ShownText uses.
    value.erase(at + 1, 1);
  }
  const std::string text = aPdf.PdfTextString(value, InteractiveObjNo());
  aPdf.EmitLine("/V" + text);
  aPdf.EmitLine("/DV" + text);
}

void TQuibCustomEditDriver::WriteSubtypeEntries() {
  TQuibControlDriver::WriteSubtypeEntries();
  TPdfCanvas& pdf = PdfCanvas("TQuibCustomEditDriver.WriteSubtypeEntries");
  WriteValueEntries(pdf);
  const TQuibControl& control = Control();
  const THorzAlignment alignment = control.RenderingManager().Alignment();
  // Left is the default of /Q in PDF, so only right and centred alignment need an entry.
  if (alignment == THorzAlignment::haRight) pdf.EmitLine("/Q 2");
  if (alignment == THorzAlignment::haCenter) pdf.EmitLine("/Q 1");
  if (control.MaxLength() > 0) pdf.EmitLine("/MaxLen " + std::to_string(control.MaxLength()));
}

TFieldText TQuibCustomEditDriver::ShownText() const {
  TFieldText shown;
  shown.Text = VariantToStr(DefaultValue());
  if (dynamic_cast<const TQuibMemo*>(&Control()) != nullptr) shown.Kind = TFieldText::TKind::MultiLine;
  // Masks the generated appearance: a value of "abc" is drawn as "***".
  if (Control().IsPassword()) shown.Text.assign(CharacterCount(shown.Text), PasswordMask);
  return shown;
}

void TQuibCustomListDriver::Load() {
  TQuibControl& control = Control();
  std::vector<std::u16string> items;
  switch (control.SourceKind()) {
    case TQuibVisualObjectSourceKind::srValue:
      items = StringToList(VariantToStr(control.Source()));
      break;
    case TQuibVisualObjectSourceKind::srFile:
      // An empty selection is passed for the file, and for the object below, since a list's
      // selection picks an option and not a part of the text.
      items = TextLines(LoadFromTextFile(VariantToStr(control.Source()), TQuibVariant()).Text);
      break;
    case TQuibVisualObjectSourceKind::srObject:
      if (control.SourceObject() == nullptr) RaiseQuibError(TQuibMessage::InvalidSource);
      items = TextLines(LoadFromTextObject(*control.SourceObject(), TQuibVariant()).Text);
      break;
    default:
      RaiseQuibError(TQuibMessage::InvalidSource);
  }
  const TQuibVariant& selection = control.Selection();
  // Stays empty unless the selection names something, so a list may be loaded with no option
  // chosen.
  TQuibVariant value = TQuibVariant::UString(u"");
  switch (VariantKind(selection)) {
    case TValueKind::vkString:
      // A text is taken as it stands and is not looked up among the options. A replay depends on
      // this: it passes the recorded value as a text selection, which comes back unchanged.
      value = TQuibVariant::UString(VariantToStr(selection));
      break;
    case TValueKind::vkInteger:
    case TValueKind::vkBoolean: {
      const std::int32_t index = VariantToInt(selection);
      // The index counts from 0. With three options, 2 picks the last, while 3 or -1 leaves the
      // value empty and raises no error.
      if (index >= 0 && static_cast<std::size_t>(index) < items.size()) {
        value = TQuibVariant::UString(items[static_cast<std::size_t>(index)]);
      }
      break;
    }
    case TValueKind::vkEmpty:
      break;
    default:
      RaiseQuibError(TQuibMessage::InvalidSource, UnicodeToUtf8(VariantToStr(selection)));
  }
  control.SetItemCount(static_cast<std::int32_t>(items.size()));
  // The count and the joined text are both taken before the options are moved into the control;
  // afterwards the local vector no longer holds them reliably.
  const std::u16string itemsText = JoinLines(items);
  control.SetItems(std::move(items));
  SetDefaultValue(value);
  // Set here because the inherited Load is not called: that would record the default value alone,
  // whereas a list records its options and value together.
  control.SetStatus(TStatus::stLoaded);
  ObjectOfClass<TQuibCustomList>().RecordItemsSource(itemsText, value);
}

void TQuibCustomListDriver::WriteSubtypeEntries() {
  // Calls the method of TQuibControlDriver and skips the text field's, which would write the value
  // entries a second time and add /Q.
  TQuibControlDriver::WriteSubtypeEntries();
  TPdfCanvas& pdf = PdfCanvas("TQuibCustomListDriver.WriteSubtypeEntries");
  WriteValueEntries(pdf);
  if (Control().MaxLength() > 0) pdf.EmitLine("/MaxLen " + std::to_string(Control().MaxLength()));
}

TFieldText TQuibCustomListDriver::ShownText() const {
  TFieldText shown;
  shown.Text = VariantToStr(DefaultValue());
  // A combo box shows just its value. A list box also hands over its options, so the value in Text
  // can be matched with the rows.
  if (dynamic_cast<const TQuibList*>(&Control()) != nullptr) {
    shown.Kind = TFieldText::TKind::List;
    shown.Items = Control().Items();
  }
  return shown;
}

}  // namespace quib
