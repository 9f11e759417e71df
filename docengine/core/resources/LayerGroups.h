#pragma once
// Layer groups: named optional-content groups that a PDF viewer shows or
// hides, and that layers belong to and actions switch. Besides the groups a
// document defines there are two built-in ones, made the first time they
// are asked for: "Print only" (printed, never shown) and "Display only"
// (shown, never printed).

#include <array>
#include <string>
#include <string_view>

#include "docengine/core/resources/QuibResource.h"

namespace quib {

inline constexpr std::u16string_view PrintOnlyLayerGroup = u"Print only";
inline constexpr std::u16string_view DisplayOnlyLayerGroup = u"Display only";
inline constexpr std::array<std::u16string_view, 2> BuiltInLayerGroups = {PrintOnlyLayerGroup, DisplayOnlyLayerGroup};

class TQuibLayerGroupResource : public TQuibNamedResource {
 public:
  static constexpr std::u16string_view IDRoot = u"LayerGroup";

  // On the PDF canvas the group's object number is reserved at once, so
  // that layers and actions can refer to the group before it is written.
  TQuibLayerGroupResource(TDocumentHost& aQuib, std::u16string aName);

  std::u16string_view ResIDRoot() const override { return IDRoot; }
  // The group's object at its reserved number: its type, its name as 8-bit
  // text, and for a built-in group (letter case ignored) when a viewer
  // shows, prints and exports it.
  void SaveToPdf() override;

  bool ShowAtStart() const { return FShowAtStart; }
  void SetShowAtStart(bool aValue) { FShowAtStart = aValue; }

 private:
  bool FShowAtStart = false;
};

}  // namespace quib
