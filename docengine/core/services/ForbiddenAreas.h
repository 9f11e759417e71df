#pragma once
// Rectangles of the page in which nothing may be drawn again, while a loaded
// document is continued (its erased areas): an area forbids every kind of
// content, or only text.

#include <cstddef>
#include <vector>

#include "docengine/core/values/QuibRect.h"

namespace quib {

class TQuibForbiddenArea {
 public:
  TQuibForbiddenArea(const TRect& aRect, bool aTextOnly) : FRect(aRect), FTextOnly(aTextOnly) {}

  const TRect& Rect() const { return FRect; }
  void SetRect(const TRect& value) { FRect = value; }
  bool TextOnly() const { return FTextOnly; }
  void SetTextOnly(bool value) { FTextOnly = value; }

  // True when the area concerns the content (any content, or text only for
  // text) and the rectangle overlaps or touches it.
  bool Forbids(const TRect& aRect, bool ForText) const {
    return (!FTextOnly || ForText) && RectsIntersect(aRect, FRect);
  }

 private:
  TRect FRect;
  bool FTextOnly;
};

class TQuibForbiddenAreas {
 public:
  std::size_t Count() const { return FAreas.size(); }
  TQuibForbiddenArea& operator[](std::size_t aIndex) { return FAreas.at(aIndex); }
  const TQuibForbiddenArea& operator[](std::size_t aIndex) const { return FAreas.at(aIndex); }
  TQuibForbiddenArea& Add(const TRect& aRect, bool aTextOnly) { return FAreas.emplace_back(aRect, aTextOnly); }
  void Clear() { FAreas.clear(); }

  // The areas hold only while switched on.
  bool Active() const { return FActive; }
  void SetActive(bool value) { FActive = value; }

  // Active, and one of the areas forbids the rectangle.
  bool Forbids(const TRect& aRect, bool ForText) const {
    if (!FActive) return false;
    for (const TQuibForbiddenArea& area : FAreas) {
      if (area.Forbids(aRect, ForText)) return true;
    }
    return false;
  }

 private:
  std::vector<TQuibForbiddenArea> FAreas;
  bool FActive = false;
};

}  // namespace quib
