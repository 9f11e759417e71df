#pragma once
// Handles of enhanced metafiles, as the platform hands them out for a
// metafile an application recorded or read: the handle keeps the metafile's
// EMF bytes among the graphic handles until it is deleted with
// DeleteGraphicHandle, and whoever asks for it gets a metafile of its own.

#include <optional>

#include "platform/metafile/EmfMetafile.h"
#include "platform/graphics/GraphicHandles.h"

namespace platform {

// A new handle (never 0) of the metafile; 0 when no handle is left.
TGraphicHandle CreateMetafileHandle(const TEmfMetafile& aMetafile);
// The metafile of a live metafile handle; nullopt for a handle that is not
// one (never made, deleted, of a bitmap or an icon).
std::optional<TEmfMetafile> MetafileOfHandle(TGraphicHandle aHandle);

}  // namespace platform
