#pragma once
// TTovrelToolButton, a button of the viewer's tool bar: a plain button, a
// check button that stays down, or one of a group of buttons of which at
// most one is down. A click tells the viewer which tool was used.

#include <cstdint>

#include <QToolButton>

#include "docengine/devices/TovrelEnums.h"

namespace quib {

class TDisplayer;

class TTovrelToolButton : public QToolButton {
 public:
  // A button on aDisplayer's tool bar, parented to aParent.
  TTovrelToolButton(TDisplayer& aDisplayer, QWidget* aParent);

  bool Checked() const { return FChecked; }
  // The down state, without a click.
  void SetChecked(bool value);
  int GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int value) { FGroupIndex = value; }
  std::uint8_t ToolID() const { return FToolID; }
  void SetToolID(std::uint8_t value) { FToolID = value; }
  TTovrelToolStyle ToolStyle() const { return FToolStyle; }
  void SetToolStyle(TTovrelToolStyle value);

  // What a click does: a check or group button toggles (a group button that
  // goes down clicks the other down buttons of its group), then the viewer
  // hears of the tool.
  void Click();

 protected:
  void nextCheckState() override;

 private:
  bool FChecked = false;
  TDisplayer& FDisplayer;
  int FGroupIndex = 0;
  std::uint8_t FToolID = 0;
  TTovrelToolStyle FToolStyle = TTovrelToolStyle::tsStandard;
};

}  // namespace quib
