#pragma once
// Windows metafiles (with or without the placeable header, or as a
// clipboard metafile picture's bits) turned into enhanced metafiles, record
// by record, and the reading of metafile bytes of either kind.

#include <cstdint>
#include <optional>
#include <span>

#include "platform/metafile/EmfMetafile.h"

namespace platform {

// What a clipboard metafile picture gives besides its bits: the map mode
// and, for the isotropic and anisotropic modes, the picture's size in
// hundredths of a millimetre.
struct TWmfPictureSize {
  TEmfMapMode MapMode = TEmfMapMode::Anisotropic;
  std::int32_t XExt = 0;
  std::int32_t YExt = 0;
};

// Whether the bytes begin as a Windows metafile does (placeable key, or a
// metafile header of memory or disk type).
bool LooksLikeWmf(std::span<const std::uint8_t> bytes);

// The enhanced metafile of a Windows metafile. Its frame is the placeable
// header's box, else the picture size given, else the first window origin
// and extent the records set, else 1024 by 768 logical units at 96 per
// inch. Records without an enhanced counterpart (escapes, regions, pixels,
// flood fills) are left out; EmfError for bytes that are no Windows
// metafile or a record whose parameters do not fit it.
TEmfMetafile ConvertWmfToEmf(std::span<const std::uint8_t> bytes,
                             const std::optional<TWmfPictureSize>& picture = std::nullopt);

// The metafile of EMF or WMF bytes (by their first bytes); EmfError for
// anything else.
TEmfMetafile ReadMetafileBytes(std::span<const std::uint8_t> bytes);

}  // namespace platform
