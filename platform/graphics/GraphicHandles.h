#pragma once
// Handles of bitmaps, icons and metafiles, as the platform hands out for
// graphics an application made: a whole number stands for the graphic until
// it is deleted. A handle keeps the graphic's file bytes (a BMP, an ICO or
// an EMF file);
// whoever asks for it gets a copy, so a handle's graphic never changes
// under its user.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace platform {

enum class TGraphicHandleKind : std::uint8_t { Bitmap, Icon, Metafile };

using TGraphicHandle = std::int32_t;

// A new handle (never 0) of the graphic; 0 when no handle is left.
TGraphicHandle CreateGraphicHandle(TGraphicHandleKind aKind, std::span<const std::uint8_t> aFile);
// The file bytes of a live handle of that kind; nullopt for a handle that
// is not one (never made, deleted, or of the other kind).
std::optional<std::vector<std::uint8_t>> GraphicOfHandle(TGraphicHandle aHandle, TGraphicHandleKind aKind);
// Frees the handle; false when it was no live handle.
bool DeleteGraphicHandle(TGraphicHandle aHandle);

}  // namespace platform
