#pragma once
// Finding the installed face that stands for a font family in a weight and
// slant, through fontconfig: "Arial" resolves to Liberation Sans, "Times New
// Roman" to Liberation Serif, "Courier New" to Liberation Mono where those
// are installed, and a family no face has to fontconfig's default face, as
// the platform's font mapper always gives some font.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fonts/FontFace.h"

namespace platform {

struct ResolvedFace {
  std::shared_ptr<const FontFace> Face;
  // The family has no face of the asked weight or slant: the platform
  // thickens or slants the face it has.
  bool SimulatedBold = false;
  bool SimulatedItalic = false;
};

// The face of `family` (matched without regard to ASCII letter case), cached
// per family, boldness and slant. FontError when no face can be opened.
ResolvedFace ResolveFace(std::string_view family, bool bold, bool italic);

// Makes a font file known to this process (besides the installed fonts),
// as the platform's private font resources do. False when fontconfig
// cannot read it.
bool AddApplicationFontFile(const std::filesystem::path& file);

// The family names of the installed fonts and of the files the process
// added, sorted, each once: the list of screen fonts. Read once and shared
// until a font file is added.
std::shared_ptr<const std::vector<std::string>> InstalledFontFamilies();

}  // namespace platform
