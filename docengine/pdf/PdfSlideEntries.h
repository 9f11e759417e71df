#pragma once
// The slide-show entries of a PDF page dictionary: how long the page is
// shown ("/Dur") and the transition to it ("/Trans").

#include "docengine/core/settings/SlideParams.h"

namespace quib {

class TPdfObjectWriter;

// Writes the page's slide entries. "000" for tnRandom, which the page end
// has resolved to a style before a page is written. A direction beyond the
// style's directions counts as its first.
void CompletePageDictionary(const TSlideParams& aParams, TPdfObjectWriter& aWriter);

}  // namespace quib
