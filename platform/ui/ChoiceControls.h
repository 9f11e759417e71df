#pragma once
// What the engine reads from the platform's choice controls when one is
// given as a form field's source: whether a check box is checked, which
// item of a radio group is chosen. The Qt layer answers for real widgets;
// the headless kinds hold their state themselves, for programs and tests
// without a display.

namespace platform {

class CheckBoxControl {
 public:
  virtual ~CheckBoxControl() = default;
  virtual bool Checked() const = 0;
};

class RadioGroupControl {
 public:
  virtual ~RadioGroupControl() = default;
  // The chosen item from 0; -1 when none is.
  virtual int ItemIndex() const = 0;
};

class HeadlessCheckBox : public CheckBoxControl {
 public:
  explicit HeadlessCheckBox(bool checked) : FChecked(checked) {}
  bool Checked() const override { return FChecked; }

 private:
  bool FChecked;
};

class HeadlessRadioGroup : public RadioGroupControl {
 public:
  explicit HeadlessRadioGroup(int itemIndex) : FItemIndex(itemIndex) {}
  int ItemIndex() const override { return FItemIndex; }

 private:
  int FItemIndex;
};

}  // namespace platform
