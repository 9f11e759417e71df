#pragma once
// The buttons of a form: check boxes (TQuibCheck), radio groups
// (TQuibRadioGroup) whose radio buttons (TQuibRadioButton) are their
// children, laid out in columns or placed one by one, and push buttons
// (TQuibButton), with their drivers and the check box and radio group
// controls they read their state from.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "docengine/content/forms/ButtonMarks.h"
#include "docengine/content/forms/Control.h"
#include "docengine/core/objects/SourceObject.h"
#include "platform/ui/ChoiceControls.h"

namespace quib {

// A check box control as a field's source.
class TQuibCheckBoxSource : public TQuibSourceObject {
 public:
  explicit TQuibCheckBoxSource(const platform::CheckBoxControl& aControl) : FControl(aControl) {}
  const platform::CheckBoxControl& Control() const { return FControl; }

 private:
  const platform::CheckBoxControl& FControl;
};

// A radio group control as a field's source.
class TQuibRadioGroupSource : public TQuibSourceObject {
 public:
  explicit TQuibRadioGroupSource(const platform::RadioGroupControl& aControl) : FControl(aControl) {}
  const platform::RadioGroupControl& Control() const { return FControl; }

 private:
  const platform::RadioGroupControl& FControl;
};

class TQuibCheck : public TQuibControl {
 public:
  static const TQuibVisualObjectClass ClassInfo;
  // A box of 4 mm.
  TQuibCheck(TQuib& aQuib, TQuibVisualObject* aParent, std::u16string_view aStyle, bool WantPersistent);
  const TQuibVisualObjectClass& Class() const override { return ClassInfo; }
  TQuibCheck& CreateClone(std::u16string_view aStyle);

  // False as the source of a box put without one; then the field's load.
  void CheckAndLoad() override;
  // An automatic direction is the title's.
  TTextDirection GetRealTextDirection() const override;
  std::int32_t Size() const { return FSize; }

  // An integer or a Boolean; a check box control.
  static bool FindValueDriver(const TQuibVariant& aValue, const TQuibVariant& aSelection,
                              const TQuibVisualObjectDriverClass*& aDriverClass, bool Probing);
  static bool FindObjectDriver(const TQuibSourceObject& aObject, const TQuibVariant& aSelection,
                               const TQuibVisualObjectDriverClass*& aDriverClass, bool Probing);

 protected:
  std::int32_t GetDefaultWidth() const override { return FSize; }
  std::int32_t GetDefaultHeight() const override { return FSize; }
  // The box, aligned in the rectangle the put gave.
  void FitClientRect() override;
  // Beside the box, the first line's baseline on the box's bottom edge.
  void DrawTitle() override;

 private:
  std::int32_t FSize;
};

class TQuibRadioButton;

class TQuibRadioGroup : public TQuibControl {
 public:
  static const TQuibVisualObjectClass ClassInfo;
  // One column, laid out automatically.
  TQuibRadioGroup(TQuib& aQuib, TQuibVisualObject* aParent, std::u16string_view aStyle, bool WantPersistent);
  const TQuibVisualObjectClass& Class() const override { return ClassInfo; }
  TQuibRadioGroup& CreateClone(std::u16string_view aStyle);

  // A new button of the group, the last one.
  TQuibRadioButton& CreateRadioButton(std::u16string_view aStyle = {});
  std::int32_t ButtonCount() const { return ChildrenCount(); }
  TQuibRadioButton& Button(std::int32_t aIndex) const;
  // The index of the button named aName (letter case ignored); -1 for none.
  std::int32_t IndexOfButton(std::u16string_view aName) const;

  // "056" while locked, "042" with "ColCount" below 1; recorded.
  std::int32_t ColCount() const { return FColCount; }
  void SetColCount(std::int32_t aValue);
  // Off once a button is placed by itself (the canvas's PutField) or by a
  // recorded layout.
  bool AutoLayout() const { return FAutoLayout; }
  void SetAutoLayout(bool aValue) { FAutoLayout = aValue; }

  // -1 as the source of a group put without one; every button loaded; a
  // layout that is not automatic recorded; then the field's load.
  void CheckAndLoad() override;
  TTextDirection GetRealTextDirection() const override;

  // A text (a button's name), an integer or a Boolean; a radio group or a
  // check box control.
  static bool FindValueDriver(const TQuibVariant& aValue, const TQuibVariant& aSelection,
                              const TQuibVisualObjectDriverClass*& aDriverClass, bool Probing);
  static bool FindObjectDriver(const TQuibSourceObject& aObject, const TQuibVariant& aSelection,
                               const TQuibVisualObjectDriverClass*& aDriverClass, bool Probing);
  // The groups whose buttons were placed one by one and that are not put
  // yet, each as many columns as buttons over the whole page: what the
  // canvas puts as a page ends.
  static void PutPlacedGroups(TQuibCanvas& aCanvas);

  static constexpr std::array ReplayedOpCodes{TQuibOpCode::ColCount, TQuibOpCode::RadioLayout};
  static void ReplayRecord(TContentReplay& aReplay);

 protected:
  std::int32_t GetDefaultWidth() const override;
  std::int32_t GetDefaultHeight() const override;
  // The buttons in ColCount columns filled top to bottom; too low for a
  // line per row: stTooHigh. A button with a place keeps it.
  void FitClientRect() override;
  // The field, then its border on the PDF canvas.
  void Draw() override;
  // One line above the border, then each button's title.
  void DrawTitle() override;

 private:
  bool FAutoLayout = true;
  std::int32_t FColCount = 1;
};

class TQuibRadioButton : public TQuibControl {
 public:
  static const TQuibVisualObjectClass ClassInfo;
  // A button of 4 mm named after its group.
  TQuibRadioButton(TQuib& aQuib, TQuibVisualObject* aParent, std::u16string_view aStyle, bool WantPersistent);
  const TQuibVisualObjectClass& Class() const override { return ClassInfo; }

  TQuibRadioGroup& Group() const;
  std::int32_t Size() const { return FSize; }
  // The group's name, "_" and the first number no other button of the
  // group and no field of the canvas has (letter case ignored).
  void MakeDefaultName() override;
  // Its driver (it takes no source) and its title style, aligned and
  // directed as the group; the field's load does not run.
  void CheckAndLoad() override;
  TTextDirection GetRealTextDirection() const override;
  // The button's place, given by its group's layout, PutField or a replay.
  void Place(const TRect& aRect) { SetClientRect(aRect); }
  // Beside the button, from the group's edge on the other side.
  void PaintTitle();

 protected:
  std::int32_t GetDefaultWidth() const override { return FSize; }
  std::int32_t GetDefaultHeight() const override { return FSize; }

 private:
  std::int32_t FSize;
};

class TQuibButton : public TQuibControl {
 public:
  static const TQuibVisualObjectClass ClassInfo;
  TQuibButton(TQuib& aQuib, TQuibVisualObject* aParent, std::u16string_view aStyle, bool WantPersistent);
  const TQuibVisualObjectClass& Class() const override { return ClassInfo; }
  TQuibButton& CreateClone(std::u16string_view aStyle);

  // Loaded at once with a driver of its own; its title centred both ways.
  void CheckAndLoad() override;
  // Its title's font, which its caption is written in.
  std::shared_ptr<TFontManager> GetFontManager() override;
  // In the PDF file the title is the caption the viewer draws.
  bool WantsTitleText() const override;

 protected:
  // 30 mm by 10 mm.
  std::int32_t GetDefaultWidth() const override;
  std::int32_t GetDefaultHeight() const override;
  // On the button.
  void DrawTitle() override;
};

// Check boxes: "Btn"; the value on ("/V/Yes") or off, the state shown
// ("/AS") the same, with an appearance for each state (ButtonMarks.h).
class TQuibCheckDriver final : public TQuibControlDriver {
 public:
  static const TQuibVisualObjectDriverClass ClassInfo;
  static constexpr std::uint8_t RegistryIndex = 26;

  explicit TQuibCheckDriver(TQuibVisualObject& aVisualObject);
  const TQuibVisualObjectDriverClass& Class() const override { return ClassInfo; }

  // A number (on unless 0) or a Boolean; a check box control.
  void Load() override;
  // The field's numbers, then those of its two appearances.
  void ReserveObjNo() override;
  // The field, then its two appearances.
  void WritePdf() override;
  void WriteSubtypeEntries() override;
  // The check mark: the first character of the format, "4" without one.
  void WriteCaptionEntry() override;
  // Framed even without a border style.
  std::optional<TFieldBorder> WidgetBorder() const override;

 private:
  bool Checked() const;

  TButtonAppearances FAppearances;
};

// Radio buttons: widgets of their group's field, their on-state their
// name, shown when the group's value is theirs, with an appearance for
// each state (ButtonMarks.h).
class TQuibRadioButtonDriver final : public TQuibControlDriver {
 public:
  static const TQuibVisualObjectDriverClass ClassInfo;
  static constexpr std::uint8_t RegistryIndex = 27;

  explicit TQuibRadioButtonDriver(TQuibVisualObject& aVisualObject);
  const TQuibVisualObjectDriverClass& Class() const override { return ClassInfo; }

  void Load() override;
  // The widget's numbers, then those of its two appearances.
  void ReserveObjNo() override;
  // The widget, then its two appearances.
  void WritePdf() override;
  void WriteSubtypeEntries() override;
  // A circle in its group's border, framed even without a border style.
  std::optional<TFieldBorder> WidgetBorder() const override;

 private:
  TButtonAppearances FAppearances;
};

// Radio groups: a field without widget, "Btn" with the Radio flag, its
// buttons as kids, the value the chosen button's name.
class TQuibRadioGroupDriver final : public TQuibControlDriver {
 public:
  static const TQuibVisualObjectDriverClass ClassInfo;
  static constexpr std::uint8_t RegistryIndex = 28;

  explicit TQuibRadioGroupDriver(TQuibVisualObject& aVisualObject);
  const TQuibVisualObjectDriverClass& Class() const override { return ClassInfo; }

  // The chosen button's index: an integer, a Boolean (0 or 1), a button's
  // name; a radio group or a check box control. Out of range: -1.
  void Load() override;
  // The buttons' widgets first, then the group.
  void WritePdf() override;
  void WriteSubtypeEntries() override;
  // The mark: the first character of the format, "l" without one.
  void WriteCaptionEntry() override;
};

// Push buttons: "Btn" with the Pushbutton flag, the title as caption.
class TQuibButtonDriver final : public TQuibControlDriver {
 public:
  static const TQuibVisualObjectDriverClass ClassInfo;
  static constexpr std::uint8_t RegistryIndex = 29;

  explicit TQuibButtonDriver(TQuibVisualObject& aVisualObject);
  const TQuibVisualObjectDriverClass& Class() const override { return ClassInfo; }

  void Load() override;
  void WriteCaptionEntry() override;
  // The title in the middle, in the title's font.
  bool ShowsText() const override { return true; }
  TFieldText ShownText() const override;
};

}  // namespace quib
