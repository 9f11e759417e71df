#pragma once
// What the component asks of its viewer while one is on screen: take a
// tool's new hint and style, build the tool bar again, scroll, fit itself
// to the host window again, take new texts, zoom again, show or hide the
// explorer and its tab buttons, bring its tools' states up to date and
// close its pop-ups. The viewer (a Qt panel) implements it and registers
// with the component while it exists.

#include <cstdint>

namespace quib {

class TTovrelViewer {
 public:
  virtual ~TTovrelViewer() = default;

  // The tool's hint and style changed in the component's tables.
  virtual void ToolDefined(std::uint8_t aToolID) = 0;
  // The component's list of shown tools changed.
  virtual void BuildToolBar() = 0;
  // Scrolls to a point of the shown page in document units: to the top
  // left corner, or centred.
  virtual void ScrollTo(std::int32_t aX, std::int32_t aY, bool OnTopLeft) = 0;
  // The host window was resized.
  virtual void FitToHostHandle() = 0;
  // The component's texts changed.
  virtual void ApplyTranslations() = 0;
  // The zoom or the fit mode changed: the shown page drawn again at the
  // new scale, from the top left or keeping the point at the top left.
  virtual void Rezoom(bool aResetScroll, bool aFreeBitmaps) = 0;
  // ShowExplorer changed: the explorer bar shown, with its panel closed,
  // or hidden.
  virtual void ShowExplorerChanged() = 0;
  // ExplorerTabs changed: the tab buttons shown or hidden.
  virtual void ExplorerTabsChanged() = 0;
  // The document, the page or an option changed: the tools enabled anew.
  virtual void UpdateToolStates() = 0;
  // The hint, note bubble and media clip over the page go.
  virtual void DismissPopups() = 0;
};

}  // namespace quib
