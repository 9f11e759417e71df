// Fuzz target over the panel-material lists: the input is a list file, read
// as the surface-mass calculators read theirs. A list keeps at most its
// limit of materials, every material after the ones read is empty, and every
// material with a name has the density read for it.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>

#include "app/PanelMaterialFile.h"
#include "fuzz/FuzzRequire.h"
#include "fuzz/ScratchFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using fuzz::Require;
  static const fuzz::TScratchFile file("materials.txt");
  file.Write(std::span(data, size));
  dz::TPanelMaterialList list;
  list.fill({"left over", 1.0});
  const dz::TPanelMaterialFileResult result = dz::ReadPanelMaterialFile(file.Path(), list);
  Require(result.Count >= 0 && result.Count <= dz::kMaxPanelMaterials, "the count is within the list");
  for (int i = 0; i < dz::kMaxPanelMaterials; ++i) {
    const dz::TPanelMaterial& material = list[static_cast<std::size_t>(i)];
    if (i >= result.Count) {
      Require(material.Name.empty() && material.Density == 0.0, "the entries after the materials are empty");
    } else {
      Require(std::isfinite(material.Density), "a density is a number");
    }
  }
  return 0;
}
