#pragma once
// Reading a panel-material list: plain text, per material a name line and,
// when the name is not empty, a density line in kg/m³ with a point as decimal
// separator (the rest of that line is ignored). Free of Qt, so the surface-mass
// calculators and tests use it as it stands.

#include <filesystem>
#include <string>
#include <vector>

#include "models/Construction.h"

namespace dz {

struct TPanelMaterialFileResult {
  int Count = 0;                      // materials read, one with an empty name included
  std::vector<std::string> Problems;  // one sentence per problem, naming the file
};

// Fills `list` from the start with the materials of the file and empties the
// entries after them. A list keeps at most 12 materials; a longer file keeps
// its first 12 and says so. A density that is not a number ends the reading at
// that line, with the materials before it kept. A file that cannot be opened
// gives an empty list.
TPanelMaterialFileResult ReadPanelMaterialFile(const std::filesystem::path& path, TPanelMaterialList& list);

}  // namespace dz
