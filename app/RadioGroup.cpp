/*
 * Holds radio buttons in an exclusive button group whose ids are the item indexes, so the lookups
 * and the selected index come straight from the group. User clicks are passed on through
 * idClicked; setChecked does not emit it, which keeps SetItemIndex silent.
 */
#include "app/RadioGroup.h"

#include <QRadioButton>
#include <QVBoxLayout>

namespace dz {

TRadioGroup::TRadioGroup(QWidget* parent) : QGroupBox(parent), FButtons(this) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 4, 8, 4);
  layout->setSpacing(2);
  connect(&FButtons, &QButtonGroup::idClicked, this, &TRadioGroup::ItemClicked);
}

void TRadioGroup::SetItems(const QStringList& items) {
  // Read first, because deleting the checked button loses the selection.
  const int selected = ItemIndex();
  for (QAbstractButton* button : FButtons.buttons()) {
    FButtons.removeButton(button);
    delete button;
  }
  for (int i = 0; i < items.size(); ++i) {
    auto* button = new QRadioButton(items[i], this);
    // Uses the group's name as it is now, so it must be set before the items.
    button->setObjectName(objectName() + QStringLiteral("_Item%1").arg(i));
    FButtons.addButton(button, i);
    layout()->addWidget(button);
  }
  SetItemIndex(selected < items.size() ? selected : -1);
}

void TRadioGroup::SetItemText(int index, const QString& text) {
  if (QAbstractButton* button = FButtons.button(index)) button->setText(text);
}

QString TRadioGroup::ItemText(int index) const {
  const QAbstractButton* button = FButtons.button(index);
  return button != nullptr ? button->text() : QString();
}

int TRadioGroup::Count() const { return static_cast<int>(FButtons.buttons().size()); }

int TRadioGroup::ItemIndex() const { return FButtons.checkedId(); }

void TRadioGroup::SetItemIndex(int index) {
  // No button has id -1 or an index past the end, so both clear the selection.
  if (QAbstractButton* button = FButtons.button(index)) {
    button->setChecked(true);
    return;
  }
  // An exclusive group cannot uncheck its last button directly.
  if (QAbstractButton* checked = FButtons.checkedButton()) {
    FButtons.setExclusive(false);
    checked->setChecked(false);
    FButtons.setExclusive(true);
  }
}

}  // namespace dz
