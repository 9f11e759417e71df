// TTovrelToolButton: the tool bar's buttons with their check and group
// behaviour.
#include "docengine/viewer/TovrelToolButton.h"

#include "docengine/viewer/Displayer.h"

namespace quib {

// Keeps the down state in FChecked and mirrors it to Qt's own flag, which Qt never toggles by
// itself here. Qt's clicked signal runs Click, which settles the button and its group before the
// displayer is told.
TTovrelToolButton::TTovrelToolButton(TDisplayer& aDisplayer, QWidget* aParent)
    : QToolButton(aParent), FDisplayer(aDisplayer) {
  setAutoRaise(true);
  setFocusPolicy(Qt::NoFocus);
  connect(this, &QAbstractButton::clicked, this, [this] { Click(); });
}

void TTovrelToolButton::SetChecked(bool value) {
  FChecked = value;
  setChecked(value);
}

void TTovrelToolButton::SetToolStyle(TTovrelToolStyle value) {
  FToolStyle = value;
  setCheckable(value != TTovrelToolStyle::tsStandard);
  // FChecked outlasts a spell as tsStandard, so a later checkable style shows the button down
  // again.
  setChecked(FChecked && isCheckable());
}

void TTovrelToolButton::Click() {
  if (FToolStyle != TTovrelToolStyle::tsStandard) SetChecked(!FChecked);
  if (FToolStyle == TTovrelToolStyle::tsGroupButton && FChecked && parentWidget() != nullptr) {
    const auto siblings = parentWidget()->findChildren<TTovrelToolButton*>(Qt::FindDirectChildrenOnly);
    for (TTovrelToolButton* other : siblings) {
      if (other != this && other->FToolStyle == TTovrelToolStyle::tsGroupButton && other->FChecked &&
          other->FGroupIndex == FGroupIndex) {
        // The other button is down, so its Click releases it, skips this group branch and reports
        // to the displayer before this button does.
        other->Click();
      }
    }
  }
  FDisplayer.ToolButtonClicked(*this);
}

// Qt must not toggle the button on its own: Click decides.
void TTovrelToolButton::nextCheckState() {}

}  // namespace quib
