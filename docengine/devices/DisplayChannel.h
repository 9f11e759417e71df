#pragma once
// The display channel as the component sees it: what TTovrel asks of the
// canvas that shows its pages in the viewer, and the factory that makes
// that canvas. The viewer library, the one part of the engine built on a
// widget toolkit, provides both and installs the factory; until it does,
// the display channel has no canvas in this build.

#include <cstdint>
#include <memory>
#include <string_view>

#include "docengine/devices/OutputChannels.h"

namespace quib {

class TDisplayChannel {
 public:
  // -3: nothing shown and the document closed; 0: no page shown yet;
  // above 0: the page shown.
  virtual std::int32_t DisplayPageNumber() const = 0;
  // A page number, 0 for the last completed page, -1 and -2 for a step
  // back or forward in the history of shown pages, -3 to close the display.
  virtual void SetDisplayPageNumber(std::int32_t aValue) = 0;
  // The viewer exists.
  virtual bool HasViewer() const = 0;
  // A new document goes into the open viewer: the pages and history of the
  // one before go, the page number is -3 at once, and the viewer stays.
  virtual void BeginRestart() = 0;
  // The canvas holds pages, the one being drawn included.
  virtual bool HoldsPages() const = 0;
  // ShowEmptyViewer changed while the canvas holds no page: True builds the
  // viewer and shows it empty, False frees it.
  virtual void ShowEmptyViewerChanged(bool aShow) = 0;
  // Follows a link as a click on it would (Displayer: page actions, page
  // numbers, named locations, files and addresses).
  virtual void ActivateLink(std::u16string_view aLink) = 0;

 protected:
  ~TDisplayChannel() = default;
};

// The factory of the display canvas; nullptr removes it.
void InstallDisplayCanvasFactory(TCanvasFactory aFactory);
// The installed factory; nullptr when none is.
TCanvasFactory DisplayCanvasFactory();

}  // namespace quib
