#pragma once
// The platform's choice controls over Qt: a check box, and a group of radio
// buttons (the radio buttons a widget holds, in their order).

#include <QPointer>
#include <QWidget>
#include <optional>

#include "platform/ui/ChoiceControls.h"

class QCheckBox;

namespace platform {

class QtCheckBox : public CheckBoxControl {
 public:
  explicit QtCheckBox(QCheckBox& box);
  // False once the box is gone.
  bool Checked() const override;

 private:
  QPointer<QCheckBox> FBox;
};

class QtRadioGroup : public RadioGroupControl {
 public:
  // Nothing for a widget that holds no radio button.
  static std::optional<QtRadioGroup> Of(QWidget& group);
  // The checked one among the group's radio buttons; -1 when none is or
  // the group is gone.
  int ItemIndex() const override;

 private:
  explicit QtRadioGroup(QWidget& group) : FGroup(&group) {}

  QPointer<QWidget> FGroup;
};

}  // namespace platform
