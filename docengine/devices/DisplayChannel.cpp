// The display channel's factory, installed by the viewer library.

#include "docengine/devices/DisplayChannel.h"

namespace quib {
namespace {

TCanvasFactory InstalledFactory = nullptr;

}  // namespace

void InstallDisplayCanvasFactory(TCanvasFactory aFactory) { InstalledFactory = aFactory; }

TCanvasFactory DisplayCanvasFactory() { return InstalledFactory; }

}  // namespace quib
