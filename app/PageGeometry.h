#pragma once
// Places on the absorber-type pages that the page builder and the option
// handlers share.

namespace dz {

// Left edges of the inner layer's thickness edit, its unit and its mirror
// labels: under the middle of one layer, or under the inner (left) half of two.
struct TInnerThicknessPlace {
  int Edit;
  int Unit;
  int Mirror;
};
inline constexpr TInnerThicknessPlace kOneLayerPlace{141, 187, 141};
inline constexpr TInnerThicknessPlace kTwoLayersPlace{100, 147, 115};

}  // namespace dz
