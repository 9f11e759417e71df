#pragma once
// The text fields and lists of a form: single-line text fields
// (TQuibEdit), multi-line ones (TQuibMemo), combo boxes (TQuibCombo) and
// list boxes (TQuibList), with the drivers that read their value from a
// value, a text file or a text object (a text control or a list of texts).
// A text field's value is its text; a list's options are its source's
// lines, its value the option its selection names.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "docengine/content/forms/Control.h"

namespace quib {

class TQuibCustomEdit : public TQuibControl {
 public:
  using TQuibControl::TQuibControl;

  // An empty text as the source of a field put without one; then the
  // field's load.
  void CheckAndLoad() override;

  // Any file but RTF (not while probing), a text control or a list of
  // texts, a text, number, date or Boolean.
  static bool FindFileDriver(std::u16string_view aFileName, const TQuibVariant& aSelection,
                             const TQuibVisualObjectDriverClass*& aDriverClass, bool Probing);
  static bool FindObjectDriver(const TQuibSourceObject& aObject, const TQuibVariant& aSelection,
                               const TQuibVisualObjectDriverClass*& aDriverClass, bool Probing);
  static bool FindValueDriver(const TQuibVariant& aValue, const TQuibVariant& aSelection,
                              const TQuibVisualObjectDriverClass*& aDriverClass, bool Probing);

 protected:
  // The rectangle of one title line right above the field.
  void DrawTitle() override;
  // The field's kind once its source is read: its field type and flags,
  // and whether its font embeds every character.
  virtual void SetUpKind() = 0;
};

class TQuibEdit : public TQuibCustomEdit {
 public:
  static const TQuibVisualObjectClass ClassInfo;
  TQuibEdit(TQuib& aQuib, TQuibVisualObject* aParent, std::u16string_view aStyle, bool WantPersistent);
  const TQuibVisualObjectClass& Class() const override { return ClassInfo; }
  TQuibEdit& CreateClone(std::u16string_view aStyle);

 protected:
  // 50 mm wide, one line of its style (without line spacing) and 3 mm high.
  std::int32_t GetDefaultWidth() const override;
  std::int32_t GetDefaultHeight() const override;
  // One line high, whatever the rectangle the put gave.
  void FitClientRect() override;
  // "Tx"; the reader may type any character, so the font holds them all.
  void SetUpKind() override;
};

class TQuibMemo : public TQuibCustomEdit {
 public:
  static const TQuibVisualObjectClass ClassInfo;
  TQuibMemo(TQuib& aQuib, TQuibVisualObject* aParent, std::u16string_view aStyle, bool WantPersistent);
  const TQuibVisualObjectClass& Class() const override { return ClassInfo; }
  TQuibMemo& CreateClone(std::u16string_view aStyle);

 protected:
  // 50 mm by 40 mm.
  std::int32_t GetDefaultWidth() const override;
  std::int32_t GetDefaultHeight() const override;
  // "Tx", Multiline, every character in the font.
  void SetUpKind() override;
};

class TQuibCustomList : public TQuibCustomEdit {
 public:
  using TQuibCustomEdit::TQuibCustomEdit;

  // The text field's load, then every option's characters are in the font.
  void CheckAndLoad() override;

  // Text files (".txt") only, a text control or a list of texts, a text,
  // an integer or a Boolean (the options' text).
  static bool FindFileDriver(std::u16string_view aFileName, const TQuibVariant& aSelection,
                             const TQuibVisualObjectDriverClass*& aDriverClass, bool Probing);
  static bool FindValueDriver(const TQuibVariant& aValue, const TQuibVariant& aSelection,
                              const TQuibVisualObjectDriverClass*& aDriverClass, bool Probing);
  static bool FindObjectDriver(const TQuibSourceObject& aObject, const TQuibVariant& aSelection,
                               const TQuibVisualObjectDriverClass*& aDriverClass, bool Probing);
  // The selection the value comes from: a text is the value, an integer or
  // a Boolean the index of an option. Stored without a record.
  void SelectValue(const TQuibVariant& aSelection);
  // Writes the load's record: the options as one text, and the value.
  void RecordItemsSource(std::u16string_view aItems, const TQuibVariant& aValue);

  // The record of a list's load (its options and value), and its replay.
  static constexpr std::array ReplayedOpCodes{TQuibOpCode::ItemsSource};
  static void ReplayRecord(TContentReplay& aReplay);
};

class TQuibCombo : public TQuibCustomList {
 public:
  static const TQuibVisualObjectClass ClassInfo;
  TQuibCombo(TQuib& aQuib, TQuibVisualObject* aParent, std::u16string_view aStyle, bool WantPersistent);
  const TQuibVisualObjectClass& Class() const override { return ClassInfo; }
  TQuibCombo& CreateClone(std::u16string_view aStyle);

 protected:
  std::int32_t GetDefaultWidth() const override;
  std::int32_t GetDefaultHeight() const override;
  void FitClientRect() override;
  // "Ch", Combo; every character in the font only when the reader may
  // type a value out of the list.
  void SetUpKind() override;
};

class TQuibList : public TQuibCustomList {
 public:
  static const TQuibVisualObjectClass ClassInfo;
  TQuibList(TQuib& aQuib, TQuibVisualObject* aParent, std::u16string_view aStyle, bool WantPersistent);
  const TQuibVisualObjectClass& Class() const override { return ClassInfo; }
  TQuibList& CreateClone(std::u16string_view aStyle);

 protected:
  std::int32_t GetDefaultWidth() const override;
  std::int32_t GetDefaultHeight() const override;
  // "Ch".
  void SetUpKind() override;
};

// Text fields: the text of the value (in the field's format), of the file
// or of the object; "070" for another source.
class TQuibCustomEditDriver : public TQuibControlDriver {
 public:
  static const TQuibVisualObjectDriverClass ClassInfo;
  static constexpr std::uint8_t RegistryIndex = 24;

  using TQuibControlDriver::TQuibControlDriver;
  const TQuibVisualObjectDriverClass& Class() const override { return ClassInfo; }

  void Load() override;
  // "/V" and "/DV" for a text, "/Q" for a centred or right-aligned one,
  // "/MaxLen" for a limit.
  void WriteSubtypeEntries() override;
  // The value: a memo's in lines, a password's masked.
  bool ShowsText() const override { return true; }
  TFieldText ShownText() const override;

 protected:
  // "/V" and "/DV" of a non-empty text value, each of its line ends a
  // single CR (readers break a CR LF in a value twice).
  void WriteValueEntries(TPdfCanvas& aPdf);
};

// Lists: the options from the value's text, the file's or the object's
// lines; the value the selection names. Recorded as the options and value.
class TQuibCustomListDriver final : public TQuibCustomEditDriver {
 public:
  static const TQuibVisualObjectDriverClass ClassInfo;
  static constexpr std::uint8_t RegistryIndex = 25;

  using TQuibCustomEditDriver::TQuibCustomEditDriver;
  const TQuibVisualObjectDriverClass& Class() const override { return ClassInfo; }

  void Load() override;
  // "/V" and "/DV", "/MaxLen".
  void WriteSubtypeEntries() override;
  // A combo box its value, a list box its options with those chosen.
  TFieldText ShownText() const override;
};

}  // namespace quib
