#pragma once
// The device every page and layer metafile of the metafile canvases is
// recorded against: a printer's device, made once per process by the first
// component set up while a printer is installed, and kept until the process
// ends. Without a printer there is none, and pages are recorded against the
// screen.

#include "platform/print/PrintSystem.h"

namespace quib {

// nullptr while there is none.
const platform::PrinterDevice* ReferenceDevice();

// Makes the reference device when there is none yet and a printer is
// installed: the device of the printer at the process printer object's
// index, the first printer when that object has none. Stays without one
// when that printer's device cannot be had, so that a later set-up tries
// again.
void MakeReferenceDevice();

}  // namespace quib
