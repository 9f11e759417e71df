#pragma once
// A font file's bytes opened as the platform's font layer opens an
// installed font: written to a file of the target's own and opened with
// FreeType, face 0 (the first of a collection).

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>

#include "fuzz/ScratchFile.h"
#include "platform/fonts/FontFace.h"

namespace fuzz {

// Nothing when the font layer refuses the file.
inline std::shared_ptr<const platform::FontFace> OpenFace(std::span<const std::uint8_t> aBytes,
                                                          const std::filesystem::path& aName = "font.ttf") {
  const TScratchFile file(aName.string());
  file.Write(aBytes);
  try {
    return platform::FontFace::Open(file.Path(), 0);
  } catch (const platform::FontError&) {
    return nullptr;
  }
}

}  // namespace fuzz
