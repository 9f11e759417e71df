// Metafile handles over the table of graphic handles.

#include "platform/metafile/EmfHandles.h"

#include <vector>

namespace platform {

TGraphicHandle CreateMetafileHandle(const TEmfMetafile& aMetafile) {
  const std::vector<std::uint8_t> bytes = aMetafile.Write();
  return CreateGraphicHandle(TGraphicHandleKind::Metafile, bytes);
}

std::optional<TEmfMetafile> MetafileOfHandle(TGraphicHandle aHandle) {
  const std::optional<std::vector<std::uint8_t>> bytes = GraphicOfHandle(aHandle, TGraphicHandleKind::Metafile);
  if (!bytes) return std::nullopt;
  // The bytes were written from a metafile: they read back.
  return TEmfMetafile::Read(*bytes);
}

}  // namespace platform
