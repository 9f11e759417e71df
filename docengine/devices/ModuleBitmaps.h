#pragma once
// The bitmaps the component carries with it (the tool-bar pictograms, their
// greyed variants and the hand cursors), found by name: PNG files built
// into the library, each decoded when it is first asked for.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/images/Bitmap.h"

namespace quib {

// The file the module's bitmaps are reported as coming from.
inline constexpr std::string_view ModuleBitmapFile = "Tovrel.res";

struct TEmbeddedBitmap {
  std::string_view Name;
  std::span<const std::uint8_t> Png;
};

// Every built-in bitmap, sorted by name (made at build time).
std::span<const TEmbeddedBitmap> EmbeddedModuleBitmaps();

// The bitmap of that name: pf24bit for an opaque picture, pf32bit with
// straight alpha for one with transparency; nullopt when the module has no
// such bitmap or its bytes do not decode.
std::optional<platform::TBitmap> FindModuleBitmap(std::string_view aName);

// FindModuleBitmap, but a bitmap that cannot be had shows the warning
// "023" with ModuleBitmapFile and gives an empty bitmap.
platform::TBitmap LoadModuleBitmap(std::string_view aName);

}  // namespace quib
