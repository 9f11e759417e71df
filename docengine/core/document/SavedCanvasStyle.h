#pragma once
// A copy of the canvas style kept for the lifetime of a scope and loaded
// back when the scope ends, however it ends: for drawing that changes the
// style for a moment (borders, stamps) and must leave it as it found it.

#include <cstddef>

#include "docengine/core/document/QuibCanvas.h"

namespace quib {

class TSavedCanvasStyle {
 public:
  explicit TSavedCanvasStyle(TQuibCanvas& aCanvas) : FCanvas(aCanvas) {
    FCanvas.SaveStyle();
    FDepth = FCanvas.StyleHistoryDepth();
  }
  ~TSavedCanvasStyle() {
    while (FCanvas.StyleHistoryDepth() >= FDepth) {
      try {
        FCanvas.RestoreStyle();
      } catch (...) {
        // A copy that cannot be loaded back is dropped all the same.
      }
    }
  }
  TSavedCanvasStyle(const TSavedCanvasStyle&) = delete;
  TSavedCanvasStyle& operator=(const TSavedCanvasStyle&) = delete;

 private:
  TQuibCanvas& FCanvas;
  std::size_t FDepth = 0;
};

}  // namespace quib
