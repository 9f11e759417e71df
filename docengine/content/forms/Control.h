#pragma once
// Form fields: TQuibControl, the base of the interactive fields a reader
// fills in (text fields, lists, check boxes, radio groups, push buttons,
// signatures), and TQuibControlDriver, the base of their drivers. A field
// is an interactive object that is put once, keeps the options of its kind
// (exported or not, required, a password, a file to submit, the list's
// options ...), carries the actions of its events and a title painted
// beside it; on the PDF canvas it becomes a widget annotation that is also
// a field of the document's interactive form.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "docengine/content/annotations/InteractiveObject.h"
#include "docengine/content/forms/FieldAppearance.h"
#include "docengine/core/document/Triggers.h"
#include "docengine/core/playback/ContentReplays.h"
#include "docengine/core/recording/QuibOpcodes.h"
#include "docengine/core/styles/RenderingManager.h"
#include "docengine/core/values/QuibVariant.h"

namespace quib {

class TQuibControlDriver;

class TQuibControl : public TQuibInteractiveObject {
 public:
  // Exportable and printable. The kinds give the field its default name
  // once they are made (MakeDefaultName).
  TQuibControl(TQuib& aQuib, TQuibVisualObject* aParent, std::u16string_view aStyle, bool WantPersistent);
  // A field goes with its document's end: one freed while the document is
  // open abandons the document and reports "005" (a destructor raises
  // nothing).
  ~TQuibControl() override;

  // The interactive object's copy, then the options (FileSelect and
  // MultiSelect stay as they are), the items and a copy of each trigger.
  void CopyFrom(const TQuibVisualObject& aSource, std::u16string_view aStyleDef, bool KeepStyle) override;
  // "018" with the name for a field drawn before; the title style from
  // TitleStyle over the field's style; a bound field's value; then the
  // interactive object's load.
  void CheckAndLoad() override;

  // ---- Options --------------------------------------------------------------
  // Each setter: nothing for the current value; "056" while locked; the
  // option's own rule; stored and recorded.
  bool AllowOutOfList() const { return FAllowOutOfList; }
  void SetAllowOutOfList(bool aValue);
  bool Exportable() const { return FExportable; }
  void SetExportable(bool aValue);
  // "051" below PDF 1.4.
  bool FileSelect() const { return FFileSelect; }
  void SetFileSelect(bool aValue);
  bool IsPassword() const { return FIsPassword; }
  void SetIsPassword(bool aValue);
  // "042" with "MaxLength" below 0; 0 is no limit.
  std::int32_t MaxLength() const { return FMaxLength; }
  void SetMaxLength(std::int32_t aValue);
  // "051" below PDF 1.4.
  bool MultiSelect() const { return FMultiSelect; }
  void SetMultiSelect(bool aValue);
  bool Required() const { return FRequired; }
  void SetRequired(bool aValue);

  // The options of a list or combo box, set by its driver as it loads.
  const std::vector<std::u16string>& Items() const { return FItems; }
  void SetItems(std::vector<std::u16string> aItems) { FItems = std::move(aItems); }
  // Drawn: a field is put once.
  bool IsPut() const { return FIsPut; }
  // The style of the title (label) text, made from TitleStyle as the field
  // loads.
  TRenderingManager& TitleRenderingManager() const { return *FTitleRenderingManager; }
  // Makes the title style from the field's TitleStyle over its own style.
  void LoadTitleStyle();

  // ---- Actions ----------------------------------------------------------------
  // Attaches an action to an event of the field, after those attached
  // before to the same event. Recorded. "052" in PDF/A, whose fields run
  // no actions.
  void Trigger(TControlEvent aEvent, TQuibAction aAction, std::u16string_view aParameter);
  const TQuibControlTriggers& Triggers() const { return FTriggers; }

  // The driver; nullptr while the field has none.
  TQuibControlDriver* GetDriver() const;
  // The kind's size when a put gives none.
  std::int32_t NaturalWidth() const { return GetDefaultWidth(); }
  std::int32_t NaturalHeight() const { return GetDefaultHeight(); }

  // The first name of the class's base name and a number that no
  // persistent field of the canvas has (letter case ignored).
  virtual void MakeDefaultName();
  // The title text is painted with the field (push buttons paint theirs
  // only off the PDF canvas, where it is their caption).
  virtual bool WantsTitleText() const { return true; }

  // Takes aValue as a value source read by a driver of aDriverClass, with
  // a temporary unlock: the value a field loads by default or a replay
  // loads as it was recorded.
  void AssignValueSource(const TQuibVariant& aValue, const TQuibVisualObjectDriverClass& aDriverClass,
                         const TQuibVariant& aSelection);
  // Writes the load's record of the field's value.
  void RecordDefaultValue(const TQuibVariant& aValue);

  // The records of the options, the value and the actions, and their replay.
  static constexpr std::array ReplayedOpCodes{
      TQuibOpCode::DefaultValue, TQuibOpCode::AllowOutOfList, TQuibOpCode::Exportable,
      TQuibOpCode::FileSelect,   TQuibOpCode::MaxLength,      TQuibOpCode::MultiSelect,
      TQuibOpCode::IsPassword,   TQuibOpCode::Required,       TQuibOpCode::ControlTrigger};
  static void ReplayRecord(TContentReplay& aReplay);

 protected:
  // A field fills the rectangle it is put into; its natural size serves a
  // put without one.
  bool NaturalSizeLimitsGivenRect() const override { return false; }
  // Loaded while recording, so that the record of the value precedes the
  // put that replays it.
  bool BeforePut() override;
  // The client rectangle is the available one fitted to the kind
  // (FitClientRect); the border lies on it.
  bool ComputeClientRect() override;
  // Unless forbidden: the background (not in a table cell), the widget
  // through the output canvas and, when visible, the title; then the text
  // goes on beside the field.
  void Draw() override;
  // On the PDF canvas only: the border rectangle in the field's brush.
  virtual void DrawBackground();
  virtual void DrawTitle() {}
  virtual void FitClientRect() {}
  // Assigns aValue as the field's source when it has none or an empty one
  // (with a temporary unlock): what a field put without source shows.
  void AssignDefaultSource(const TQuibVariant& aValue);
  void SetIsPut(bool aValue) { FIsPut = aValue; }

 private:
  template <TQuibOpCode Op>
  void ChangeFlag(bool& aField, bool aValue);
  void CheckChangeable() const;

  bool FAllowOutOfList = false;
  bool FExportable = true;
  bool FFileSelect = false;
  bool FIsPassword = false;
  bool FIsPut = false;
  std::vector<std::u16string> FItems;
  std::int32_t FMaxLength = 0;
  bool FMultiSelect = false;
  bool FRequired = false;
  std::unique_ptr<TRenderingManager> FTitleRenderingManager;
  TQuibControlTriggers FTriggers;
};

// The driver of a field: holds its value, and on the PDF canvas writes its
// widget and field entries, its appearance characteristics and its actions.
class TQuibControlDriver : public TQuibInteractiveObjectDriver {
 public:
  explicit TQuibControlDriver(TQuibVisualObject& aVisualObject);

  TQuibControl& Control() const;

  const TQuibVariant& DefaultValue() const { return FDefaultValue; }
  void SetDefaultValue(const TQuibVariant& aValue) { FDefaultValue = aValue; }
  // The dictionary carries field entries (/FT ...); True at creation. A
  // radio group is a field without widget, a radio button a widget
  // without field.
  bool IsPdfField() const { return FIsPdfField; }
  void SetIsPdfField(bool aValue) { FIsPdfField = aValue; }
  // The kind's own field flags; after writing, combined with the options.
  std::uint32_t PdfFieldFlags() const { return FPdfFieldFlags; }
  void SetPdfFieldFlags(std::uint32_t aValue) { FPdfFieldFlags = aValue; }
  // "Tx", "Ch", "Btn" or "Sig".
  const std::string& PdfFieldType() const { return FPdfFieldType; }
  void SetPdfFieldType(std::string aValue) { FPdfFieldType = std::move(aValue); }
  // The appearance characteristics dictionary (/MK); 0 for none.
  std::int32_t AppCharObjNo() const { return FAppCharObjNo; }
  // The default appearance text (/DA), built as the field is written.
  const std::string& AppString() const { return FAppString; }

  // The field is loaded; a value recorded (178) when there is one.
  void Load() override;
  // The field's description.
  std::u16string Hint() const override;
  // The annotation's number, then (without a prepared appearance) the
  // characteristics dictionary's: a new one for a field, its parent's for
  // a widget that is not one; then that of the appearance of a widget that
  // shows text.
  void ReserveObjNo() override;
  // The actions, the annotation, the characteristics dictionary, the
  // appearance of a widget that shows text; a field joins the form's field
  // list.
  void WritePdf() override;
  // The widget's entries, then the field's; the kinds add their own.
  void WriteSubtypeEntries() override;

  // A prepared appearance stream; 0 (none) here.
  virtual std::int32_t AppearanceObjNo() const { return 0; }
  // The caption of the characteristics dictionary (/CA); nothing here.
  virtual void WriteCaptionEntry() {}
  // The widget's border ("/BS", drawn by its appearance): here that of a
  // field with a border style and width (FieldAppearance.h).
  virtual std::optional<TFieldBorder> WidgetBorder() const;
  // Whether the widget shows text (a value, options, a caption) through an
  // appearance of its own, and that text; none here.
  virtual bool ShowsText() const { return false; }
  virtual TFieldText ShownText() const { return {}; }

  // The field flags of the options: ReadOnly 1, Required 2, NoExport 4,
  // Password 8192, Edit 262144, FileSelect 1048576, MultiSelect 2097152.
  static std::uint32_t OptionFlags(const TQuibControl& aControl);

 private:
  void WriteWidgetEntries(TPdfCanvas& aPdf);
  void WriteFieldEntries(TPdfCanvas& aPdf);
  void WriteAppearanceCharacteristics(TPdfCanvas& aPdf);
  std::string DefaultAppearance(TPdfCanvas& aPdf) const;

  std::int32_t FAppCharObjNo = 0;
  std::string FAppString;
  TFieldAppearance FTextAppearance;
  TQuibVariant FDefaultValue;
  bool FIsPdfField = true;
  std::uint32_t FPdfFieldFlags = 0;
  std::string FPdfFieldType;
};

}  // namespace quib
