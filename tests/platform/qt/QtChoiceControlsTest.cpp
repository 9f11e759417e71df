// Qt check boxes and groups of radio buttons read as the engine's choice
// controls, offscreen.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>
#include <memory>

#include "platform/qt/QtChoiceControls.h"
#include "tests/platform/support/QtApplicationTest.h"

namespace platform {
namespace {

// Each test wraps live Qt widgets once, then changes the widgets directly and expects the same
// control to follow, so a state copied at construction would fail.
class QtChoiceControlsTest : public QtApplicationTest {};

TEST_F(QtChoiceControlsTest, ACheckBoxGivesItsStateAsThePersonLeftIt) {
  auto box = std::make_unique<QCheckBox>(QStringLiteral("Insulated cavity"));
  const QtCheckBox control(*box);
  EXPECT_FALSE(control.Checked());
  box->setChecked(true);
  EXPECT_TRUE(control.Checked());
  // The control outlives its widget here and must then answer unchecked.
  box.reset();
  EXPECT_FALSE(control.Checked());
}

TEST_F(QtChoiceControlsTest, AGroupGivesTheIndexOfItsCheckedRadioButton) {
  QGroupBox group(QStringLiteral("Backing"));
  auto* layout = new QVBoxLayout(&group);
  QRadioButton* buttons[3];
  for (int i = 0; i < 3; ++i) {
    // The group, as parent, deletes the buttons and the layout.
    buttons[i] = new QRadioButton(QStringLiteral("Choice %1").arg(i + 1), &group);
    layout->addWidget(buttons[i]);
  }
  const std::optional<QtRadioGroup> control = QtRadioGroup::Of(group);
  ASSERT_TRUE(control.has_value());
  EXPECT_EQ(control->ItemIndex(), -1);
  buttons[2]->setChecked(true);
  EXPECT_EQ(control->ItemIndex(), 2);
  // Radio buttons under one parent are exclusive by default, so this also unchecks buttons[2] and
  // the index goes from 2 to 0.
  buttons[0]->setChecked(true);
  EXPECT_EQ(control->ItemIndex(), 0);
  QLabel label(QStringLiteral("no buttons"));
  EXPECT_FALSE(QtRadioGroup::Of(label).has_value());
}

}  // namespace
}  // namespace platform
