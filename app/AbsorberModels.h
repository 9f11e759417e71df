#pragma once
// The absorber models as the status bar names them, in model-index order.

#include <array>
#include <string_view>

namespace dz {

inline constexpr std::array<std::string_view, 9> AbsorberModelTexts{
    ":  Allard-Champoux", ":  Delany-Bazley", ":  Mechel",  ":  DunnDavey", ":  Stinson-Champoux",
    ":  Beranek",         ":  Rayleigh",      ":  Allard-Champoux Modified", ":  Wassilief"};

}  // namespace dz
