// Reading Qt check boxes and groups of radio buttons as the engine's choice
// controls.

#include "platform/qt/QtChoiceControls.h"

#include <QCheckBox>
#include <QList>
#include <QRadioButton>

namespace platform {
namespace {

// The radio buttons of the group, in the order they were made.
QList<QRadioButton*> RadioButtonsOf(const QWidget& group) {
  return group.findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
}

}  // namespace

QtCheckBox::QtCheckBox(QCheckBox& box) : FBox(&box) {}

bool QtCheckBox::Checked() const { return FBox != nullptr && FBox->isChecked(); }

std::optional<QtRadioGroup> QtRadioGroup::Of(QWidget& group) {
  if (RadioButtonsOf(group).isEmpty()) return std::nullopt;
  return QtRadioGroup(group);
}

int QtRadioGroup::ItemIndex() const {
  if (FGroup == nullptr) return -1;
  const QList<QRadioButton*> buttons = RadioButtonsOf(*FGroup);
  for (int i = 0; i < buttons.size(); ++i) {
    if (buttons[i]->isChecked()) return i;
  }
  return -1;
}

}  // namespace platform
